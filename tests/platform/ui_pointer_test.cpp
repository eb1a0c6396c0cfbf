// Pointer dispatch: hit testing, draw order, clicks, drags and drops, several pointers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/TestScene.h"

namespace sky {
namespace {

// Writes every event it gets, with the entity it sits on, into a shared log.
class EventRecorder final : public Behaviour,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public PointerDownHandler,
                            public PointerUpHandler,
                            public PointerClickHandler {
    SKY_COMPONENT(EventRecorder, Behaviour)
public:
    // Borrowed, not owned: each test points it at its own vector, and a recorder left with null
    // records nothing.
    std::vector<std::string>* log = nullptr;

    void onPointerEnter(const PointerEvent&) override { put("enter"); }
    void onPointerExit(const PointerEvent&) override { put("exit"); }
    void onPointerDown(const PointerEvent&) override { put("down"); }
    void onPointerUp(const PointerEvent&) override { put("up"); }
    void onPointerClick(const PointerEvent&) override { put("click"); }

private:
    // Makes entries such as "down A". The name is that of the entity holding the recorder, not of
    // the element under the pointer, so a bubbled event shows up under the ancestor that handled
    // it.
    void put(const std::string& what) {
        if (log) log->push_back(what + " " + entity().name);
    }
};
SKY_METHODS(EventRecorder) {}

// A draggable icon, as the combo screen's move icons are.
class Draggable final : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
    SKY_COMPONENT(Draggable, Behaviour)
public:
    // One drag should raise begun and ended by one each, while moves may rise by any number. The
    // handlers only count and leave the rect alone, so a dragged icon stays where it was.
    Fresh<int> begun, moves, ended;
    void onBeginDrag(const PointerEvent&) override { ++*begun; }
    void onDrag(const PointerEvent&) override { ++*moves; }
    void onEndDrag(const PointerEvent&) override { ++*ended; }
};
SKY_METHODS(Draggable) {}

class DropSlot final : public Behaviour, public DropHandler {
    SKY_COMPONENT(DropSlot, Behaviour)
public:
    // Raw pointers in order of arrival, meant for comparing by address. They hold good only while
    // the scene that owns the entities lives.
    Fresh<std::vector<Entity*>> dropped;
    void onDrop(const PointerEvent& e) override { dropped->push_back(e.dragged.get()); }
};
SKY_METHODS(DropSlot) {}

// A plain object with no engine base, which the click handlers capture by reference. It is
// declared before the scene is loaded and outlives the clicks that bump it.
struct Counter {
    int clicks = 0;
    void bump() { ++clicks; }
};

class UiPointerTest : public ::testing::Test {
protected:
    // Some tests change the screen size through setSize, and that size is shared state. Resetting
    // it on both sides keeps one test's screen from shifting the rectangles of the next.
    void SetUp() override { ScreenMetrics::reset(); }
    void TearDown() override { ScreenMetrics::reset(); }
    // Dereferences the current input without a null check, so call it only once a scene is loaded,
    // as the tests here do.
    UiInput& input() { return *UiInput::current(); }
};

TEST_F(UiPointerTest, NonInteractableButtonIgnoresClicksUntilMadeInteractable) {
    Counter counter;
    UiButton* button = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        button = &UiBuilder::button(canvas, "Play", {0, 0}, {200, 80}, "Play");
        button->onClick.bindFunction([&] { counter.bump(); });
        button->setInteractable(false);
    });
    Entity& e = button->entity();

    // The result of click() tells whether the pointer got to the element, not whether a handler
    // ran. That is why it is true here while the counter stays at 0.
    EXPECT_TRUE(input().click(e)) << "the pointer reaches a disabled button";
    const Vec2 centre = e.getComponent<UiRect>()->screenCentre();
    // The same press again through raw pointer events, so that the disabled state is checked on
    // both routes: the click() helper and a pointer at a screen position.
    input().pointerDown(1, centre);
    input().pointerUp(1, centre);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(button->state(), SelectableState::Disabled);
    EXPECT_EQ(button->entity().getComponent<UiImage>()->tint(), button->tints.disabled);

    button->setInteractable(true);
    EXPECT_TRUE(input().click(e));
    // Exactly 1: the two presses made while the button was disabled were dropped, not kept for
    // later.
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(input().selected(), &e) << "a pressed control becomes the selected object";

    e.setActive(false);
    // The result converts to bool and carries a reason in words. A hidden element gives false,
    // with no event sent, so the count below stays at 1.
    UiActionResult hidden = input().click(e);
    EXPECT_FALSE(hidden);
    EXPECT_NE(hidden.reason.find("hidden"), std::string::npos) << hidden.reason;
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UiPointerTest, ElementThatIsNotARaycastTargetLetsThePointerThrough) {
    Counter counter;
    UiButton* button = nullptr;
    UiImage* overlay = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        button = &UiBuilder::button(canvas, "Fire", {0, 0}, {200, 80}, "Fire");
        button->onClick.bindFunction([&] { counter.bump(); });
        // Drawn later, so on top of the button.
        overlay = &UiBuilder::image(canvas, "Glow", {0, 0}, {400, 400});
        // The 400x400 glow shares its centre with the 200x80 button and covers it whole. This flag
        // alone therefore decides which of the two the pointer finds.
        overlay->raycastTarget = false;
    });
    const Vec2 centre = button->entity().getComponent<UiRect>()->screenCentre();

    input().pointerDown(1, centre);
    input().pointerUp(1, centre);
    EXPECT_EQ(counter.clicks, 1);

    overlay->raycastTarget = true;
    // Raw events go to whatever lies on top at the point and report nothing, so the loss shows
    // only in the count. click(), used next, is aimed at one element and names the path of what
    // covers it.
    input().pointerDown(2, centre);
    input().pointerUp(2, centre);
    EXPECT_EQ(counter.clicks, 1) << "a blocking overlay takes the click";
    UiActionResult covered = input().click(button->entity());
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.reason.find("covered by Canvas/Glow"), std::string::npos) << covered.reason;

    // raycastTarget is still true here, so it is the disabled component that lets the pointer
    // through, not the flag.
    overlay->setEnabled(false);
    EXPECT_TRUE(input().click(button->entity())) << "a disabled graphic is not hit";
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(UiPointerTest, DropOnASlotReachesTheSlotWithTheDraggedObject) {
    Entity* icon = nullptr;
    DropSlot* slot = nullptr;
    Draggable* drag = nullptr;
    Entity* outside = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        UiImage& iconImage = UiBuilder::image(canvas, "Icon3", {-300, 0}, {100, 100});
        iconImage.sprite = "3";
        icon = &iconImage.entity();
        drag = &icon->addComponent<Draggable>();
        // The slot's frame handles the drop; its inner picture is what the pointer hits.
        Entity& frame = UiBuilder::image(canvas, "Slot1", {300, 0}, {140, 140}).entity();
        // The picture below is a child at the same centre and has no drop handler. The drop hits
        // the picture and must climb to the frame to be counted.
        slot = &frame.addComponent<DropSlot>();
        UiBuilder::image(frame, "Picture", {0, 0}, {100, 100});
        outside = &UiBuilder::image(canvas, "Background", {0, 250}, {200, 100}).entity();
    });

    ASSERT_TRUE(input().dragOnto(*icon, *engine().scene()->findAny("Slot1/Picture")));
    ASSERT_EQ(slot->dropped->size(), 1u);
    EXPECT_EQ((*slot->dropped)[0], icon);
    EXPECT_EQ(*drag->begun, 1);
    // Only more than zero is asked, because the number of move steps is up to dragOnto. Begin and
    // end must come exactly once per drag.
    EXPECT_GT(*drag->moves, 0);
    EXPECT_EQ(*drag->ended, 1);

    // The background has no drop handler, so nothing receives this drop. The drag must still end
    // on the icon: ended goes to 2 while the slot keeps its single entry.
    ASSERT_TRUE(input().dragOnto(*icon, *outside));
    EXPECT_EQ(slot->dropped->size(), 1u) << "a drop elsewhere does not reach the slot";
    EXPECT_EQ(*drag->ended, 2);
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOnTheSameElementWithoutADrag) {
    std::vector<std::string> log;
    Entity* a = nullptr;
    Entity* b = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        a = &UiBuilder::image(canvas, "A", {-200, 0}, {100, 100}).entity();
        b = &UiBuilder::image(canvas, "B", {200, 0}, {100, 100}).entity();
        a->addComponent<EventRecorder>().log = &log;
        b->addComponent<EventRecorder>().log = &log;
    });
    const Vec2 pa = a->getComponent<UiRect>()->screenCentre();
    const Vec2 pb = b->getComponent<UiRect>()->screenCentre();

    // Pressed on A, released on B. The release is reported to A, which took the press, and B gets
    // only enter and exit. With different elements at the two ends there is no click.
    input().pointerDown(7, pa);
    input().pointerMove(7, pb);
    input().pointerUp(7, pb);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "exit A", "enter B", "up A", "exit B"}));

    log.clear();
    // Pointer 7 is used again, which works because the release above finished its first press.
    input().pointerDown(7, pa);
    input().pointerMove(7, pa + Vec2(3, 0));   // jitter below the drag threshold
    input().pointerUp(7, pa + Vec2(3, 0));
    // Here "up" is followed by "click", and "exit A" comes last although the pointer never left
    // A's rectangle: a release also ends the hover.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "up A", "click A", "exit A"}));
}

TEST_F(UiPointerTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    std::vector<std::string> log;
    Entity* label = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        Entity& panel = UiBuilder::image(canvas, "Panel", {0, 0}, {400, 400}).entity();
        // The recorder sits on the panel alone. The label on top takes the hit but handles
        // nothing, so all five events are logged once each under the panel's name.
        panel.addComponent<EventRecorder>().log = &log;
        label = &UiBuilder::text(panel, "Label", {0, 0}, {200, 50}, "hi").entity();
    });
    ASSERT_TRUE(input().click(*label));
    EXPECT_EQ(log, (std::vector<std::string>{"enter Panel", "down Panel", "up Panel", "click Panel", "exit Panel"}));
}

TEST_F(UiPointerTest, SeveralPointersPressDifferentElementsIndependently) {
    std::vector<std::string> log;
    Entity* left = nullptr;
    Entity* right = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        left = &UiBuilder::image(canvas, "Left", {-400, 0}, {100, 100}).entity();
        right = &UiBuilder::image(canvas, "Right", {400, 0}, {100, 100}).entity();
        left->addComponent<EventRecorder>().log = &log;
        right->addComponent<EventRecorder>().log = &log;
    });
    // press() leaves the element held until release(), and each element gets a pointer of its own,
    // so two are held after the next line.
    ASSERT_TRUE(input().press(*left));
    ASSERT_TRUE(input().press(*right));
    EXPECT_EQ(input().heldPointers().size(), 2u);
    // A second press on a held element is refused and sends nothing: the log below has a single
    // "down Left".
    EXPECT_FALSE(input().press(*left)) << "already held";
    ASSERT_TRUE(input().release(*left));
    // One pointer is left after Left's release, so front() is valid, and it must be the one still
    // holding Right.
    EXPECT_TRUE(input().pointerHeld(input().heldPointers().front()));
    ASSERT_TRUE(input().release(*right));
    EXPECT_FALSE(input().release(*right));
    // Left goes through up, click and exit while Right is still down, and Right's own sequence
    // then completes as if it had been alone.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "down Left", "enter Right", "down Right", "up Left",
                                             "click Left", "exit Left", "up Right", "click Right", "exit Right"}));
}

TEST_F(UiPointerTest, LaterSiblingsAndHigherSortOrdersAreOnTop) {
    Entity* first = nullptr;
    Entity* second = nullptr;
    Entity* popup = nullptr;
    skytest::loadScene([&](Scene& s) {
        // The popup canvas is created first but sorts above.
        Entity& top = UiBuilder::canvas(s, "Popups", 5);
        popup = &UiBuilder::image(top, "Popup", {300, 0}, {100, 100}).entity();
        Entity& hud = UiBuilder::canvas(s, "Hud", 0);
        first = &UiBuilder::image(hud, "First", {0, 0}, {100, 100}).entity();
        second = &UiBuilder::image(hud, "Second", {0, 0}, {100, 100}).entity();
        UiBuilder::image(hud, "UnderPopup", {300, 0}, {100, 100});
    });
    Scene& s = *engine().scene();
    // Elements at {0, 0} are centred on the canvas, so First and Second overlap fully at this
    // point and only the draw order separates them.
    const Vec2 mid = UiSystem::screenSize() * 0.5f;
    EXPECT_EQ(&UiSystem::raycast(s, mid)->entity(), second);
    // Index 0 puts Second before First among its siblings. It is then drawn earlier, and First
    // comes out on top.
    second->transform().setSiblingIndex(0);
    EXPECT_EQ(&UiSystem::raycast(s, mid)->entity(), first);
    // Popup and UnderPopup share this spot, and order 5 beats order 0. The offset is in pixels but
    // the position in canvas units, so a 100-unit image is hit only at a scale from about 0.86 to
    // 1.2.
    EXPECT_EQ(&UiSystem::raycast(s, mid + Vec2(300, 0))->entity(), popup);
    auto list = UiSystem::drawList(s);
    // The four images only: the canvases add no entry of their own. The list runs from bottom to
    // top, so its last entry is the popup.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(&list.back()->entity(), popup);
    EXPECT_EQ(UiSystem::raycast(s, {5, 5}), nullptr);
}

// The canvases are kept in a list of their own: the draw order must still follow the scene's
// entities (not the order canvases were added), and canvases that go, or whose entity is
// switched off, must drop out.
TEST_F(UiPointerTest, CanvasesOfEqualOrderDrawInTheScenesOrderWhateverOrderTheyCameIn) {
    Entity* older = nullptr;
    Entity* newer = nullptr;
    skytest::loadScene([&](Scene& s) {
        // Created first but still a plain entity. Its place in the scene is before Newer, while
        // its canvas will be added after Newer's.
        older = &s.createEntity("Older");
        newer = &UiBuilder::canvas(s, "Newer", 0);
        UiBuilder::image(*newer, "NewerImage", {0, 0}, {100, 100});
        // The older entity becomes a canvas only now, after the newer one.
        older->addComponent<UiCanvas>();
        older->addComponent<UiRect>();
        UiBuilder::image(*older, "OlderImage", {0, 0}, {100, 100});
    });
    Scene& s = *engine().scene();
    const Vec2 mid = UiSystem::screenSize() * 0.5f;
    // With equal orders the later entity in the scene is on top. If the order of adding canvases
    // counted, Older would be drawn last and OlderImage would be hit.
    EXPECT_EQ(UiSystem::raycast(s, mid)->entity().name, "NewerImage");
    newer->setActive(false);
    EXPECT_EQ(UiSystem::raycast(s, mid)->entity().name, "OlderImage");
    // Switched on again before it is destroyed, so that the next check depends on the destruction
    // and not on the inactive state.
    newer->setActive(true);
    s.destroy(*newer);
    // The checks come one frame after destroy(), so they do not ask for the canvas to be gone at
    // the call itself.
    skytest::runFrames(1);
    EXPECT_EQ(UiSystem::raycast(s, mid)->entity().name, "OlderImage");
    ASSERT_EQ(UiSystem::drawList(s).size(), 1u);
}

// Anchors, pivots and the canvas scale, checked against hand-worked rectangles.
TEST_F(UiPointerTest, RectanglesResolveFromAnchorsPivotAndCanvasScale) {
    struct Case {
        int screenW, screenH;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        ScreenRect expected;   // screen pixels
    };
    // In the first row the anchor is (640, 360) and the pivot takes off half the size: 640 - 50 =
    // 590, 360 - 25 = 335. The second has scale 2: 1280 + 10 * 2 - 100 = 1200. In the fifth the
    // anchors span the full width, so the size is added to it: 1280 - 40 = 1240, centred at x =
    // 20.
    const Case cases[] = {
        {1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {2560, 1440, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 50}, {1200, 670, 200, 100}},
        {1280, 720, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30, 100, 50}},
        {1280, 720, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1180, 670, 100, 50}},
        {1280, 720, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 80}, {20, 0, 1240, 80}},
        {1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        ScreenMetrics::setSize(c.screenW, c.screenH);
        UiRect* rect = nullptr;
        skytest::loadScene([&](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            // A direct child of the canvas, so its anchors are fractions of the whole screen.
            rect = &s.createEntity("E", &canvas.transform()).addComponent<UiRect>();
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
            rect->pivot = c.pivot;
            rect->anchoredPosition = c.position;
            rect->sizeDelta = c.size;
        });
        const ScreenRect r = rect->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.screenW << "x" << c.screenH;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST_F(UiPointerTest, CanvasScaleBlendsWidthAndHeightRatios) {
    UiCanvas* canvas = nullptr;
    skytest::loadScene([&](Scene& s) { canvas = UiBuilder::canvas(s, "Canvas").getComponent<UiCanvas>(); });
    // The blend weight is left at its default here. The expected square root of 2 is the geometric
    // middle of 1 and 2; a plain average would give 1.5.
    canvas->scaleRule = UiScaleRule::MatchWidthOrHeight;
    ScreenMetrics::setSize(1280, 1440);   // width ratio 1, height ratio 2
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5);
    // Weight 0 takes the width ratio alone, 1280 / 1280 = 1, and weight 1 the height ratio alone,
    // 1440 / 720 = 2.
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5);
    // A zero side makes the whole call fail, so the width of 1280 from the earlier call stays.
    ScreenMetrics::setSize(0, 100);   // refused
    EXPECT_EQ(ScreenMetrics::width(), 1280);
}

// A click outside the frame loop (a test, the console) whose handler loads a scene: the load waits
// for the click to finish, so the click never works on a destroyed scene.
TEST_F(UiPointerTest, AClickThatLoadsASceneOutsideAFrameFinishesBeforeTheLoad) {
    Engine& e = engine();
    // The scene builders and the click handler capture nothing, so they do not depend on this
    // test's locals however long the engine keeps them.
    e.registerScene("Next", 5, [](Scene& s) { s.createEntity("NextRoot"); });
    e.registerScene("Menu", 4, [](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        UiBuilder::button(canvas, "Go", {0, 0}, {200, 80}, "Go").onClick.bindFunction([] {
            // Inside a click this call only asks for the load. The active scene must still be Menu
            // on the next line, as the button being clicked belongs to it.
            engine().loadScene("Next");
            EXPECT_EQ(engine().activeSceneName(), "Menu") << "held back until the click is done";
        });
    });
    ASSERT_TRUE(e.loadScene("Menu"));
    e.frame(skytest::kFrame);
    Entity* go = e.scene()->findAny("Go");
    ASSERT_NE(go, nullptr);
    // The load takes place before click() returns, with no frame in between. The entity behind go
    // belongs to Menu, so it must not be used after this line.
    EXPECT_TRUE(UiInput::current()->click(*go));
    EXPECT_EQ(e.activeSceneName(), "Next");
}

} // namespace
} // namespace sky
