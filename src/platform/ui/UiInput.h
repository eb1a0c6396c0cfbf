#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScreenDirection.h"
#include "platform/ui/UiActionResult.h"

namespace sky {

class Entity;
class UiButton;
class UiLayer;
class UiSelectable;

// The scene's pointer dispatcher. The app reports each pointer (mouse or touch, by id) in screen
// pixels during the input phase; events go at once to the top-most raycast target under the
// pointer and bubble to the nearest ancestor that handles them. A released pointer leaves (exit
// events), as a lifted finger does. The headless helpers synthesise the same calls at elements'
// centres, each with a pointer id of its own (1000 and up).
//
// While a layer (dialog, menu, card) is open, the top one owns the input: pointers hit nothing
// outside it, and the keys of this frame move its focus (Tab, Shift+Tab, arrows), press the focused
// control (Return, Space) or its cancel button (Escape). Buttons with shortcut keys are clicked by
// them when they can take input. Devices and scripts only press engine keys; this reads them.
class UiInput final : public SceneSystem {
public:
    // The dispatcher of the loaded scene, or null when none is loaded.
    static UiInput* current();

    void pointerDown(int id, Vec2 pixel);
    // A move of an unknown pointer makes it a hovering one (a mouse without a button down).
    void pointerMove(int id, Vec2 pixel);
    void pointerUp(int id, Vec2 pixel);
    // Ends a press without click or drop (focus lost): up and end-drag only.
    void cancelPointer(int id);

    bool pointerHeld(int id) const;
    std::optional<Vec2> pointerPosition(int id) const;
    std::vector<int> heldPointers() const;
    Entity* hovered(int id) const;
    // Whether a raycast target lies under the pixel, or a layer is open (it owns the screen).
    bool overUi(Vec2 pixel) const;

    // The currently selected object (the last pressed interactable control).
    Entity* selected() const { return selected_.get(); }
    void setSelected(Entity* e) { selected_ = Ref<Entity>(e); }

    // Keyboard and gamepad focus: the selected control while it is usable and in the top layer.
    UiSelectable* focused() const;
    // Each returns whether it did anything. With nothing focused, moving focuses the layer's first.
    bool moveFocus(ScreenDirection direction);
    bool focusNext(bool backwards = false);
    // Clicks the focused button.
    bool submit();
    // Clicks the top layer's cancel button while it is usable.
    bool cancel();
    // Clicks the first button, top-most first, with this shortcut key that can take input.
    bool pressShortcut(std::string_view key);

    // Pixels a pressed pointer must travel before a drag begins.
    float dragThreshold = 10;

    // Headless helpers. They fail, without sending anything, when the element is switched off,
    // has no layout, or is not what a pointer at its centre would hit.
    UiActionResult click(Entity& element);
    UiActionResult press(Entity& element);
    UiActionResult release(Entity& element);
    UiActionResult dragOnto(Entity& from, Entity& to);
    // From the area's centre (the screen's when null) a quarter of the screen height that way.
    UiActionResult swipe(ScreenDirection direction, Entity* area = nullptr);

    void afterInput(Scene&) override;
    // Before drawing, so a dialog that opened this frame shows its focus at once.
    void afterLateUpdate(Scene&, float) override { refreshFocus(); }
    void sceneEnding(Scene&) override;

private:
    struct Pointer {
        Vec2 position{0};
        Vec2 delta{0};
        Vec2 pressPosition{0};
        bool held = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<Entity> hovered;
        Ref<Entity> pressTarget;
        Ref<Entity> downTarget;
        Ref<Entity> clickTarget;
        Ref<Entity> dragTarget;
    };
    Scene* scene() const;
    Entity* hitAt(Vec2 pixel) const;
    UiLayer* topLayer() const;
    // The focused selectable given the top layer, which takes a walk of the UI to find.
    UiSelectable* focusedIn(const UiLayer* top) const;
    // Gives the top layer its first focus when nothing in it is focused.
    void refreshFocus();
    void handleKey(const std::string& key);
    bool clickButton(UiButton& b);
    PointerEvent eventFor(int id, const Pointer& p) const;
    void updateHover(int id, Pointer& p, Entity* now);
    void maybeBeginDrag(int id, Pointer& p);
    void finishPress(int id, Pointer& p, bool cancelled);
    UiActionResult reachable(Entity& element, Vec2& centre) const;
    void glide(int id, Vec2 from, Vec2 to, int steps);
    int newPointerId() { return nextSyntheticId_++; }

    std::map<int, Pointer> pointers_;
    Ref<Entity> selected_;
    std::vector<std::pair<Ref<Entity>, int>> headlessPresses_;
    int nextSyntheticId_ = 1000;
};

} // namespace sky
