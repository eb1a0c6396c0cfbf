/*
 * Binds scripted UI commands to the current UiInput and the advert service, and a level number to
 * GameConstants::LEVELNO. programHooks() bundles the level setter with the lambdas built by
 * scriptUiActions(). Commands that name an element go through withElement, which looks up the
 * scene, the input and the entity again on every call, so no lambda keeps a pointer from one
 * command to the next. Each UI action answers with a string that is empty on success and holds the
 * reason on failure.
 */
#include "app/ProgramHooks.h"

#include "platform/Engine.h"
#include "platform/Quoted.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "state/GameConstants.h"

namespace sky::app {

namespace {

std::string resultText(const UiActionResult& r) { return r.ok ? std::string() : r.reason; }

// Finds a UI element by name or path and hands it to `act`; reports what is missing.
template <class Act>
std::string withElement(const std::string& path, Act act) {
    Scene* scene = engine().scene();
    UiInput* ui = UiInput::current();
    if (!scene || !ui) return "no user interface in this scene";
    Entity* e = scene->findAny(path);
    if (!e) return "no UI object named " + sky::quoted(path) + " in scene " + sky::quoted(scene->name());
    return resultText(act(*ui, *e));
}

// None has no case of its own and comes out as Up, the same choice directionWord() makes when
// recording.
ScreenDirection toScreen(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Down: return ScreenDirection::Down;
        case SwipeDirection::Left: return ScreenDirection::Left;
        case SwipeDirection::Right: return ScreenDirection::Right;
        default: return ScreenDirection::Up;
    }
}

LocalAdService* adCard() { return LocalAdService::installed(); }

} // namespace

ScriptUiActions scriptUiActions() {
    ScriptUiActions ui;
    ui.click = [](const std::string& p) { return withElement(p, [](UiInput& in, Entity& e) { return in.click(e); }); };
    ui.down = [](const std::string& p) { return withElement(p, [](UiInput& in, Entity& e) { return in.press(e); }); };
    ui.up = [](const std::string& p) { return withElement(p, [](UiInput& in, Entity& e) { return in.release(e); }); };
    ui.drag = [](const std::string& from, const std::string& to) {
        return withElement(from, [&](UiInput& in, Entity& source) {
            // The scene is known to exist here, since withElement checked it before calling. The
            // target gets its own lookup and message, so a failed drag tells which end is missing.
            Entity* target = engine().scene()->findAny(to);
            if (!target) return UiActionResult::failure("no UI object named " + sky::quoted(to));
            return in.dragOnto(source, *target);
        });
    };
    ui.swipe = [](SwipeDirection d, const std::string& area) -> std::string {
        // A swipe without an area bypasses withElement, so the input is checked here as well.
        UiInput* in = UiInput::current();
        if (!in) return "no user interface in this scene";
        if (area.empty()) return resultText(in->swipe(toScreen(d)));
        return withElement(area, [&](UiInput& input, Entity& e) { return input.swipe(toScreen(d), &e); });
    };
    ui.watchAd = [] { return adCard() ? resultText(adCard()->watchCurrentAdToEnd()) : "no advert service"; };
    ui.closeAd = [] { return adCard() ? resultText(adCard()->closeCurrentAd()) : "no advert service"; };
    return ui;
}

HeadlessHooks programHooks() {
    HeadlessHooks hooks;
    hooks.ui = scriptUiActions();
    hooks.setLevel = [](int n) { GameConstants::LEVELNO = n; };
    return hooks;
}

} // namespace sky::app
