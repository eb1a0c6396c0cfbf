// The web line: the swing web cast up from the hand, the zip web, what follows the hero each frame,
// the shimmer, and the two swing-state hooks that cast and drop the web.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/SoundManager.h"
#include "hero/mWebBehaviour.h"
#include "hero/vWebRenderCalling.h"
#include "hero/vWebRenderer.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;

// Two different layers, of which the renderer's mask holds just the first, so a slab on the other
// one tests the filtering.
constexpr int kHookLayer = 12;
constexpr int kOtherLayer = 13;
constexpr float kHandHeight = 1.4f;

// Builds the states the tests start by name. Apart from SwingOnce, which returns to Idle by
// itself, they have no transitions, so a test alone decides when a state is left.
std::shared_ptr<const sky::AnimatorController> swingAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("Swinger");
    c->addState("Idle", 1, true);
    // The state lasts one second and loops, so its cast moment comes about 0.3 s after entry.
    c->addState("SwingStart", 1, true).addHook<vWebRenderCalling>().timeFrame = 0.3f;
    // Ends with its single pass, as a one-shot swing state does.
    c->addState("SwingOnce", 1, false).addHook<vWebRenderCalling>().timeFrame = 1.0f;
    // The state is left at the same point at which its hook would cast, which is the clash the
    // one-shot test relies on.
    c->addTransition("SwingOnce", "Idle").atExitTime(1.0f);
    c->addState("SwingHold", 1, true).addHook<mWebBehaviour>();
    c->setDefaultState("Idle");
    return c;
}

// A hero with a hand point, a web origin, the web line (on a child, two points, hidden) and the
// web renderer; swing hooks are added per test as flat slabs above.
class WebLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Layers::reset();
        sky::Layers::setName(kHookLayer, "SwingHook");
        skytest::loadScene([this](sky::Scene& s) {
            sky::Entity& h = s.createEntity("Hero");
            hero = &h;
            anim = &h.addComponent<sky::Animator>(swingAnimator());
            // The hand and the web point have different offsets, so the start of the line tells
            // which of them it was drawn from. Tests hang their hooks over x = 0.3 and z = 0.2 to
            // be right above the hand.
            hand = &child(h, "Hand", {0.3f, kHandHeight, 0.2f});
            webPoint = &child(h, "WebPoint", {0, 1.5f, 0.3f});
            sky::Entity& lineEntity = s.createEntity("WebLine", &h.transform());
            line = &lineEntity.addComponent<sky::LineDrawer>();
            // Starts hidden, so a line that shows later was switched on by the renderer.
            line->setEnabled(false);
            web = &h.addComponent<vWebRenderer>();
            web->SwingHookLayer = sky::LayerMask::of(kHookLayer);
            web->webShootPoint = hand;
            web->webPoint = webPoint;
            web->line = line;
        });
        skytest::runFrames(1);
    }

    // Places the child relative to its parent, so it moves along with the hero. The returned
    // transform belongs to the scene.
    static sky::Transform& child(sky::Entity& parent, const char* name, Vec3 local) {
        sky::Entity& e = parent.scene().createEntity(name, &parent.transform());
        e.transform().setLocalPosition(local);
        return e.transform();
    }
    // A slab whose underside is at `height`, centred over (x, z).
    sky::Entity& hook(float x, float height, float z, int layer = kHookLayer) {
        sky::Entity& e = sky::engine().scene()->createEntity("Hook");
        e.layer = layer;
        // The position is the centre of a slab one unit thick, hence the extra half: for a height
        // of 12 the centre is at 12.5 and the underside at 12.
        e.transform().setPosition({x, height + 0.5f, z});
        e.addComponent<sky::BoxCollider>(Vec3(4, 1, 4));
        return e;
    }
    // A line without a material counts as offset 0, so the checks can run before a material
    // exists.
    float offsetX() const { return line->sharedMaterial() ? line->sharedMaterial()->mainTextureOffset().x : 0; }
    float offsetY() const { return line->sharedMaterial() ? line->sharedMaterial()->mainTextureOffset().y : 0; }
    void moveHero(Vec3 by) { hero->transform().setPosition(hero->transform().position() + by); }
    // The first frame lets the animator enter the state, and the given time runs after it. The
    // time spent in the state is thus one frame longer than asked for.
    void playState(const char* name, double seconds) {
        anim->play(name);
        skytest::runFrames(1);
        skytest::runSeconds(seconds);
    }

    sky::Entity* hero = nullptr;
    sky::Animator* anim = nullptr;
    sky::Transform* hand = nullptr;
    sky::Transform* webPoint = nullptr;
    sky::LineDrawer* line = nullptr;
    vWebRenderer* web = nullptr;
};

TEST_F(WebLineTest, TheRendererIsTheInstanceFromCreationUntilDestroyed) {
    EXPECT_EQ(vWebRenderer::instance, web);
    // Removes the component and not the hero. The static pointer is read after a frame, which
    // gives the destruction time to be carried out.
    sky::engine().scene()->destroy(*web);
    skytest::runFrames(1);
    EXPECT_EQ(vWebRenderer::instance, nullptr);
}

TEST_F(WebLineTest, DrawWebShowsATwoPointLineFromTheHandUpToTheHook) {
    hook(0.3f, 12, 0.2f);
    // Five points beforehand make sure that the cast sets the count itself and doesn't leave stale
    // points behind the second.
    line->setPositionCount(5);
    web->DrawWeb(1);
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->position(0), hand->position());
    EXPECT_NEAR(line->position(1).y, 12, 1e-3f);
    EXPECT_NEAR(line->position(1).x, hand->position().x, 1e-3f) << "straight up";
    EXPECT_EQ(web->webTargetposition, line->position(1));
    // One cast may already have moved the texture by a single shimmer step, which lies between
    // -0.01 and 0.05.
    EXPECT_GE(offsetX(), -0.01f);
    EXPECT_LE(offsetX(), 0.05f);
}

// Each row: which hooks stand above, and whether a first cast had already found an anchor.
struct AnchorCase {
    const char* name;
    // When true, the test first casts at a separate hook far to the side, so there is an anchor to
    // keep.
    bool earlierAnchor;
    float hookHeight;    // 0: none above the hand now
    int hookLayer;
    // Whether the cast under test should hit the new hook; otherwise the previous anchor must
    // remain.
    bool newAnchor;
    // Lets the test framework print a failing row by its name instead of its raw bytes.
    friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
};

class WebAnchorTest : public WebLineTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(WebAnchorTest, ACastThatFindsNothingKeepsThePreviousAnchor) {
    const AnchorCase& c = GetParam();
    // Without an earlier cast the anchor is expected to be the zero vector, so this also serves as
    // the expected value for the first row.
    Vec3 previous(0);
    if (c.earlierAnchor) {
        // This slab spans x from -22 to -18. The hero steps under it for the first cast and
        // returns afterwards, leaving the hand at 0.3 and well clear of it.
        hook(-20, 8, 0);
        moveHero({-20, 0, 0});
        web->DrawWeb(0);
        previous = web->webTargetposition;
        // A precondition: if the first cast had missed, the comparison with the previous anchor
        // would prove nothing.
        ASSERT_NEAR(previous.y, 8, 1e-3f);
        moveHero({20, 0, 0});
    }
    if (c.hookHeight > 0) hook(0.3f, c.hookHeight, 0.2f, c.hookLayer);
    skytest::runFrames(1);
    web->DrawWeb(0);
    if (c.newAnchor) {
        EXPECT_NEAR(line->position(1).y, c.hookHeight, 1e-3f);
    } else {
        EXPECT_EQ(line->position(1), previous);
        EXPECT_EQ(web->webTargetposition, previous);
    }
    EXPECT_EQ(line->position(0), hand->position());
    EXPECT_TRUE(line->enabled());
}

// The hand is 1.4 above the ground, so the slab at 990 is 988.6 away and must be hit, while the
// one at 1005 is 1003.6 away and must not. In the rows with height 0 the layer has no effect.
INSTANTIATE_TEST_SUITE_P(
    Casts, WebAnchorTest,
    ::testing::Values(AnchorCase{"FirstCastNothingAbove", false, 0, kHookLayer, false},
                      AnchorCase{"NothingAboveKeepsTheOldAnchor", true, 0, kOtherLayer, false},
                      AnchorCase{"ANonHookSurfaceIsIgnored", true, 10, kOtherLayer, false},
                      AnchorCase{"BeyondTheReach", true, 1005, kHookLayer, false},
                      AnchorCase{"WithinTheReach", true, 990, kHookLayer, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebLineTest, TheZipWebRunsFromTheWebPointAndItsStartFollowsTheHero) {
    const Vec3 destination(5, 9, 30);
    web->ShowFlyWeb(destination);
    EXPECT_TRUE(web->flyweb);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(web->HitPoint, destination);
    EXPECT_EQ(line->position(0), webPoint->position());
    EXPECT_EQ(line->position(1), destination);

    // Moves the hero both up and forward, so a start that followed along one axis alone would be
    // noticed.
    moveHero({0, 2, 4});
    skytest::runFrames(1);
    EXPECT_EQ(line->position(0), webPoint->position());
    EXPECT_EQ(line->position(1), destination) << "the anchor stays put";
}

// The steps are random, so the test checks bounds on each one and an average over many, not exact
// values.
TEST_F(WebLineTest, TheShimmerDriftsEveryFrameByASmallStepAlongXOnly) {
    web->ShowFlyWeb({0, 5, 20});
    const int frames = 120;
    std::vector<float> offsets;
    for (int i = 0; i < frames; ++i) {
        skytest::runFrames(1);
        offsets.push_back(offsetX());
        EXPECT_EQ(offsetY(), 0);
    }
    int changed = 0;
    for (int i = 1; i < frames; ++i) {
        const float step = offsets[i] - offsets[i - 1];
        // The bounds are a hair wider than -0.01 and 0.05 to allow for rounding when two offsets
        // are subtracted.
        EXPECT_GE(step, -0.0101f);
        EXPECT_LE(step, 0.0501f);
        if (step != 0) ++changed;
    }
    // There are 119 steps between 120 samples, and at least 116 must differ from zero, so up to
    // three draws may happen to be zero.
    EXPECT_GT(changed, frames - 5) << "a new draw every frame";
    // At about 0.02 a frame the total comes to roughly 2.4. Asking for more than 1.2 leaves wide
    // room for chance.
    EXPECT_GT(offsets.back() - offsets.front(), 0.01f * frames) << "drifts forward on average (about +0.02 a frame)";
}

TEST_F(WebLineTest, TheSwingWebStartFollowsTheHandOnlyWhileTheLineShows) {
    hook(0.3f, 15, 0.2f);
    web->DrawWeb(0);
    const Vec3 anchor = line->position(1);
    moveHero({1, 0, 0});
    skytest::runFrames(1);
    EXPECT_EQ(line->position(0), hand->position());
    EXPECT_EQ(line->position(1), anchor);

    web->OffWebLine();
    // Recorded after the line is hidden, so the comparison covers just the frames in which nothing
    // should be updated.
    const Vec3 start = line->position(0);
    const float offset = offsetX();
    moveHero({1, 0, 0});
    skytest::runFrames(3);
    EXPECT_EQ(line->position(0), start) << "a hidden swing web is left alone";
    EXPECT_EQ(offsetX(), offset);
}

// Hiding the line and ending the zip are separate: OffWebLine leaves flyweb set, and that flag
// keeps the start moving. HideFlyWeb clears both.
TEST_F(WebLineTest, OffWebLineDuringAZipHidesItButTheStartStillFollowsUntilHideFlyWeb) {
    web->ShowFlyWeb({0, 9, 25});
    web->OffWebLine();
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(web->flyweb);
    moveHero({0, 0, 3});
    skytest::runFrames(1);
    EXPECT_EQ(line->position(0), webPoint->position()) << "moved, though invisible";

    web->HideFlyWeb();
    EXPECT_FALSE(web->flyweb);
    EXPECT_FALSE(line->enabled());
    const Vec3 start = line->position(0);
    moveHero({0, 0, 3});
    skytest::runFrames(1);
    EXPECT_EQ(line->position(0), start);
}

// DrawWeb doesn't clear flyweb, so its start at the hand lasts until the next update moves it to
// the web point. The far end is not touched by updates and stays where the last call put it.
TEST_F(WebLineTest, ASwingCastDuringAZipIsOverriddenByTheZipStartNextFrame) {
    hook(0.3f, 15, 0.2f);
    web->ShowFlyWeb({0, 9, 25});
    web->DrawWeb(0);
    EXPECT_EQ(line->position(0), hand->position());
    skytest::runFrames(1);
    EXPECT_EQ(line->position(0), webPoint->position());
    EXPECT_NEAR(line->position(1).y, 15, 1e-3f) << "the last call chose the anchor";
}

TEST_F(WebLineTest, AZipWebOnALineSetUpWithFewerPointsStillGetsBoth) {
    // With no points on the line, the zip has to set the count before it writes the positions, or
    // they would have nowhere to go.
    line->setPositionCount(0);
    web->ShowFlyWeb({1, 2, 3});
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->position(1), Vec3(1, 2, 3));
}

// Passing mostly means getting through without a crash, both in the calls and in the updates
// between them.
TEST_F(WebLineTest, WithoutALineEveryCallIsSkipped) {
    web->line = nullptr;
    web->DrawWeb(0);
    web->ShowFlyWeb({1, 2, 3});
    skytest::runFrames(2);
    web->OffWebLine();
    web->HideFlyWeb();
    EXPECT_FALSE(web->flyweb);
}

TEST_F(WebLineTest, TheCastingHookHidesTheOldWebOnEntryAndCastsOncePerVisit) {
    hook(0.3f, 15, 0.2f);
    // The scene's shared web sound, a short clip: playing tells each cast.
    sky::Entity& sounds = sky::engine().scene()->createEntity("SoundManager");
    auto& webSound = sounds.addComponent<sky::SoundSource>();
    // The length of 0.6 s matters: it is short enough to have ended long before the later check,
    // yet long enough to betray a cast in the last loop.
    webSound.clip = sky::SoundClip::make("Web", 0.6f);
    sounds.addComponent<SoundManager>().Web = &webSound;
    // Showing and hiding a zip first makes sure that its flag is cleared and that the web left
    // showing is purely a swing web.
    web->ShowFlyWeb({0, 9, 25});
    web->HideFlyWeb();
    web->DrawWeb(0);   // an old swing web showing
    playState("SwingStart", 0.1);
    EXPECT_FALSE(line->enabled()) << "hidden on entry, before its moment";
    skytest::runSeconds(0.3);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(webSound.isPlaying());
    // About 2.4 s into the state, a cast repeated in each loop would have sounded again at 2.3 s
    // and still be playing. Silence therefore proves a single cast.
    skytest::runSeconds(2);   // two more loops of the state: still one cast
    EXPECT_FALSE(webSound.isPlaying());

    // Leaving for Idle ends the visit, so the next entry counts as new and may cast again.
    playState("Idle", 0.1);
    playState("SwingStart", 0.1);
    EXPECT_FALSE(line->enabled()) << "a new visit hides the old web first";
    skytest::runSeconds(0.3);
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(webSound.isPlaying()) << "each cast plays the web sound";
}

// Half a second takes the state past its cast moment at 0.3 s, so a missing sound must not stop
// the line from showing.
TEST_F(WebLineTest, WithoutASoundManagerTheHookStillCasts) {
    hook(0.3f, 15, 0.2f);
    playState("SwingStart", 0.5);
    EXPECT_TRUE(line->enabled());
}

// The hook waits for the end of the state, but the transition to Idle happens there too, so the
// state is gone before the cast can come. The hook hangs in reach, so a miss is not the reason for
// the hidden line.
TEST_F(WebLineTest, ACastMomentAtTheEndOfAOneShotStateNeverComes) {
    hook(0.3f, 15, 0.2f);
    playState("SwingOnce", 1.5);
    EXPECT_TRUE(anim->isInState("Idle"));
    EXPECT_FALSE(line->enabled());
}

TEST_F(WebLineTest, TheHoldingHookRecastsEveryUpdateAndDropsTheWebOnExit) {
    // Kept by reference so it can be destroyed while the state is still playing.
    sky::Entity& first = hook(0.3f, 15, 0.2f);
    playState("SwingHold", 0.2);
    EXPECT_TRUE(line->enabled());
    EXPECT_NEAR(line->position(1).y, 15, 1e-3f);

    sky::engine().scene()->destroy(first);
    // A different height shows a fresh cast: an anchor merely kept from before would still read
    // 15.
    hook(0.3f, 11, 0.2f);
    skytest::runFrames(2);
    EXPECT_NEAR(line->position(1).y, 11, 1e-3f) << "the anchor is chosen again while the state plays";

    // Starts a zip during the hold, so the exit must end the zip as well as hide the line.
    web->ShowFlyWeb({0, 9, 25});
    playState("Idle", 0.1);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(web->flyweb);
}

} // namespace
