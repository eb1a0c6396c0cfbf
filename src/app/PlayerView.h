#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky::app {

// One thing in the camera's view, as a player sees it on the screen.
struct SeenObject {
    std::string name;   // the object's own name ("Brawler1", "CheckPoint2")
    std::string kind;   // "enemy" or "checkpoint"
    Vec3 world{0};      // its position in the world (feet for characters)
    Vec2 screen{0};     // where it is on the screen, pixels from the bottom-left corner
    float distance = 0; // metres from the hero
    bool down = false;  // an enemy lying knocked out or dead
};

// A control drawn on the screen.
struct SeenButton {
    std::string name;        // object name ("Jump", "StartButton")
    std::string path;        // full path, for `click`/`down`/`up`
    bool pressable = false;  // a pointer at its centre reaches it (nothing covers it)
};

struct SeenText {
    std::string path;
    std::string text;
};

// The objective arrow at the top of the screen, when it is shown.
struct SeenArrow {
    // Screen angle of the arrow in degrees: 0 points up the screen (straight ahead of the camera),
    // positive turns counter-clockwise (the objective lies to the left).
    float angle = 0;
    std::string distanceText; // the read-out ("23 m"), empty when hidden
};

// What a player could see in one frame: the objects in the camera's view, the hero, the HUD. It is
// a snapshot, read-only: nothing in it reaches back into the game.
struct PlayerView {
    int64_t frame = 0;
    std::string scene;
    bool frozen = false; // the game stands still (a dialog, the pause, the revive offer)

    bool heroShown = false;
    Vec3 heroPosition{0};
    Vec3 heroFacing{0, 0, 1}; // horizontal, length 1
    float heroHealth = 0;     // 0..1, as the health bar shows it
    Vec3 cameraPosition{0};
    Vec3 cameraForward{0, 0, 1};

    std::vector<SeenObject> objects; // nearest first
    std::vector<SeenButton> buttons; // in drawing order
    std::vector<SeenText> texts;     // non-empty texts drawn
    std::vector<std::string> drawn;  // names of every HUD graphic drawn (images such as "InnerRage")
    std::vector<std::string> dialogs; // open dialogs, menus and cards, bottom first ("ObjectiveDLG")
    std::optional<SeenArrow> arrow;
    // The web aim's crosshair at the screen centre, when shown, in its colour: red over an enemy,
    // green over a building to zip to, white over nothing.
    std::optional<Color> crosshair;

    // Lookups by object name (the first of that name).
    const SeenButton* button(const std::string& name) const;
    bool pressable(const std::string& name) const;
    bool dialogOpen(const std::string& name) const;
    bool shows(const std::string& name) const;
    const std::string* text(const std::string& pathEnd) const;
    // The nearest standing enemy in view, if any.
    const SeenObject* nearestEnemy() const;
};

// Objects farther than this from the camera are out of sight.
inline constexpr float kSightDistance = 80.0f;

// Looks at the loaded scene as the player's screen shows it.
PlayerView lookAtScreen();

} // namespace sky::app
