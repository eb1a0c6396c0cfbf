#include "app/gl/CharacterPoser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/MeshLibrary.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

namespace sky::app {

namespace {

// Figure proportions at scale 1 (a 1.8 m character), in metres.
constexpr float kPelvisHeight = 0.95f;
constexpr float kHipSpread = 0.1f;
constexpr float kThigh = 0.43f, kShin = 0.41f;
constexpr float kUpperArm = 0.29f, kForearm = 0.26f;
constexpr float kShoulderSpread = 0.2f, kShoulderHeight = 0.47f;
constexpr float kHeadBoneHeight = 1.67f;   // where the default rig puts the head bone
constexpr float kGloveSize = 0.13f, kGloveReach = 0.03f;   // the forearm is 0.1 across
// A limb's panel: its width and how far its axis lies off the limb's, as shares of the limb's width.
constexpr float kPanelWidth = 0.6f, kPanelShift = 0.32f;
// The emblem gives a little light of its own, so it reads white on the shaded side too.
constexpr float kEmblemGlow = 0.35f;

Mat4 rotX(float a) { return glm::rotate(Mat4(1), a, Vec3(1, 0, 0)); }
Mat4 rotY(float a) { return glm::rotate(Mat4(1), a, Vec3(0, 1, 0)); }
Mat4 rotZ(float a) { return glm::rotate(Mat4(1), a, Vec3(0, 0, 1)); }
Vec3 point(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1)); }
Vec3 direction(const Mat4& m, const Vec3& d) { return math::normalized(Vec3(m * Vec4(d, 0))); }

// A limb's direction in its frame from pitch and roll (see Pose).
Vec3 limbDirection(const Pose::Limb& l, float side) {
    const float cr = std::cos(l.roll);
    return math::normalized(Vec3{side * std::sin(l.roll), -cr * std::cos(l.pitch), cr * std::sin(l.pitch)});
}

// The second segment of a limb bent by `angle` toward `toward` (forward for elbows, back for knees).
Vec3 bent(const Vec3& first, float angle, const Vec3& toward, const Vec3& fallback) {
    Vec3 b = toward - first * glm::dot(toward, first);
    b = glm::length(b) < 1e-3f ? fallback : glm::normalize(b);
    return math::normalized(first * std::cos(angle) + b * std::sin(angle));
}

// Two-bone reach: the middle joint for a chain from `root` to `target`, bending toward `pole`.
Vec3 solveMiddle(const Vec3& root, const Vec3& target, float a, float b, const Vec3& pole) {
    const Vec3 d = target - root;
    const float dist = std::clamp(glm::length(d), 1e-4f, a + b - 1e-4f);
    const Vec3 dir = glm::length(d) > 1e-6f ? d / glm::length(d) : Vec3(0, -1, 0);
    const float x = (a * a - b * b + dist * dist) / (2 * dist);
    const float h = std::sqrt(std::max(a * a - x * x, 0.0f));
    Vec3 perp = pole - dir * glm::dot(pole, dir);
    perp = glm::length(perp) < 1e-4f ? Vec3(0, -1, 0) : glm::normalize(perp);
    return root + dir * x + perp * h;
}

class FigureBuilder {
public:
    FigureBuilder(const FigureLook& look, MeshLibrary& meshes, std::vector<MeshDraw>& out, float scale, MeshLibrary::Detail detail)
        : look_(look), meshes_(meshes), out_(out), scale_(scale), detail_(detail) {}

    // The whole figure: `body` is the pelvis's frame, `upper` the chest's.
    void draw(const Pose& p, const Animator& a, const Mat4& body, const Mat4& upper, const Vec3& neckBase) {
        const Mat4 head = upper * glm::translate(Mat4(1), Vec3(0, 0.6f, 0)) * rotY(p.headYaw) * rotX(p.headPitch);
        trunk(body, upper, head, neckBase);
        for (int side = -1; side <= 1; side += 2) {
            arm(side > 0 ? p.rightArm : p.leftArm, side, upper, a.ikGoal(side > 0 ? IkGoal::RightHand : IkGoal::LeftHand));
            leg(side > 0 ? p.rightLeg : p.leftLeg, side, body);
        }
    }

    Vec3 leftWrist{0}, rightWrist{0};

private:
    int sphere() const { return detail_ == MeshLibrary::Detail::Lowest ? MeshLibrary::LowestSphere : MeshLibrary::LowSphere; }

    void trunk(const Mat4& body, const Mat4& upper, const Mat4& head, const Vec3& neckBase) {
        segment(point(body, {0, 0.02f, 0}), point(upper, {0, 0.42f, 0}), 0.34f, look_.primary);
        solid(sphere(), body, {0, 0, 0}, {0.34f, 0.22f, 0.24f}, look_.secondary);
        segment(neckBase, point(head, {0, 0.08f, 0}), 0.1f, look_.head);
        solid(sphere(), head, {0, 0.14f, 0}, {0.24f, 0.28f, 0.25f}, look_.head);
        if (look_.hair.a > 0) solid(sphere(), head, {0, 0.2f, -0.02f}, {0.255f, 0.2f, 0.26f}, look_.hair);
        // Eyes show where the character faces; far away they would be less than a pixel.
        if (detail_ != MeshLibrary::Detail::Lowest)
            for (float x : {-0.05f, 0.05f})
                solid(MeshLibrary::LowestSphere, head, {x, 0.16f, 0.105f}, {0.075f, 0.05f, 0.04f},
                      look_.glow.a > 0 ? look_.glow : look_.eyes, look_.glow.a > 0 ? 1.5f : 0.0f);
        // A diamond standing out of the chest, its faces clear of the torso's surface.
        if (look_.emblem.a > 0)
            solid(MeshLibrary::Box, upper * glm::translate(Mat4(1), Vec3(0, 0.3f, 0.16f)) * rotZ(0.785398f),
                  {0, 0, 0}, {0.1f, 0.1f, 0.06f}, look_.emblem, kEmblemGlow);
    }

    void arm(const Pose::Limb& limb, int side, const Mat4& upper, const IkTarget& goal) {
        const auto s = static_cast<float>(side);
        const Vec3 shoulder = point(upper, {s * kShoulderSpread, kShoulderHeight, 0});
        const Vec3 d1 = direction(upper, limbDirection(limb, s));
        Vec3 elbow = shoulder + d1 * kUpperArm * scale_;
        Vec3 wrist = elbow + bent(d1, limb.bend, direction(upper, {0, 0, 1}), direction(upper, {0, 1, 0})) * kForearm * scale_;
        if (goal.positionWeight > 0) {
            const Vec3 reach = math::lerp(wrist, goal.position, goal.positionWeight);
            const Vec3 pole = direction(upper, {s * 0.5f, -0.6f, -1.0f});
            elbow = solveMiddle(shoulder, reach, kUpperArm * scale_, kForearm * scale_, pole);
            wrist = elbow + math::normalized(reach - elbow) * kForearm * scale_;
        }
        segment(shoulder, elbow, 0.12f, look_.primary);
        segment(elbow, wrist, 0.1f, look_.primary);
        const Vec3 outside = direction(upper, {s, 0, 0});
        panel(shoulder, elbow, 0.12f, outside);
        panel(elbow, wrist, 0.1f, outside);
        // The glove is larger than the forearm and sits a little past the wrist, so the forearm's
        // round end stays inside it instead of sharing its surface.
        const Vec3 hand = wrist + math::normalized(wrist - elbow) * (kGloveReach * scale_);
        (side > 0 ? rightWrist : leftWrist) = hand;
        solid(sphere(), glm::translate(Mat4(1), hand) * Mat4(glm::mat3(upper)), {0, 0, 0}, Vec3(kGloveSize),
              look_.hands.a > 0 ? look_.hands : look_.secondary);
    }

    void leg(const Pose::Limb& limb, int side, const Mat4& body) {
        const auto s = static_cast<float>(side);
        const Vec3 hip = point(body, {s * kHipSpread, -0.05f, 0});
        const Vec3 thigh = direction(body, limbDirection(limb, s));
        const Vec3 knee = hip + thigh * kThigh * scale_;
        const Vec3 ankle = knee + bent(thigh, limb.bend, -direction(body, {0, 0, 1}), direction(body, {0, -1, 0})) * kShin * scale_;
        segment(hip, knee, 0.16f, look_.secondary);
        segment(knee, ankle, 0.12f, look_.secondary);
        const Vec3 outside = direction(body, {s, 0, 0});
        panel(hip, knee, 0.16f, outside);
        panel(knee, ankle, 0.12f, outside);
        solid(MeshLibrary::Box, glm::translate(Mat4(1), ankle) * Mat4(glm::mat3(body)), {0, -0.02f, 0.05f}, {0.11f, 0.08f, 0.25f},
              look_.shoes.a > 0 ? look_.shoes : look_.primary);
    }

    // A stripe along the outer side of the limb segment a-b: a thinner capsule set outward, so it
    // stands out of the limb's surface (never lies on it) and stops short of the joints.
    void panel(const Vec3& a, const Vec3& b, float width, const Vec3& side) {
        if (look_.panel.a <= 0 || detail_ == MeshLibrary::Detail::Lowest) return;
        const Vec3 along = b - a;
        const float len = glm::length(along);
        if (len < 1e-4f) return;
        const Vec3 dir = along / len;
        Vec3 out = side - dir * glm::dot(side, dir);
        out = glm::length(out) < 1e-3f ? side : glm::normalize(out);
        const Vec3 shift = out * (width * kPanelShift * scale_);
        const Vec3 inset = dir * (len * 0.18f);
        segment(a + inset + shift, b - inset + shift, width * kPanelWidth, look_.panel);
    }

    // A capsule from a to b, `width` across (world units at scale 1).
    void segment(const Vec3& a, const Vec3& b, float width, const Color& c) {
        const float w = width * scale_;
        const Vec3 axis = b - a;
        const float len = glm::length(axis);
        const Vec3 up = len > 1e-5f ? axis / len : Vec3(0, 1, 0);
        const Quat q = math::fromToRotation(Vec3(0, 1, 0), up);
        const float height = len + w;
        const Mat4 m = glm::translate(Mat4(1), (a + b) * 0.5f) * glm::mat4_cast(q) * glm::scale(Mat4(1), Vec3(w, height, w));
        add(meshes_.capsule(w, height, detail_), m, c);
    }
    // A mesh of `size` (at scale 1) centred at `centre` in `frame`, turned with it.
    void solid(int mesh, const Mat4& frame, const Vec3& centre, const Vec3& size, const Color& c, float glow = 0) {
        const float frameScale = std::max(glm::length(Vec3(frame[0])), 1e-6f);
        const Mat4 m = glm::translate(Mat4(1), point(frame, centre)) * Mat4(glm::mat3(frame)) * glm::scale(Mat4(1), size * scale_ / frameScale);
        add(mesh, m, c, glow);
    }
    void add(int mesh, const Mat4& model, const Color& c, float glow = 0) {
        MeshDraw d;
        d.mesh = mesh;
        d.blend = look_.blend;
        d.cutout = look_.slice > 0;
        d.castsShadow = false;
        d.instance.model = model;
        d.instance.color = {c.r, c.g, c.b, c.a};
        d.instance.rim = look_.rim;
        d.instance.params = {look_.slice, static_cast<float>(look_.textureLayer), glow, 0};
        out_.push_back(d);
    }

    const FigureLook& look_;
    MeshLibrary& meshes_;
    std::vector<MeshDraw>& out_;
    float scale_;
    MeshLibrary::Detail detail_;
};

float figureScale(const Entity& character) {
    const Transform& root = character.transform();
    if (Transform* head = findHumanBone(root, HumanBone::Head)) {
        const float h = glm::dot(head->position() - root.position(), root.up());
        if (h > 0.05f) return std::clamp(h / kHeadBoneHeight, 0.2f, 10.0f);
    }
    return std::clamp(std::abs(root.lossyScale().y), 0.2f, 10.0f);
}

// Turns the head toward the animator's look-at point, as far as a neck allows.
void applyLookAt(Pose& p, const Animator& a, const Mat4& upperBody, const Vec3& headPos) {
    const float w = math::clamp01(a.lookAtWeight());
    if (w <= 0) return;
    const Vec3 local = Vec3(glm::inverse(upperBody) * Vec4(a.lookAtPosition() - headPos, 0));
    const float flat = std::hypot(local.x, local.z);
    if (flat < 1e-4f && std::abs(local.y) < 1e-4f) return;
    p.headYaw += w * std::clamp(std::atan2(local.x, local.z), -1.2f, 1.2f);
    p.headPitch += w * std::clamp(std::atan2(-local.y, flat), -0.8f, 0.8f);
}

} // namespace

CharacterPoser::Memory& CharacterPoser::remember(const Entity& character, const Vec3& position) {
    Memory& m = memory_[&character];
    // A new character, or another one now living where a destroyed one did.
    if (m.fresh || m.entity.get() != &character) {
        m = Memory{};
        m.entity = Ref<const Entity>(&character);
        m.lastPosition = position;
        m.fresh = false;
    }
    m.seen = true;
    return m;
}

Action CharacterPoser::follow(Memory& m, const StateInfo& state, const Vec3& position, float dt, float scale, double clock) {
    // Ground speed drives the gait, so feet keep pace with however the character is moved.
    const float moved = glm::length(math::flat(position - m.lastPosition));
    m.lastPosition = position;
    if (dt > 1e-5f) m.speed += (std::min(moved / dt, 30.0f) - m.speed) * std::min(1.0f, dt * 8.0f);
    Action action = pose::classify(state.name());
    if (action == Action::Idle && m.speed > kWalkSpeed) action = m.speed > kRunSpeed ? Action::Run : Action::Walk;
    constexpr float kTurn = 2 * 3.14159265f;
    const float stride = (action == Action::Run ? 2.2f : 1.4f) * scale;
    m.phase += moved / stride * kTurn;
    const float statePhase = state.normalizedTime * kTurn;
    const bool locomotion = action == Action::Walk || action == Action::Run;
    // Walking on the spot still steps, from the state's own time; climbing has no ground to cover.
    const float phase = locomotion && m.speed < 0.1f ? statePhase : action == Action::Climb ? statePhase * 2 : m.phase;
    const float nt = state.loop ? state.normalizedTime - std::floor(state.normalizedTime) : std::clamp(state.normalizedTime, 0.0f, 1.0f);
    const Pose target = pose::of(action, nt, phase, static_cast<float>(clock), pose::sideOf(state.name()));
    // Quick enough to follow a punch, slow enough to hide the switch between poses.
    const float rate = dt > 0 ? 1.0f - std::exp(-dt * 18.0f) : 1.0f;
    m.pose = Pose::blend(m.pose, target, rate);
    return action;
}

CharacterPoser::Figure CharacterPoser::pose(const Entity& character, const Animator& animator, const FigureLook& look,
                                            float dt, double clock, const Vec3& camera, MeshLibrary& meshes,
                                            std::vector<MeshDraw>& out) {
    const Transform& t = character.transform();
    const Vec3 position = t.position();
    const float scale = figureScale(character);
    Memory& m = remember(character, position);
    const Action action = follow(m, animator.currentState(), position, dt, scale, clock);
    Pose p = m.pose;
    if (look.armsAhead && (action == Action::Idle || action == Action::Walk || action == Action::Run))
        for (Pose::Limb* arm : {&p.leftArm, &p.rightArm}) *arm = {1.35f, 0.12f, 0.15f};

    const Mat4 world = glm::translate(Mat4(1), position) * glm::mat4_cast(t.rotation()) * glm::scale(Mat4(1), Vec3(scale));
    const Mat4 body = world * glm::translate(Mat4(1), Vec3(0, kPelvisHeight - p.rootDrop, 0)) * rotY(p.rootYaw) * rotX(p.rootPitch) * rotZ(p.rootRoll);
    const Mat4 upper = body * rotY(p.spineYaw) * rotX(p.spinePitch);
    const Vec3 neckBase = point(upper, {0, 0.56f, 0});
    applyLookAt(p, animator, upper, neckBase);
    // Beyond this a character is a few dozen pixels tall and its limbs need no roundness.
    const bool far = glm::distance(camera, position) > 14.0f * scale;
    FigureBuilder figure(look, meshes, out, scale, far ? MeshLibrary::Detail::Lowest : MeshLibrary::Detail::Low);
    figure.draw(p, animator, body, upper, neckBase);
    return {position, scale, action, figure.leftWrist, figure.rightWrist};
}

void CharacterPoser::endFrame() {
    for (auto it = memory_.begin(); it != memory_.end();) {
        if (!it->second.seen || !it->second.entity) it = memory_.erase(it);
        else {
            it->second.seen = false;
            ++it;
        }
    }
}

} // namespace sky::app
