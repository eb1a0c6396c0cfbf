#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/Script.h"
#include "app/gl/InputBindings.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
}

namespace sky::app {

// Turns SDL events into the game's input: the mouse and touches become UI pointers (a click is a
// touch), keys, mouse buttons and gamepad buttons act through the binding table, the gamepad's
// sticks drive the movement and camera axes, and a drag on the right half of the screen that
// starts outside every control turns the camera. Events are queued as they arrive and applied in
// the engine's input phase, so presses land in the frame they belong to.
class DeviceInput {
public:
    DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;
    ~DeviceInput();

    InputBindings& bindings() { return bindings_; }

    void queue(const SDL_Event& e);
    // `pixelRatio` converts window points to drawable pixels; `width` and `height` are the drawable's.
    void apply(float pixelRatio, int width, int height, float dt);
    // Lets go of everything held (focus lost, scene changed).
    void releaseAll();

    // Camera units per pixel of a right-half drag, per frame; the on-screen camera area uses 0.1
    // per canvas unit.
    float dragSensitivity = 0.1f;
    // Camera units per second at full right-stick deflection (and for a held camera key).
    float stickCameraSpeed = 240.0f;

    // Told of each input as the game gets it, as the script command that gives the same (the
    // recorder's feed): engine keys, virtual buttons, the movement axes' values, camera turns as
    // `look`, and presses, releases, clicks, drags and swipes of on-screen controls by path.
    std::function<void(const ScriptCommand&)> onInput;

private:
    struct Held {
        const InputBinding* binding = nullptr;
        Ref<Entity> control;   // the on-screen control pressed, if any
        bool pressedButton = false;
    };
    struct Drag {
        Vec2 last{0};
        Vec2 accumulated{0};
    };
    // What a pointer pressed, as far as a recording cares: the stick needs nothing (its axes are
    // read back), the camera area turns the camera, buttons are pressed and released, clickable
    // controls clicked, dragged ones dropped or swiped.
    struct Gesture {
        enum class Mode { None, Camera, Button, Click, Drag };
        Mode mode = Mode::None;
        Ref<Entity> target;
        Ref<Entity> button; // a virtual button on the camera area (the aim pad)
        Vec2 start{0};
        bool inDraggable = false; // a click inside a scroll list: a drag takes it over
    };

    void handle(const SDL_Event& e, float ratio, int width, int height);
    void holdButton(const std::string& name);
    void letGoButton(const std::string& name);
    bool holdControl(Entity& control);
    void letGoControl(Entity& control);
    void inputDown(const std::string& input);
    void inputUp(const std::string& input);
    void triggerMoved(Uint8 axis, Sint16 raw);
    void pointerDown(int id, Vec2 pixel, int width);
    void pointerMove(int id, Vec2 pixel);
    void pointerUp(int id, Vec2 pixel);
    void writeAxes(float dt, int width);
    void writeAxis(const std::string& name, float value);
    float axisStep(const InputBinding& b, float dt) const;
    void openController(int index);
    void report(ScriptCommand c) const;
    void beginGesture(int id, Vec2 pixel);
    void endGesture(int id, Vec2 pixel);
    void reportAxes();
    void stillCameraFingers();
    Vec2 pixelOf(int x, int y, float ratio, int height) const;

    InputBindings bindings_;
    std::vector<SDL_Event> pending_;
    std::map<std::string, std::vector<Held>> held_;
    // Two inputs bound to one button or control hold it until both are released.
    std::map<std::string, int> buttonHolds_;
    std::map<const Entity*, int> controlHolds_;
    std::map<int, Drag> drags_;             // camera drags by pointer id
    std::map<int, Gesture> gestures_;       // mouse and touch presses by pointer id
    std::map<std::string, float> reported_; // movement axes as last reported
    bool wroteCamera_ = false;              // this frame's device input turned the camera
    std::map<std::string, float> written_;  // axes this device set last frame
    std::map<SDL_FingerID, int> fingers_;
    std::vector<SDL_GameController*> pads_;
    std::map<Uint8, bool> triggersDown_;    // analogue triggers past their press point
    int nextFinger_ = 1;
};

} // namespace sky::app
