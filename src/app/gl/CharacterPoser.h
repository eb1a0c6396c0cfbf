#pragma once
#include <unordered_map>
#include <vector>

#include "app/gl/ProceduralPose.h"
#include "app/gl/RenderFrame.h"
#include "platform/Ref.h"

namespace sky {
class Animator;
class Entity;
struct StateInfo;
} // namespace sky

namespace sky::app {

class MeshLibrary;

// How a figure is coloured and which material effects it carries (taken from the character's own
// mesh drawer when it has one, so rim flashes and dissolves show on the figure).
struct FigureLook {
    Color primary{0.75f, 0.12f, 0.12f, 1};
    Color secondary{0.13f, 0.2f, 0.5f, 1};
    Color head{0.75f, 0.12f, 0.12f, 1};
    Color eyes{0.95f, 0.97f, 1.0f, 1};
    Color hair{0, 0, 0, 0};   // none when transparent
    // Stripes down the outside of the arms and legs, and a mark on the chest (none when transparent).
    Color panel{0, 0, 0, 0};
    Color emblem{0, 0, 0, 0};
    // Hands and shoes; when transparent the hands wear the second colour (gloves), the feet the first.
    Color hands{0, 0, 0, 0};
    Color shoes{0, 0, 0, 0};
    // A glow of the character's own: its eyes shine in it (the silhouette's rim is set by the collector).
    Color glow{0, 0, 0, 0};
    // Walks and stands with both arms reaching ahead (the undead).
    bool armsAhead = false;
    Vec4 rim{0};
    float slice = 0;
    int textureLayer = 0;
    Blend blend = Blend::Opaque;
};

// Builds characters from primitives and poses them by their animator's current state (walk, run,
// jump, punch, kick, hit, death, climb, swing, aim and more), blending between poses so changes
// read smoothly. Hand goals and the look-at of the animator's IK pass are honoured. Remembers each
// character between frames (gait phase, speed, last pose) and forgets those no longer drawn.
class CharacterPoser {
public:
    struct Figure {
        Vec3 feet{0};     // world position under the pelvis, for the shadow
        float scale = 1;
        Action action = Action::Idle;
        // Where the drawn hands are (world), for what a hand holds: the web leaves from them.
        Vec3 leftHand{0}, rightHand{0};
    };

    // Appends the figure's parts, coarser far from the camera. `dt` is the frame's real delta;
    // `clock` a running time in seconds.
    Figure pose(const Entity& character, const Animator& animator, const FigureLook& look, float dt, double clock,
                const Vec3& camera, MeshLibrary& meshes, std::vector<MeshDraw>& out);
    // Drops characters that were not posed since the last call.
    void endFrame();

    // Metres per second above which a character in an unnamed state walks, and runs.
    static constexpr float kWalkSpeed = 0.4f;
    static constexpr float kRunSpeed = 3.5f;

private:
    struct Memory {
        Ref<const Entity> entity;
        Vec3 lastPosition{0};
        float speed = 0;
        float phase = 0;
        Pose pose;
        bool seen = false;
        bool fresh = true;
    };

    Memory& remember(const Entity& character, const Vec3& position);
    // Moves the remembered pose toward what the state asks for; returns the action drawn.
    Action follow(Memory& m, const StateInfo& state, const Vec3& position, float dt, float scale, double clock);

    std::unordered_map<const Entity*, Memory> memory_;
};

} // namespace sky::app
