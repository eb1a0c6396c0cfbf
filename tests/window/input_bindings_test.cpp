// The device mapping: keys, mouse buttons and gamepad buttons through the binding table to the
// virtual axes, buttons, keys and on-screen controls; the mouse and fingers as UI pointers; the
// right-half drag as the camera. SDL events are filled in by hand, no window is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/gl/DeviceInput.h"
#include "app/gl/InputBindings.h"
#include "frontend/TUTManager.h"
#include "hero/ZazavoUIManager.h"
#include "hero/vClimbManager.h"
#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "support/TestScene.h"

namespace sky::app {
namespace {

// Feeds hand-filled SDL events to a DeviceInput and checks what reaches the engine's VirtualInput,
// the states of UI buttons and the click counters. The builders make single events; send() queues
// a list of them and applies it as one frame, while the tutorial and dialog fixtures hang the
// device on the engine's pollInput hook, so that running engine frames applies it. The device
// remembers what is held from one apply to the next, which is why a press and its release are
// usually sent as separate frames. The derived fixtures build their own scenes: a two-step
// tutorial, a canvas with controls, and a dialog over the game.
constexpr int kWidth = 1280, kHeight = 720;
// Camera keys turn by deflection times speed times this step, so the values expected in the camera
// key test follow from it.
constexpr float kDt = 1.0f / 60.0f;

// The key is given as SDL's keycode, which follows the keyboard layout, and no scancode is filled
// in; the device has to work from the keycode alone.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    // SDL flags the key-downs that a held key generates by itself with a nonzero repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Position is in window points with y pointing down, as SDL reports it. The last argument is the
// mouse id; passing SDL_TOUCH_MOUSEID marks the event as SDL's mouse copy of a touch.
SDL_Event mouseButton(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Gives only the absolute position and leaves the relative fields unset, so a drag must be
// measured from one position to the next.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, with y down, unlike the mouse's
// points. The id must be the same from down to up for the events to count as one touch.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Bound to onClick through lambdas that read the fixture's member, so a test can zero the count by
// assigning a new ClickCount without binding again.
struct ClickCount {
    int clicks = 0;
    void bump() { ++clicks; }
};

// The canvas here is empty. Control bindings therefore find nothing on screen to press and take
// their fallback virtual button, which the tests on this plain fixture rely on.
class DeviceInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen metrics are global and the swipe test resizes them, so they are reset before the
        // canvas is built.
        ScreenMetrics::reset();
        skytest::loadScene([](Scene& s) { UiBuilder::canvas(s, "Canvas"); });
    }
    // The engine outlives the fixture object, so it has to be reset explicitly between tests.
    void TearDown() override { engine().resetAll(); }

    // Queues the events and applies them as one input phase of a 1280 x 720 drawable.
    void send(std::initializer_list<SDL_Event> events, float ratio = 1.0f, int width = kWidth, int height = kHeight) {
        // All events are queued before the single apply, so one send() is one frame however many
        // events it holds. An empty list still applies, which is how a test steps a frame with no
        // new input.
        for (const SDL_Event& e : events) device.queue(e);
        device.apply(ratio, width, height, kDt);
    }
    static VirtualInput& vi() { return engine().input; }

    // GoogleTest constructs a new fixture for each test, so held inputs and changed bindings start
    // afresh with this member.
    DeviceInput device;
};

// Checks the table from both sides: a listed entry must be present, and a listed input must have
// no entries beyond those listed. Adding a default for one of these inputs therefore means adding
// a row here as well.
TEST(InputBindingsTable, EveryDocumentedInputHasItsDefault) {
    using K = InputBinding::Kind;
    // Mirrors the fields of InputBinding. For an axis the value is the signed deflection the input
    // adds; the fallback is the virtual button used when the named control is not shown, and is
    // empty where there is none.
    struct Case {
        const char* input;
        K kind;
        const char* name;
        float value;
        const char* fallback;
    };
    // Inputs listed twice drive two things; the gamepad reaches dialogs through engine keys.
    const Case cases[] = {
        {"w", K::Axis, "Vertical", 1, ""},           {"up", K::Axis, "Vertical", 1, ""},
        {"s", K::Axis, "Vertical", -1, ""},          {"down", K::Axis, "Vertical", -1, ""},
        {"a", K::Axis, "Horizontal", -1, ""},        {"left", K::Axis, "Horizontal", -1, ""},
        {"d", K::Axis, "Horizontal", 1, ""},         {"right", K::Axis, "Horizontal", 1, ""},
        {"z", K::Axis, "Mouse X", -1, ""},           {"x", K::Axis, "Mouse X", 1, ""},
        {"y", K::Axis, "Mouse Y", 1, ""},            {"h", K::Axis, "Mouse Y", -1, ""},
        {"space", K::Control, "Jump", 1, "Jump"},    {"j", K::Control, "ActionButton", 1, "Attack"},
        {"u", K::Control, "Attack1", 1, ""},         {"i", K::Control, "Attack2", 1, ""},
        {"k", K::Control, "Combat2", 1, "HeavyAttack"}, {"l", K::Control, "WebShoot", 1, "WebShoot"},
        {"q", K::Control, "Swing", 1, "Swing"},      {"c", K::Control, "Climb", 1, "Climb"},
        {"f", K::Control, "Dash", 1, "Dash"},        {"r", K::Control, "RageButton", 1, "Rage"},
        {"mouse:right", K::Control, "ActionButton", 1, "Attack"}, {"mouse:middle", K::Control, "WebShoot", 1, "WebShoot"},
        {"pad:a", K::Control, "Jump", 1, "Jump"},    {"pad:a", K::Key, "return", 1, ""},
        {"pad:x", K::Control, "ActionButton", 1, "Attack"},
        {"pad:lefttrigger", K::Control, "Attack1", 1, ""}, {"pad:righttrigger", K::Control, "Attack2", 1, ""},
        {"pad:rightstick", K::Control, "RageButton", 1, "Rage"},
        {"pad:b", K::Control, "Combat2", 1, "HeavyAttack"}, {"pad:b", K::Key, "escape", 1, ""},
        {"pad:y", K::Control, "WebShoot", 1, "WebShoot"},
        {"pad:leftshoulder", K::Control, "Swing", 1, "Swing"}, {"pad:rightshoulder", K::Control, "Climb", 1, "Climb"},
        {"pad:start", K::Key, "p", 1, ""},           {"pad:back", K::Key, "escape", 1, ""},
        {"m", K::Control, "ModeToggle", 1, ""},      {"t", K::Control, "Reload", 1, ""},
        {"n", K::Control, "NextWeapon", 1, ""},      {"mouse:right", K::Control, "Shoot", 1, ""},
        {"pad:lefttrigger", K::Control, "Aim", 1, ""}, {"pad:righttrigger", K::Control, "Shoot", 1, ""},
        {"pad:dpup", K::Control, "ModeToggle", 1, ""}, {"pad:dpdown", K::Control, "Reload", 1, ""},
        {"pad:dpright", K::Control, "NextWeapon", 1, ""},
        {"pad:dpup", K::Axis, "Vertical", 1, ""},    {"pad:dpup", K::Key, "up", 1, ""},
        {"pad:dpdown", K::Axis, "Vertical", -1, ""}, {"pad:dpdown", K::Key, "down", 1, ""},
        {"pad:dpleft", K::Axis, "Horizontal", -1, ""}, {"pad:dpleft", K::Key, "left", 1, ""},
        {"pad:dpright", K::Axis, "Horizontal", 1, ""}, {"pad:dpright", K::Key, "right", 1, ""},
    };
    // Default construction gives the built-in table; the next test passes its own entries instead.
    const InputBindings bindings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.name);
        const auto found = bindings.find(c.input);
        // Counts the rows for the same input. For example pad:dpup stands in three rows
        // (ModeToggle, Vertical and the up key), so find must return exactly three entries.
        const size_t expected = static_cast<size_t>(std::count_if(std::begin(cases), std::end(cases), [&](const Case& o) {
            return std::string(o.input) == c.input;
        }));
        EXPECT_EQ(found.size(), expected);
        // Order among the entries of one input does not matter, only that one of them matches in
        // kind, name, value and fallback together.
        const bool present = std::any_of(found.begin(), found.end(), [&](const InputBinding* b) {
            return b->kind == c.kind && b->name == c.name && b->value == c.value && b->fallback == c.fallback;
        });
        EXPECT_TRUE(present);
    }
    // P and Return act through the engine keys every key presses (the dialogs read them).
    EXPECT_TRUE(bindings.find("p").empty());
    EXPECT_TRUE(bindings.find("return").empty());
}

// Follows a table of three entries: binding x folds its two into one, which leaves two, and
// unbinding y leaves one. The untouched y in between shows that bind leaves other inputs alone.
TEST(InputBindingsTable, BindingAnInputReplacesEveryEntryForItAndOnlyThose) {
    using K = InputBinding::Kind;
    InputBindings b({{"x", K::Button, "One", 1, ""}, {"x", K::Button, "Two", 1, ""}, {"y", K::Button, "Other", 1, ""}});
    ASSERT_EQ(b.find("x").size(), 2u) << "an input may drive several things";

    b.bind({"x", K::Key, "e", 1, ""});
    // The result holds pointers to entries, so it is read out before unbind changes the table.
    const auto x = b.find("x");
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0]->kind, K::Key);
    EXPECT_EQ(x[0]->name, "e");
    EXPECT_EQ(b.find("y").size(), 1u);

    b.unbind("y");
    EXPECT_TRUE(b.find("y").empty());
    // An input without entries gives an empty result, not an error.
    EXPECT_TRUE(b.find("nothing").empty());
    EXPECT_EQ(b.entries().size(), 1u);
}

// Goes through press, an idle frame and release for one key at a time, so the axis must come from
// the remembered held state and not from the key-down event itself.
TEST_F(DeviceInputTest, MovementKeysHoldTheirAxisAndLetGoOnRelease) {
    struct Case {
        SDL_Keycode key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {SDLK_w, "Vertical", 1},     {SDLK_UP, "Vertical", 1},       {SDLK_s, "Vertical", -1},
        {SDLK_DOWN, "Vertical", -1}, {SDLK_a, "Horizontal", -1},     {SDLK_LEFT, "Horizontal", -1},
        {SDLK_d, "Horizontal", 1},   {SDLK_RIGHT, "Horizontal", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        send({keyEvent(c.key, true)});
        EXPECT_FLOAT_EQ(vi().axis(c.axis), c.value);
        send({});
        EXPECT_FLOAT_EQ(vi().axis(c.axis), c.value) << "held keys keep the axis frame after frame";
        send({keyEvent(c.key, false)});
        EXPECT_FLOAT_EQ(vi().axis(c.axis), 0.0f);
    }
}

// The keys held carry over from line to line: W and Up, then S as well, then W and S, and at last
// S with D.
TEST_F(DeviceInputTest, HeldKeysSumAndMovementStaysWithinOne) {
    send({keyEvent(SDLK_w, true), keyEvent(SDLK_UP, true)});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), 1.0f) << "two keys for the same direction do not run faster";
    // Tells the order of summing and clamping apart: 1 + 1 - 1 is 1, whereas clamping W and Up to
    // 1 first and then subtracting S would give 0.
    send({keyEvent(SDLK_s, true)});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), 1.0f) << "2 - 1, clamped only after summing";
    send({keyEvent(SDLK_UP, false)});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), 0.0f) << "opposite keys cancel";
    // With W released S is left alone, so Vertical falls to -1, while D acts on its own axis.
    send({keyEvent(SDLK_d, true), keyEvent(SDLK_w, false)});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 1.0f);
}

// Camera keys write a turn for the frame and not a steady deflection, so the expected value scales
// with the frame's length. Opposite keys cancel: Z and X together give -1 + 1 = 0.
TEST_F(DeviceInputTest, CameraKeysTurnAtTheRightSticksSpeedEachFrame) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        float x, y;   // deflection
    };
    const Case cases[] = {
        {{SDLK_z}, -1, 0}, {{SDLK_x}, 1, 0}, {{SDLK_y}, 0, 1}, {{SDLK_h}, 0, -1},
        {{SDLK_x, SDLK_y}, 1, 1}, {{SDLK_z, SDLK_x}, 0, 0},
    };
    // The turn of one key at full deflection in one frame of 1/60 second.
    const float perFrame = device.stickCameraSpeed * kDt;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.keys[0]));
        // Queued one at a time because send() takes an initializer list, which cannot be made from
        // a vector; the empty send() that follows applies them together.
        for (SDL_Keycode k : c.keys) device.queue(keyEvent(k, true));
        send({});
        EXPECT_NEAR(vi().axis("Mouse X"), c.x * perFrame, 1e-4f);
        EXPECT_NEAR(vi().axis("Mouse Y"), c.y * perFrame, 1e-4f);
        send({});
        EXPECT_NEAR(vi().axis("Mouse X"), c.x * perFrame, 1e-4f) << "a frame's turn, not a sum over frames";
        // Applied directly because send() has a fixed step. Twice the time must give twice the
        // turn.
        device.apply(1.0f, kWidth, kHeight, kDt * 2);
        EXPECT_NEAR(vi().axis("Mouse X"), c.x * perFrame * 2, 1e-4f) << "a longer frame turns further";
        for (SDL_Keycode k : c.keys) device.queue(keyEvent(k, false));
        send({});
        EXPECT_FLOAT_EQ(vi().axis("Mouse X"), 0.0f);
        EXPECT_FLOAT_EQ(vi().axis("Mouse Y"), 0.0f);
        EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.0f) << "camera keys do not move the hero";
    }
}

// The tutorial's measured actions read the same axes as the touch area and the sticks, so the
// keyboard alone completes them.
class DeviceInputTutorialTest : public DeviceInputTest {
protected:
    // Does not call the base SetUp, since it loads a scene of its own with the tutorial on the
    // canvas. The steps are in place before StartTUT runs.
    void SetUp() override {
        ScreenMetrics::reset();
        skytest::loadScene([this](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "Tutorial");
            auto& tut = canvas.addComponent<TUTManager>();
            manager = &tut;
            // The order sets the indices that current() reports: 0 is Look and 1 is Walk.
            for (const char* step : {"Look", "Walk"}) {
                TutElement e;
                e.UIElement = &s.createEntity(step);
                e.AutoContinue = true;
                tut.UIElements.push_back(std::move(e));
            }
        });
        // Lets the device apply once per polled engine frame, so tests here queue events and run
        // frames and do not call send().
        engine().pollInput = [this] { device.apply(1.0f, kWidth, kHeight, kDt); };
        manager->StartTUT();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed, or a
        // later engine frame would call into a dead object.
        engine().pollInput = nullptr;
        DeviceInputTest::TearDown();
        // These hooks are static and would outlive the test, so they are cleared by hand to keep
        // the tutorial from affecting later tests.
        ZazavoUIManager::tutorialActive = nullptr;
        vClimbManager::tutorialAutoContinue = nullptr;
    }
    // Holds the keys together for the given time. The releases are only queued after that, so the
    // two extra frames are needed to apply them before the caller checks anything.
    void hold(std::initializer_list<SDL_Keycode> keys, double seconds) {
        for (SDL_Keycode k : keys) device.queue(keyEvent(k, true));
        skytest::runSeconds(seconds);
        for (SDL_Keycode k : keys) device.queue(keyEvent(k, false));
        skytest::runFrames(2);
    }
    // Finds the running step by comparing addresses with the list, and gives -1 if the current
    // element is none of them.
    int current() const {
        TUTManager* tut = manager;
        for (size_t i = 0; i < tut->UIElements.size(); ++i)
            if (tut->CurrentElement() == &tut->UIElements[i]) return static_cast<int>(i);
        return -1;
    }

    TUTManager* manager = nullptr;
};

// Turning sideways for three seconds must not finish the first step; X and Y together, which move
// both camera axes, do. Only then is the walking step current, so the order of the holds matters.
TEST_F(DeviceInputTutorialTest, CameraKeysLookRoundAndOneMovementKeyWalks) {
    hold({SDLK_x}, 3);
    EXPECT_TRUE(*manager->waiting) << "a turn alone is no look round";
    EXPECT_FALSE(*manager->TouchDone);
    hold({SDLK_x, SDLK_y}, 2.2);
    EXPECT_TRUE(*manager->TouchDone);
    EXPECT_EQ(current(), 1);
    hold({SDLK_w}, 1.2);
    EXPECT_TRUE(*manager->JoyStickDone) << "W alone pushes the stick";
    EXPECT_FALSE(*manager->TUTActive) << "both steps done";
}

// The on-screen stick and the device write the same axis. The device may write while one of its
// inputs is held and once more on release; writing zero in every idle frame would wipe out the
// stick.
TEST_F(DeviceInputTest, AnIdleDeviceLeavesAxesToTheOnScreenStick) {
    vi().setAxis("Horizontal", 0.6f);   // as the on-screen stick writes it
    send({});
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.6f);

    // The held key replaces the stick's value and is not added to it: the result is -1, not 0.6 -
    // 1 = -0.4.
    send({keyEvent(SDLK_a, true)});
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), -1.0f);
    send({keyEvent(SDLK_a, false)});
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.0f) << "a release writes the rest value once";

    vi().setAxis("Horizontal", 0.3f);
    // Two idle frames, so that a rest value written a frame late would show up too.
    send({});
    send({});
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.3f) << "and then the device stays out of the way";
}

// The same press and release check for keyboard, mouse and gamepad, with no on-screen control in
// the scene to take the press.
TEST_F(DeviceInputTest, ControlBindingsFallBackToVirtualButtonsWhenNoControlIsShown) {
    // Holds ready-made events instead of key codes, so that one loop serves all three kinds of
    // device.
    struct Case {
        SDL_Event down, up;
        const char* button;
    };
    const Case cases[] = {
        {keyEvent(SDLK_SPACE, true), keyEvent(SDLK_SPACE, false), "Jump"},
        {keyEvent(SDLK_j, true), keyEvent(SDLK_j, false), "Attack"},
        {keyEvent(SDLK_k, true), keyEvent(SDLK_k, false), "HeavyAttack"},
        {keyEvent(SDLK_l, true), keyEvent(SDLK_l, false), "WebShoot"},
        {keyEvent(SDLK_q, true), keyEvent(SDLK_q, false), "Swing"},
        {keyEvent(SDLK_c, true), keyEvent(SDLK_c, false), "Climb"},
        {keyEvent(SDLK_f, true), keyEvent(SDLK_f, false), "Dash"},
        {keyEvent(SDLK_r, true), keyEvent(SDLK_r, false), "Rage"},
        {mouseButton(SDL_BUTTON_RIGHT, true), mouseButton(SDL_BUTTON_RIGHT, false), "Attack"},
        {mouseButton(SDL_BUTTON_MIDDLE, true), mouseButton(SDL_BUTTON_MIDDLE, false), "WebShoot"},
        {padButton(SDL_CONTROLLER_BUTTON_A, true), padButton(SDL_CONTROLLER_BUTTON_A, false), "Jump"},
        {padButton(SDL_CONTROLLER_BUTTON_X, true), padButton(SDL_CONTROLLER_BUTTON_X, false), "Attack"},
        {padButton(SDL_CONTROLLER_BUTTON_B, true), padButton(SDL_CONTROLLER_BUTTON_B, false), "HeavyAttack"},
        {padButton(SDL_CONTROLLER_BUTTON_Y, true), padButton(SDL_CONTROLLER_BUTTON_Y, false), "WebShoot"},
        {padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), "Swing"},
        {padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), "Climb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        send({c.down});
        EXPECT_TRUE(vi().button(c.button));
        send({c.up});
        EXPECT_FALSE(vi().button(c.button));
    }
}

// Covers two routes to an engine key: a keyboard key under its own lower-case name, and a gamepad
// button through a Key binding.
TEST_F(DeviceInputTest, KeysReachTheEngineByNameAndTheBackButtonIsEscape) {
    send({keyEvent(SDLK_e, true), keyEvent(SDLK_LSHIFT, true)});
    EXPECT_TRUE(vi().key("e")) << "the weapon switcher reads E by name";
    EXPECT_TRUE(vi().key("left shift"));
    send({keyEvent(SDLK_e, false)});
    EXPECT_FALSE(vi().key("e"));

    send({padButton(SDL_CONTROLLER_BUTTON_BACK, true)});
    EXPECT_TRUE(vi().key("escape"));
    send({padButton(SDL_CONTROLLER_BUTTON_BACK, false)});
    EXPECT_FALSE(vi().key("escape"));
}

// The press and release come first so that the repeat arrives with the key already up; a device
// that took it for a new press would leave Jump held with no release to follow.
TEST_F(DeviceInputTest, AKeyRepeatDoesNotPressAgain) {
    send({keyEvent(SDLK_SPACE, true)});
    send({keyEvent(SDLK_SPACE, false)});
    send({keyEvent(SDLK_SPACE, true, /*repeat*/ true)});
    EXPECT_FALSE(vi().button("Jump")) << "a repeat that outlives its release must not press";
}

// G gains an entry and J loses its default one, because bind replaces whatever the input had.
TEST_F(DeviceInputTest, AReboundInputDoesWhatItsNewEntrySays) {
    device.bindings().bind({"g", InputBinding::Kind::Button, "Grab", 1, ""});
    // Half a deflection shows that the entry's value is written as it stands, not just its sign.
    device.bindings().bind({"j", InputBinding::Kind::Axis, "Horizontal", 0.5f, ""});
    send({keyEvent(SDLK_g, true), keyEvent(SDLK_j, true)});
    EXPECT_TRUE(vi().button("Grab"));
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.5f);
    EXPECT_FALSE(vi().button("Attack")) << "J no longer attacks";
    // Takes effect at once: the values are checked with no apply in between.
    device.releaseAll();
    EXPECT_FALSE(vi().button("Grab"));
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.0f);
}

// Both inputs lead to the ActionButton control, whose fallback is Attack, so the hold has to be
// tracked per input and not as one flag that the first release clears.
TEST_F(DeviceInputTest, TwoInputsForOneButtonHoldItUntilBothAreReleased) {
    // J and the right mouse button both attack; letting go of one must not end the other's hold.
    send({keyEvent(SDLK_j, true), mouseButton(SDL_BUTTON_RIGHT, true)});
    ASSERT_TRUE(vi().button("Attack"));
    send({keyEvent(SDLK_j, false)});
    EXPECT_TRUE(vi().button("Attack")) << "the right button is still down";
    send({mouseButton(SDL_BUTTON_RIGHT, false)});
    EXPECT_FALSE(vi().button("Attack"));
}

TEST_F(DeviceInputTest, ReleaseAllLetsGoOfButtonsKeysAndAxes) {
    // Mixes the kinds of binding: Space falls back to a button, D drives an axis, Back presses an
    // engine key through the table, and E is a plain key.
    send({keyEvent(SDLK_SPACE, true), keyEvent(SDLK_e, true), keyEvent(SDLK_d, true),
          padButton(SDL_CONTROLLER_BUTTON_BACK, true)});
    device.releaseAll();
    EXPECT_FALSE(vi().button("Jump"));
    EXPECT_FALSE(vi().key("escape"));
    EXPECT_FLOAT_EQ(vi().axis("Horizontal"), 0.0f);
    send({keyEvent(SDLK_SPACE, false)});   // the late release of a key that was let go
    EXPECT_FALSE(vi().button("Jump"));
}

// Puts real buttons on the canvas so that Control bindings have something to press. The names
// ActionButton and Attack2 must equal those in the binding table, while Menu belongs to none of
// the bindings tested here.
class DeviceInputControlTest : public DeviceInputTest {
protected:
    void SetUp() override {
        ScreenMetrics::reset();
        skytest::loadScene([&](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            attack = &UiBuilder::button(canvas, "ActionButton", {300, 200}, {200, 80}, "Attack");
            attack2 = &UiBuilder::button(canvas, "Attack2", {300, -100}, {100, 80}, "Attack2");
            // Has its own counter, so a trigger's clicks cannot be mixed up with those on
            // ActionButton.
            attack2->onClick.bindFunction([&] { clicks2.bump(); });
            attack->onClick.bindFunction([&] { clicks.bump(); });
            // The left half: a drag from here never turns the camera.
            left = &UiBuilder::button(canvas, "Menu", {-400, 0}, {100, 100}, "Menu");
        });
    }
    // The result is in drawable pixels with y up; callers flip it before filling an SDL event,
    // whose y points down.
    Vec2 centreOf(UiButton& b) const { return b.entity().getComponent<UiRect>()->screenCentre(); }

    UiButton* attack = nullptr;
    UiButton* attack2 = nullptr;
    UiButton* left = nullptr;
    ClickCount clicks;
    ClickCount clicks2;
};

// Scales a share from 0 to 1 to SDL's 16-bit axis range, so 0.6 becomes 19660. It serves for stick
// axes as well.
SDL_Event padTrigger(SDL_GameControllerAxis axis, float amount) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(amount * 32767);
    return e;
}

TEST_F(DeviceInputControlTest, AnAnalogueTriggerClicksItsControlOncePerPull) {
    // Past half way presses; it lets go only well below, so a trigger resting near the middle
    // does not click again and again.
    const float pulls[] = {0.2f, 0.6f, 0.9f, 0.45f, 0.6f, 0.1f, 0.7f, 0.0f};
    // A click is counted on letting go. The pull to 0.6 presses, 0.9 and 0.45 keep holding, and
    // the second 0.6 is still the same press; 0.1 releases it for the first click. Then 0.7
    // presses again and 0 releases for the second.
    const int clicksAfter[] = {0, 0, 0, 0, 0, 1, 1, 2};
    for (size_t i = 0; i < std::size(pulls); ++i) {
        send({padTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pulls[i])});
        EXPECT_EQ(clicks2.clicks, clicksAfter[i]) << "after pulling to " << pulls[i];
    }
    send({padTrigger(SDL_CONTROLLER_AXIS_LEFTX, 1.0f), padTrigger(SDL_CONTROLLER_AXIS_LEFTX, 0.0f)});
    EXPECT_EQ(clicks2.clicks, 2) << "a stick is no trigger";
}

// Runs the same key twice, with the control visible and then hidden, to show that the choice
// between control and fallback depends on what is on screen at the time.
TEST_F(DeviceInputControlTest, AKeyPressesTheVisibleControlInsteadOfItsFallback) {
    send({keyEvent(SDLK_j, true)});
    EXPECT_EQ(attack->state(), SelectableState::Pressed);
    EXPECT_FALSE(vi().button("Attack")) << "the control does what the button does, no more";
    send({keyEvent(SDLK_j, false)});
    // Any state other than Pressed will do, since the button may stay selected or highlighted
    // after a click.
    EXPECT_NE(attack->state(), SelectableState::Pressed);
    EXPECT_EQ(clicks.clicks, 1) << "a key press and release is a click on the control";

    attack->entity().setActive(false);
    send({keyEvent(SDLK_j, true)});
    EXPECT_TRUE(vi().button("Attack")) << "a hidden control falls back to the virtual button";
    send({keyEvent(SDLK_j, false)});
    EXPECT_FALSE(vi().button("Attack"));
}

TEST_F(DeviceInputControlTest, TheMouseClicksAtItsPixelWhateverThePixelRatio) {
    // Window points to drawable pixels: scaled by the ratio, y flipped to point up.
    for (float ratio : {1.0f, 2.0f}) {
        SCOPED_TRACE(ratio);
        const Vec2 c = centreOf(*attack);
        // Divides because the device multiplies by the ratio: a centre at pixel 900 is sent as 450
        // when the ratio is 2.
        const int x = static_cast<int>(std::lround(c.x / ratio));
        const int y = static_cast<int>(std::lround((static_cast<float>(kHeight) - c.y) / ratio));
        // The counter runs on through both ratios, so clicks are compared with the count at the
        // start of the round.
        const int before = clicks.clicks;
        send({mouseButton(SDL_BUTTON_LEFT, true, x, y)}, ratio);
        send({mouseButton(SDL_BUTTON_LEFT, false, x, y)}, ratio);
        EXPECT_EQ(clicks.clicks, before + 1);
        // The mirrored point (y not flipped) misses.
        send({mouseButton(SDL_BUTTON_LEFT, true, x, static_cast<int>(std::lround(c.y / ratio)))}, ratio);
        send({mouseButton(SDL_BUTTON_LEFT, false, x, static_cast<int>(std::lround(c.y / ratio)))}, ratio);
        EXPECT_EQ(clicks.clicks, before + 1);
    }
}

TEST_F(DeviceInputControlTest, FingersArePointersAndTheirMouseCopiesAreIgnored) {
    const Vec2 c = centreOf(*attack);
    // Turns the pixel centre into window fractions; the subtraction from 1 flips y to point down.
    const float fx = c.x / kWidth, fy = 1.0f - c.y / kHeight;
    send({finger(SDL_FINGERDOWN, 77, fx, fy)});
    EXPECT_EQ(attack->state(), SelectableState::Pressed);
    // SDL's mouse copy of the same touch would press again and release the finger's hold.
    send({mouseButton(SDL_BUTTON_LEFT, true, static_cast<int>(c.x), static_cast<int>(kHeight - c.y), SDL_TOUCH_MOUSEID),
          mouseButton(SDL_BUTTON_LEFT, false, static_cast<int>(c.x), static_cast<int>(kHeight - c.y), SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(clicks.clicks, 0);
    // The finger's own release makes the single click, which shows that its hold survived the
    // mouse copies above.
    send({finger(SDL_FINGERUP, 77, fx, fy)});
    EXPECT_EQ(clicks.clicks, 1);

    // A finger that went up unseen (its down came before a reset) is ignored.
    send({finger(SDL_FINGERUP, 12345, fx, fy), finger(SDL_FINGERMOTION, 12345, fx, fy)});
    EXPECT_EQ(clicks.clicks, 1);
}

// Only a press that starts in the right half and on no control may turn the camera, so the
// starting point decides and the same drag is repeated from four places.
TEST_F(DeviceInputControlTest, ARightHalfDragOutsideControlsTurnsTheCamera) {
    struct Case {
        const char* what;
        Vec2 start;    // window points, y down
        bool turns;
    };
    // Both centres have y up, so the table below subtracts their y from the window height.
    const Vec2 onLeft = centreOf(*left), onAttack = centreOf(*attack);
    const Case cases[] = {
        {"empty right half", {1000, 600}, true},
        {"empty left half", {200, 600}, false},
        {"on a control in the right half", {onAttack.x, kHeight - onAttack.y}, false},
        {"on a control in the left half", {onLeft.x, kHeight - onLeft.y}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int x = static_cast<int>(c.start.x), y = static_cast<int>(c.start.y);
        send({mouseButton(SDL_BUTTON_LEFT, true, x, y)});
        // 50 px right and 20 px down the window: the camera turns right and down.
        send({mouseMotion(x + 30, y + 10), mouseMotion(x + 50, y + 20)});
        const float perPixel = device.dragSensitivity;   // at the 1280-wide reference screen
        // Motions within a frame add up: 30 and then 20 more make 50 across, and 10 and 10 make 20
        // down, which is negative because the axis points up.
        EXPECT_NEAR(vi().axis("Mouse X"), c.turns ? 50 * perPixel : 0.0f, 1e-4f);
        EXPECT_NEAR(vi().axis("Mouse Y"), c.turns ? -20 * perPixel : 0.0f, 1e-4f);
        // The button is still down here, but nothing moved, so the turn must drop to zero.
        send({});
        EXPECT_FLOAT_EQ(vi().axis("Mouse X"), 0.0f) << "the camera turns by the motion of each frame only";
        // Ends the drag so that the next case starts with no pointer held.
        send({mouseButton(SDL_BUTTON_LEFT, false, x + 50, y + 20)});
    }
}

// Camera drags are measured against a screen 1280 wide. A tenth of the width is 64, 128 or 256
// pixels, and scaling by 1280 / width turns each into 128.
TEST_F(DeviceInputControlTest, ASwipeAcrossTheSameShareOfAnyScreenTurnsTheCameraAlike) {
    for (int width : {640, 1280, 2560}) {
        SCOPED_TRACE(width);
        const int height = width * 9 / 16;
        // The UI's idea of the screen and the drawable size given to send() must agree, or the
        // pointer would be tested against controls laid out for another size.
        ScreenMetrics::setSize(width, height);
        const int x = width * 3 / 4, y = height / 10;   // right half, above every control
        send({mouseButton(SDL_BUTTON_LEFT, true, x, y)}, 1.0f, width, height);
        send({mouseMotion(x + width / 10, y)}, 1.0f, width, height);
        EXPECT_NEAR(vi().axis("Mouse X"), 128 * device.dragSensitivity, 1e-3f);
        send({mouseButton(SDL_BUTTON_LEFT, false, x + width / 10, y)}, 1.0f, width, height);
        send({}, 1.0f, width, height);
    }
}

// Lets go of pointers in two situations, a pressed button and a camera drag. Neither may finish
// when its remaining events arrive later.
TEST_F(DeviceInputControlTest, ReleaseAllCancelsHeldPointersWithoutAClick) {
    const Vec2 c = centreOf(*attack);
    const int x = static_cast<int>(c.x), y = static_cast<int>(kHeight - c.y);
    send({mouseButton(SDL_BUTTON_LEFT, true, x, y)});
    ASSERT_EQ(attack->state(), SelectableState::Pressed);
    device.releaseAll();
    EXPECT_NE(attack->state(), SelectableState::Pressed);
    // The late release over the same button must not complete the click that was cancelled.
    send({mouseButton(SDL_BUTTON_LEFT, false, x, y)});
    EXPECT_EQ(clicks.clicks, 0) << "focus lost mid-press is no click";

    // The same empty spot in the right half that starts a camera turn in the drag test, so without
    // the reset the motion below would turn it.
    send({mouseButton(SDL_BUTTON_LEFT, true, 1000, 600)});
    device.releaseAll();
    send({mouseMotion(1100, 600)});
    EXPECT_FLOAT_EQ(vi().axis("Mouse X"), 0.0f) << "the camera drag ended too";
}

// A dialog over the game: the keys and the gamepad reach it as engine keys, and while it is open
// the hero's axes and buttons get nothing.
class DeviceInputDialogTest : public DeviceInputTest {
protected:
    void SetUp() override {
        ScreenMetrics::reset();
        skytest::loadScene([&](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            dialog = &UiBuilder::fill(canvas, "Dialog");
            auto& layer = dialog->addComponent<UiLayer>();
            dialog->addComponent<UiImage>().color = Color{0, 0, 0, 0.6f};
            yes = &UiBuilder::button(*dialog, "Yes", {0, 50}, {200, 60}, "Yes");
            no = &UiBuilder::button(*dialog, "No", {0, -50}, {200, 60}, "No");
            yes->onClick.bindFunction([&] { yesClicks.bump(); });
            no->onClick.bindFunction([&] { noClicks.bump(); });
            // Set last because the No button must exist first. This is the button that Escape, and
            // so the gamepad's B, presses.
            layer.cancelButton = Ref<UiButton>(no);
        });
        engine().pollInput = [this] { device.apply(1.0f, kWidth, kHeight, kDt); };
    }
    void TearDown() override {
        // As in the tutorial fixture, the hook refers to this object and is removed before
        // anything else is torn down.
        engine().pollInput = nullptr;
        DeviceInputTest::TearDown();
    }
    // One engine frame with these events in its input phase.
    void frame(std::initializer_list<SDL_Event> events) {
        // Only queued here; the engine frame that follows applies them through pollInput, so the
        // device and the UI run in the engine's own order.
        for (const SDL_Event& e : events) device.queue(e);
        skytest::runFrames(1);
    }
    // Press and release take a frame each, so the dialog sees the key go down before it comes up.
    void tapPad(SDL_GameControllerButton b) {
        frame({padButton(b, true)});
        frame({padButton(b, false)});
    }

    Entity* dialog = nullptr;
    UiButton* yes = nullptr;
    UiButton* no = nullptr;
    ClickCount yesClicks, noClicks;
};

// With nothing selected A presses Yes; Down moves to No and Up moves back, and B presses No
// wherever the focus is. The dialog gets these as engine keys, through the second entry that each
// of these gamepad buttons has in the table.
TEST_F(DeviceInputDialogTest, TheGamepadMovesAndPressesTheFocusAndBGoesBack) {
    struct Case {
        std::vector<SDL_GameControllerButton> buttons;
        int yes, no;
    };
    const Case cases[] = {
        {{SDL_CONTROLLER_BUTTON_A}, 1, 0},
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}, 0, 1},
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A}, 1, 0},
        {{SDL_CONTROLLER_BUTTON_B}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        yesClicks = noClicks = ClickCount{};
        // Clears the focus left by the previous case; otherwise a case that ended on No would
        // change where the next one starts.
        UiInput::current()->setSelected(nullptr);
        for (auto b : c.buttons) tapPad(b);
        EXPECT_EQ(yesClicks.clicks, c.yes);
        EXPECT_EQ(noClicks.clicks, c.no);
    }
    EXPECT_FALSE(vi().button("Jump")) << "A pressed the dialog's button, not the hero's jump";
    EXPECT_FALSE(vi().button("HeavyAttack"));
}

// W and J stay down from the first frame to the last, so the test also shows that the dialog mutes
// held inputs without forgetting them.
TEST_F(DeviceInputDialogTest, WhileADialogIsOpenTheHeroGetsNoAxesButtonsOrCamera) {
    frame({keyEvent(SDLK_w, true), keyEvent(SDLK_j, true)});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), 0.0f);
    EXPECT_FALSE(vi().button("Attack"));
    // This drag starts in the right half, where it would turn the camera if no dialog were open.
    frame({mouseButton(SDL_BUTTON_LEFT, true, 1100, 200), mouseMotion(1200, 200)});
    frame({mouseButton(SDL_BUTTON_LEFT, false, 1200, 200)});
    EXPECT_FLOAT_EQ(vi().axis("Mouse X"), 0.0f) << "no camera drag over an open dialog";
    frame({keyEvent(SDLK_SPACE, true)});
    frame({keyEvent(SDLK_SPACE, false)});
    EXPECT_EQ(yesClicks.clicks, 1) << "Space pressed the focused button";

    // No new key event follows, so the axis can only come from W, still remembered as held.
    dialog->setActive(false);
    frame({});
    EXPECT_FLOAT_EQ(vi().axis("Vertical"), 1.0f) << "the held key moves the hero once the dialog is gone";
    frame({keyEvent(SDLK_w, false), keyEvent(SDLK_j, false)});
}

} // namespace
} // namespace sky::app
