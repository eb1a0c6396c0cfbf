// Quick-time events: the swipe detector's directions, the prompt's life, and what each swipe does
// while an event is open, with swipes given the ways a player gives them.
#include <gtest/gtest.h>

#include <tuple>

#include "CombatFixture.h"
#include "combat/GridViewController.h"
#include "combat/QTE.h"
#include "combat/QTEActivator.h"
#include "combat/freezer.h"
#include "content/SwipePrompt.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/VirtualButton.h"

namespace {

using namespace sky;
using combattest::CombatTest;
using Dir = GridViewController::DraggedDirection;

// Each parameter holds a drag's x, its y and the direction expected for it. Positive y means up,
// so (0, 40) stands for a drag straight up the screen.
class DirectionTest : public ::testing::TestWithParam<std::tuple<float, float, Dir>> {};

// directionOf is called on plain vectors, so no scene is needed. For (-3, 2.9) the x part is
// larger, 3 against 2.9, and its sign gives Left. For (1, 1) the parts are equal, so y decides and
// gives Up. A drag of (0, 0) is also a tie, and a y that isn't above zero counts as Down.
TEST_P(DirectionTest, TheLargerAxisWinsAndTiesGoVertical) {
    const auto [x, y, expected] = GetParam();
    EXPECT_EQ(GridViewController::directionOf({x, y}), expected) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Drags, DirectionTest,
                         ::testing::Values(std::make_tuple(1.f, 1.f, Dir::Up),        // 45 degrees up-right
                                           std::make_tuple(-1.f, 1.f, Dir::Up),       // 45 degrees up-left
                                           std::make_tuple(1.f, -1.f, Dir::Down),     // 45 degrees down-right
                                           std::make_tuple(0.f, 0.f, Dir::Down),      // no movement
                                           std::make_tuple(3.f, 1.f, Dir::Right),
                                           std::make_tuple(-3.f, 2.9f, Dir::Left),
                                           std::make_tuple(0.1f, -5.f, Dir::Down),
                                           std::make_tuple(0.f, 40.f, Dir::Up)));

// The fixture wires the hero, the prompt's images, the detector, the QTE and the freezer into one
// scene. Swipes enter through UiInput, the detector keeps the latest one in draggedDir, and the
// QTE acts on it in fixedUpdate. Results are read from the animator's triggers, the jump count and
// the state of the prompt's images.
class QteTest : public CombatTest {
protected:
    // A test may call this more than once. Each call loads a fresh scene, points the members at
    // its objects and zeroes the jump count, so nothing from an earlier round can satisfy a later
    // check.
    void build(bool breakIce = false, bool jumpOnce = false) {
        jumps = 0;
        load([=, this](Scene& s) {
            auto c = std::make_shared<AnimatorController>("QteHero");
            c->addTrigger("DiveLeft");
            c->addTrigger("DiveRight");
            // The combo move starts at 3 and not 0, so a later reading of 0 proves that the jump
            // cleared it.
            c->addInt("id", 3);
            c->addState("Idle", 1.0f, true);
            heroCtl = &hero(s);
            heroAnim = &heroCtl->entity().addComponent<Animator>(c);
            combatInput = &heroCtl->entity().addComponent<kit::HeroCombatInput>();

            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            jumpButton = &UiBuilder::image(canvas, "Jump", {500, -250}, {120, 120}).entity().addComponent<VirtualButton>();
            // Counting presses on the button itself shows that a jump swipe goes through the same
            // button a player would touch.
            jumpButton->onPressed.bindFunction([this] { ++jumps; });
            area = &UiBuilder::image(canvas, "SwipeArea", {0, 0}, {900, 500}, Color::clear());
            // build() never assigns qte->swipe or qte->swipeUp. The tags "swiperCheck" and
            // "swipeUp" are what the QTE finds them by, so changing either string here leaves that
            // field without its object.
            area->entity().tag = "swiperCheck";
            // Hiding switches off the image component and leaves the entity active. promptShown()
            // and the arrow checks therefore read enabled(), while the caption is hidden through
            // its entity and checked with activeSelf().
            area->setEnabled(false);
            detector = &area->entity().addComponent<GridViewController>();
            detector->draggedDir = Dir::None;
            // The waits in the tests depend on this half second: 0.6 s is enough for a swipe to
            // expire, and fixedUpdate calls made by hand with no frame between them still see it.
            detector->timeToReset = 0.5f;
            up = arrow(canvas, "SwipeUpArrow");
            up->entity().tag = "swipeUp";
            left = arrow(canvas, "SwipeLeftArrow");
            right = arrow(canvas, "SwipeRightArrow");
            down = arrow(canvas, "SwipeDownArrow");
            caption = &UiBuilder::text(canvas, "SwipeUpText", {0, 200}, {300, 40}, "SWIPE UP").entity();
            caption->setActive(false);

            Entity& holder = s.createEntity("Boss");
            qte = &holder.addComponent<QTE>();
            qte->swipeUpTxt = caption;
            qte->swipeLeft = &left->entity();
            qte->swipeRight = &right->entity();
            qte->swipeDown = &down->entity();
            // The down arrow gets no flag, which lets the first test check that an arrow is left
            // hidden when it isn't asked for.
            qte->isUpQTE = qte->isLeftQTE = qte->isRightQTE = true;
            qte->breakIce = breakIce;
            qte->jumpOnce = jumpOnce;
            qte->jumpBtn = &jumpButton->entity();

            Entity& ice = s.createEntity("Ice");
            // Both effects start inactive, so finding the break effect active later means the ice
            // was really broken.
            ice.setActive(false);
            Entity& iceBreak = s.createEntity("IceBreak");
            iceBreak.setActive(false);
            Entity& holderOfIce = s.createEntity("Freezer");
            ice_ = &holderOfIce.addComponent<freezer>();
            ice_->iceFreezeEffect = &ice;
            ice_->iceBreakEffect = &iceBreak;
        });
    }
    UiImage* arrow(Entity& canvas, const char* name) {
        UiImage& img = UiBuilder::image(canvas, name, {0, 300}, {80, 80});
        // An arrow takes no pointer itself, so it can't catch a drag meant for the swipe area.
        img.raycastTarget = false;
        img.setEnabled(false);
        return &img;
    }
    static UiInput& ui() { return *UiInput::current(); }
    bool promptShown() const { return area->enabled(); }

    kit::HeroController* heroCtl = nullptr;
    Animator* heroAnim = nullptr;
    kit::HeroCombatInput* combatInput = nullptr;
    VirtualButton* jumpButton = nullptr;
    UiImage* area = nullptr;
    // These point into the scene of the latest build(), so a pointer copied before a second
    // build() must not be used after it.
    UiImage *up = nullptr, *left = nullptr, *right = nullptr, *down = nullptr;
    Entity* caption = nullptr;
    GridViewController* detector = nullptr;
    QTE* qte = nullptr;
    freezer* ice_ = nullptr;
    int jumps = 0;
};

TEST_F(QteTest, TheTagsAreFoundAndThePromptShowsOnlyTheChosenArrowsThenHidesAfterFiveSeconds) {
    build();
    EXPECT_EQ(qte->swipe.get(), &area->entity());
    EXPECT_EQ(qte->swipeUp.get(), &up->entity());
    EXPECT_EQ(QTE::instance, qte);

    qte->StartQTE();
    EXPECT_TRUE(*qte->startedQTE);
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(up->enabled() && left->enabled() && right->enabled());
    EXPECT_TRUE(caption->activeSelf());
    EXPECT_FALSE(down->enabled()) << "an arrow whose flag is clear stays hidden";

    // The two waits straddle the five-second limit: at 4.9 s the event must still be open, and at
    // 5.1 s it must have closed by itself.
    seconds(4.9);
    EXPECT_TRUE(*qte->startedQTE);
    seconds(0.2);
    EXPECT_FALSE(*qte->startedQTE);
    EXPECT_FALSE(promptShown() || up->enabled() || left->enabled() || right->enabled());
    EXPECT_FALSE(caption->activeSelf());
    qte->OverQTE();   // closing a closed event is harmless
    EXPECT_FALSE(promptShown());
}

TEST_F(QteTest, ASwipeOnTheShownAreaDivesOnceAndClosesTheEventInTheSameStep) {
    // Holds the swipe to give, the trigger it must set and the opposite trigger, which must stay
    // clear.
    struct Case {
        ScreenDirection swipe;
        const char* trigger;
        const char* other;
    };
    for (const Case c : {Case{ScreenDirection::Right, "DiveRight", "DiveLeft"}, Case{ScreenDirection::Left, "DiveLeft", "DiveRight"}}) {
        build();
        qte->StartQTE();
        // What `swipe right on SwipeArea` does in a headless script.
        ASSERT_TRUE(ui().swipe(c.swipe, &area->entity()));
        // The step is run by hand, so no game time passes. Dive, closing and hiding must all come
        // from this single call, and neither the swipe's expiry nor the five-second limit can play
        // a part.
        qte->fixedUpdate();
        EXPECT_TRUE(heroAnim->getBool(c.trigger)) << c.trigger;
        EXPECT_FALSE(heroAnim->getBool(c.other)) << c.trigger;
        EXPECT_FALSE(*qte->startedQTE) << c.trigger;
        EXPECT_FALSE(promptShown()) << c.trigger;
        // A trigger stays set until something uses or resets it. Clearing it here means the next
        // step could only set it by diving again, and the swipe is still unexpired, so the closed
        // event is what prevents that.
        heroAnim->resetTrigger(c.trigger);
        qte->fixedUpdate();
        EXPECT_FALSE(heroAnim->getBool(c.trigger)) << "a closed event does not dive again";
    }
}

TEST_F(QteTest, AMouseDragAndAnArrowKeyReachTheDetectorWhileThePromptIsShown) {
    build();
    const Vec2 centre = area->entity().getComponent<UiRect>()->screenCentre();
    // The drag is given as raw pointer events: press at the centre, a small move, then release 200
    // to the left and 40 up. The area is hidden at this point, so the detector must not see it.
    ui().pointerDown(7, centre);
    ui().pointerMove(7, centre + Vec2(-30, 5));
    ui().pointerUp(7, centre + Vec2(-200, 40));
    EXPECT_EQ(detector->draggedDir, Dir::None) << "a hidden area takes no drags; the camera area below gets them";
    EXPECT_FALSE(ui().swipe(ScreenDirection::Left, &area->entity()));

    qte->StartQTE();
    // The same drag is repeated with another pointer id now that the prompt is shown. Its offset
    // of (-200, 40) is wider than it is high, so it reads as Left.
    ui().pointerDown(8, centre);
    ui().pointerMove(8, centre + Vec2(-30, 5));
    ui().pointerUp(8, centre + Vec2(-200, 40));
    EXPECT_EQ(detector->draggedDir, Dir::Left);
    EXPECT_TRUE(*detector->swipeHasValue);
    seconds(0.6);
    EXPECT_EQ(detector->draggedDir, Dir::None) << "a swipe expires after timeToReset";
    EXPECT_FALSE(*detector->swipeHasValue);
    // The dive came from a physics step before the swipe expired. The test controller has no
    // transition that uses the trigger, so it can still be read here.
    EXPECT_TRUE(heroAnim->getBool("DiveLeft"));

    // The new scene brings a new animator and a closed event, so the key press is judged apart
    // from the drag above.
    build();
    qte->StartQTE();
    input().pressKey("right");
    frames(2);
    input().releaseKey("right");
    EXPECT_TRUE(heroAnim->getBool("DiveRight")) << "the arrow keys and d-pad answer the prompt";
    EXPECT_FALSE(*qte->startedQTE);
}

TEST_F(QteTest, AnUpSwipeInTheFreezeEventBreaksTheIceAndClosesTheEvent) {
    build(/*breakIce=*/true);
    ice_->FreezePlayerNow();
    // Without this check the test could pass on a hero who was never frozen, since lockInput must
    // be false at the end.
    ASSERT_TRUE(combatInput->lockInput);
    qte->StartQTE();
    ASSERT_TRUE(ui().swipe(ScreenDirection::Up, &area->entity()));
    frames(2);
    EXPECT_FALSE(combatInput->lockInput);
    EXPECT_TRUE(ice_->iceBreakEffect->activeSelf());
    EXPECT_FALSE(*qte->startedQTE);
    // With breakIce set, the up swipe goes to the freezer and not to the jump button, so the count
    // stays at the 0 that build() gave it.
    EXPECT_EQ(jumps, 0) << "breaking the ice is not a jump";
}

TEST_F(QteTest, AnUpSwipeJumpsEveryPhysicsStepUntilItExpiresUnlessJumpOnceIsSet) {
    build();
    qte->StartQTE();
    ASSERT_TRUE(ui().swipe(ScreenDirection::Up, &area->entity()));
    // Two steps by hand give two presses from one swipe, because the swipe stays in the detector
    // until its half second is over.
    qte->fixedUpdate();
    qte->fixedUpdate();
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(heroAnim->getInt("id"), 0) << "the combo move is cleared for the jump";
    EXPECT_TRUE(*qte->startedQTE) << "a jump keeps the event open";
    seconds(1);
    const int afterExpiry = jumps;
    // The limit is a loose one, so the test doesn't hang on the exact number of physics steps in
    // half a second. The equality after the next second is what shows that the presses have
    // stopped.
    EXPECT_GT(afterExpiry, 10);
    seconds(1);
    EXPECT_EQ(jumps, afterExpiry) << "the expired swipe no longer jumps";

    // With jumpOnce set, the same swipe presses the button not once in five frames, and the event
    // stays open as it does after a jump.
    build(false, /*jumpOnce=*/true);
    qte->StartQTE();
    ASSERT_TRUE(ui().swipe(ScreenDirection::Up, &area->entity()));
    frames(5);
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(*qte->startedQTE);
}

TEST_F(QteTest, ADownSwipeDoesNothingAndTheHerosDeathClosesTheEvent) {
    build();
    qte->StartQTE();
    ASSERT_TRUE(ui().swipe(ScreenDirection::Down, &area->entity()));
    frames(3);
    EXPECT_TRUE(*qte->startedQTE);
    EXPECT_FALSE(heroAnim->getBool("DiveLeft") || heroAnim->getBool("DiveRight"));
    // The health is set directly and no damage is dealt, so the QTE has to notice the value
    // itself.
    heroCtl->currentHealth = 0;
    frames(2);
    EXPECT_FALSE(*qte->startedQTE);
    EXPECT_FALSE(promptShown());
}

TEST_F(QteTest, TheActivatorOpensTheEventOnceBelowElevenHealth) {
    build();
    kit::BrawlerAi* ai = nullptr;
    QTE* own = nullptr;
    Entity& enemy = sky::engine().scene()->createEntity("LowEnemy");
    ai = &enemy.addComponent<kit::BrawlerAi>();
    // With no tags to look for, the enemy has no target, and its health is left as the one thing
    // this test changes.
    ai->tagsToDetect.clear();
    // This is the enemy's own QTE, separate from the boss's QTE that build() made.
    own = &enemy.addComponent<QTE>();
    enemy.addComponent<QTEActivator>();
    ai->currentHealth = 11;
    frames(3);
    EXPECT_FALSE(*own->startedQTE) << "11 is not below 11";
    ai->currentHealth = 10.9f;
    frames(1);
    EXPECT_TRUE(*own->startedQTE);
    // Health is still 10.9 after the closing, so an activator that went by health alone would open
    // the event again within the next three frames.
    own->OverQTE();
    frames(3);
    EXPECT_FALSE(*own->startedQTE) << "the activator opens the event once";
}

} // namespace

namespace {

using namespace sky;

// The HUD prompt as content builds it, answered by name as a headless script would.
TEST_F(QteTest, TheBuiltPromptIsHiddenUntilAnEventOpensAndItsAreaTakesTheSwipes) {
    QTE* laser = nullptr;
    // The prompt and the QTE are locals captured by reference, because the checks after load()
    // need the objects made inside it.
    content::SwipePrompt prompt;
    load([&](Scene& s) {
        auto c = std::make_shared<AnimatorController>("Hero");
        c->addTrigger("DiveLeft");
        c->addTrigger("DiveRight");
        c->addState("Idle", 1.0f, true);
        heroAnim = &hero(s).entity().addComponent<Animator>(c);
        Entity& canvas = UiBuilder::canvas(s, "HUD");
        UiBuilder::fill(canvas, "CameraTouchArea").addComponent<UiImage>().color = Color::clear();
        prompt = content::buildSwipePrompt(canvas);
        laser = &s.createEntity("LaserBoss").addComponent<QTE>();
        content::wireQte(*laser, prompt, nullptr);
        laser->isLeftQTE = laser->isRightQTE = true;
    });
    // This local hides the fixture's area member, which stays null here because build() isn't
    // called. For the same reason promptShown() can't be used in this test.
    Entity* area = sky::engine().scene()->find("SwipeArea");
    ASSERT_EQ(area, prompt.area);
    EXPECT_EQ(sky::engine().scene()->findWithTag("swipeUp"), prompt.up);
    EXPECT_FALSE(ui().swipe(ScreenDirection::Left, area)) << "hidden, the area takes nothing";
    laser->StartQTE();
    EXPECT_TRUE(prompt.left->getComponent<UiImage>()->enabled());
    // Only the left and right flags were set, so the up arrow stays hidden even though its object
    // was found and wired.
    EXPECT_FALSE(prompt.up->getComponent<UiImage>()->enabled());
    ASSERT_TRUE(ui().swipe(ScreenDirection::Left, area));
    frames(2);
    EXPECT_TRUE(heroAnim->getBool("DiveLeft"));
    EXPECT_FALSE(*laser->startedQTE);
}

} // namespace
