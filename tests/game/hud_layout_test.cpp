// The real level HUD on screens of several shapes: the stick and the buttons keep their corners,
// the pause button the top right, the countdown the top left, and nothing of the HUD is cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Scenes.h"
#include "hero/ZazavoUIManager.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTheme.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

// The timed level, so the countdown is on screen too.
constexpr int kTimedLevel = 3;

class HudLayoutTest : public GamePlayFixture {
protected:
    // A missing or hidden control is reported by path but does not stop the test. A missing one
    // yields an empty rectangle at the origin, so the position checks that follow may fail as
    // well.
    ScreenRect rectOf(const char* path) const {
        Entity* e = engine().scene()->findAny(path);
        EXPECT_TRUE(e && e->activeInHierarchy()) << path << " is not shown";
        return e ? e->getComponent<UiRect>()->screenRect() : ScreenRect{};
    }
};

// Runs the same checks on each screen size with a freshly loaded level. Limits are fractions of
// the width and height, so one set fits all shapes. Rectangles are in pixels with y growing
// upwards: a small y is near the bottom, and max() is the top-right corner.
TEST_F(HudLayoutTest, TheHudKeepsItsCornersAndStaysOnScreenAtEveryAspect) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{1280, 720}, {1024, 768}, {800, 600}, {1920, 1080}, {2560, 1080}, {1280, 1024}};
    for (const Screen& s : screens) {
        const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(name);
        // The screen size and the level number are set before the scene is loaded, so that the
        // level comes up with both already in place.
        ScreenMetrics::setSize(s.width, s.height);
        GameConstants::LEVELNO = kTimedLevel;
        engine().loadScene("GamePlay");
        skytest::runFrames(1);
        ASSERT_NE(GameManager::instance, nullptr);
        GameManager::instance->StartGame();
        skytest::runFrames(2);
        // Every control at once: this is about where they sit, not which the HUD's mode shows.
        ASSERT_NE(ZazavoUIManager::instance, nullptr);
        // With the manager still running, it could switch the groups enabled on the next line off
        // again during the frame that follows.
        ZazavoUIManager::instance->setEnabled(false);
        for (const char* group : {"Climb", "CombatControls"}) engine().scene()->findAny(group)->setActive(true);
        skytest::runFrames(1);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);

        const ScreenRect stick = rectOf("MoveStick");
        EXPECT_LT(stick.max().x, w * 0.4f);
        EXPECT_LT(stick.max().y, h * 0.5f);
        EXPECT_LT(stick.x, w * 0.06f) << "the stick sits in the bottom-left corner";
        for (const char* button : {"Jump", "WebShoot", "Climb", "Swing", "ActionButton", "Attack1", "Attack2"}) {
            const ScreenRect b = rectOf(button);
            EXPECT_GT(b.x, w * 0.5f) << button;
            EXPECT_LT(b.max().y, h * 0.5f) << button;
        }
        const ScreenRect rage = rectOf("RageButton");
        EXPECT_GT(rage.max().x, w * 0.9f) << "the rage button sits at the right edge";
        const ScreenRect bar = rectOf("RageBar");
        EXPECT_LT(bar.x, w * 0.06f) << "the rage bar sits in the top-left corner";
        EXPECT_GT(bar.y, h * 0.6f);
        const ScreenRect pause = rectOf("PauseButton");
        EXPECT_GT(pause.x, w * 0.8f);
        EXPECT_GT(pause.y, h * 0.75f);
        EXPECT_GT(pause.max().x, w * 0.97f) << "the pause button sits in the top-right corner";
        const ScreenRect timer = rectOf("TimerPanel");
        EXPECT_LT(timer.x, w * 0.06f) << "the countdown sits in the top-left corner";
        EXPECT_GT(timer.y, h * 0.75f);
        EXPECT_LT(timer.max().x, stick.max().x + w * 0.1f);
        // The read-outs' plates, shadows included, keep clear of the pause button.
        const float shadow = UiTheme::kSkinMargin * std::min(w / 1280, h / 720);
        // The shadow margin is scaled by the smaller of the two ratios to 1280x720. At 1024x768
        // these are 0.8 and about 1.07, so 0.8 is used; at 2560x1080 they are 2 and 1.5, so 1.5 is
        // used.
        for (const char* plate : {"TimerPanel", "Navigator", "RageBar"}) {
            const ScreenRect p = rectOf(plate);
            // Moving the corner out by one shadow and adding two to the size grows the plate
            // equally on all four sides.
            const ScreenRect grown{p.x - shadow, p.y - shadow, p.width + 2 * shadow, p.height + 2 * shadow};
            // Compares the area of the overlap, so a plate that merely touches the button's edge
            // still passes.
            EXPECT_EQ(grown.intersect(pause).width * grown.intersect(pause).height, 0) << plate << " overlaps the pause button";
        }

        for (UiGraphic* g : UiSystem::drawList(*engine().scene())) {
            const ScreenRect r = g->rect()->screenRect();
            const std::string path = g->entity().path();
            // Half a pixel of slack on each side absorbs rounding in the layout. The path in the
            // message names the graphic that sticks out.
            EXPECT_GE(r.x, -0.5f) << path;
            EXPECT_GE(r.y, -0.5f) << path;
            EXPECT_LE(r.max().x, w + 0.5f) << path;
            EXPECT_LE(r.max().y, h + 0.5f) << path;
        }
    }
}

} // namespace
