/*
 * Turns a scene's components into one RenderFrame of meshes, effect batches, lights, shadow
 * casters and debug lines. collect() clears the frame, then sets up the camera, because culling,
 * billboards and light sorting depend on its planes, axes and position. Characters come next: they
 * are posed as figures, and the drawers they replace go into skins_ and their drawn hands into
 * hands_, which the later mesh and line passes read. Meshes are offered to the dresser between its
 * begin() and finish(), and lines, particles and texts follow as camera-space-sorted batches with
 * one depth each. The debug views and the missing-camera warning come last, since the warning
 * looks at what was gathered.
 */
#include "app/gl/SceneCollector.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/FontAtlas.h"
#include "app/gl/MeshLibrary.h"
#include "app/gl/TextLayout.h"
#include "app/gl/TextureLibrary.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/LightSource.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/TextMesh3D.h"

namespace sky::app {

namespace {

// The first four properties are read by materialInstance for any material; the ones below them are
// read only by lookOf, for a character's body.
constexpr std::string_view kRimColor = "_RimColor";
constexpr std::string_view kRimPower = "_RimPower";
constexpr std::string_view kSliceAmount = "_SliceAmount";
constexpr std::string_view kEmission = "_Emission";
// A character's suit: trousers, gloves and pelvis; stripes on the limbs; the chest's mark.
constexpr std::string_view kSecondColor = "_SecondColor";
constexpr std::string_view kPanelColor = "_PanelColor";
constexpr std::string_view kEmblemColor = "_EmblemColor";
// Skin (head and hands), shoes, hair (transparent: none) and a glow of the character's own.
constexpr std::string_view kSkinColor = "_SkinColor";
constexpr std::string_view kShoeColor = "_ShoeColor";
constexpr std::string_view kHairColor = "_HairColor";
constexpr std::string_view kGlowColor = "_GlowColor";
// 1: the figure walks and stands with its arms reaching ahead.
constexpr std::string_view kArmsAhead = "_ArmsAhead";

// A null material matches nothing, so callers need no check of their own.
bool shaderHas(const RenderMaterial* m, std::initializer_list<std::string_view> words) {
    return m && containsWord(m->shader, words);
}

Vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// Alpha is left as it is, so a darker shade is no more transparent than its source.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Bounding radius of a primitive mesh of unit size under a model matrix.
float boundingRadius(MeshKind kind, const Mat4& m) {
    // The longest of the three axis columns is the largest scale, so a stretched mesh gets a
    // sphere sized for its longest side. A box scaled (1, 2, 3) gets 0.87 * 3 = 2.61.
    const float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return (kind == MeshKind::Plane ? 7.08f : 0.87f) * s;
}

// Serves as the test for a character: an Animator without a head bone below it is not posed as a
// figure.
Transform* boneUnder(const Transform& root) { return findHumanBone(root, HumanBone::Head); }

// Whether a transform lies under one of the character's bones (props held in a hand).
bool underBone(const Transform& t, const Transform& root) {
    // The walk starts at the transform itself and stops before the root, so a root that happens to
    // bear a bone's name does not count.
    for (const Transform* p = &t; p && p != &root; p = p->parent()) {
        const std::string& n = p->entity().name;
        for (size_t i = 0; i < kHumanBoneCount; ++i)
            if (n == humanBoneName(static_cast<HumanBone>(i))) return true;
    }
    return false;
}

// Whether a mesh stays where it is: nothing that animates or falls carries it. Only such meshes
// throw the sun's shadow, so the shadow map is drawn again only when the level itself changes.
bool still(const Entity& e) {
    // The entity and all its ancestors are checked, since a moving parent carries its children
    // along. A kinematic body does not rule a mesh out.
    for (const Transform* t = &e.transform(); t; t = t->parent()) {
        const Entity& owner = t->entity();
        if (owner.getComponent<Animator>()) return false;
        if (const RigidBody* body = owner.getComponent<RigidBody>(); body && !body->isKinematic()) return false;
    }
    return true;
}

// A box of the level: it has a solid collider, and no character carries it.
bool solidBox(const Entity& e) {
    // A trigger or a disabled collider blocks nothing, so it does not make a solid box.
    const Collider* c = e.getComponent<Collider>();
    if (!c || c->isTrigger() || !c->enabled()) return false;
    for (const Transform* t = e.transform().parent(); t; t = t->parent())
        if (t->entity().getComponent<Animator>()) return false;
    return true;
}

// Vectors a and b must be unit length and perpendicular, or the outline becomes an ellipse.
// Vertices go out in pairs, one pair per segment, as debugLines expects separate lines: 20
// segments give 40 vertices.
void wireCircle(std::vector<DebugVertex>& out, const Vec3& c, const Vec3& a, const Vec3& b, float r, const Vec4& col) {
    constexpr int n = 20;
    for (int i = 0; i < n; ++i) {
        const float t0 = 6.2831853f * static_cast<float>(i) / n, t1 = 6.2831853f * static_cast<float>(i + 1) / n;
        out.push_back({c + (a * std::cos(t0) + b * std::sin(t0)) * r, col});
        out.push_back({c + (a * std::cos(t1) + b * std::sin(t1)) * r, col});
    }
}

} // namespace

Blend SceneCollector::blendFor(const RenderMaterial* m, float alpha) const {
    // Additive is tested first, so a shader naming both additive and alpha blends additively.
    // After that a colour alpha below 0.99 is enough: a plain shader with alpha 0.5 still gets
    // Blend::Alpha.
    if (shaderHas(m, {"additive", "add"})) return Blend::Additive;
    if (shaderHas(m, {"transparent", "fade", "alpha"}) || alpha < 0.99f) return Blend::Alpha;
    return Blend::Opaque;
}

MeshInstance SceneCollector::materialInstance(const RenderMaterial* m, Blend& blend) const {
    MeshInstance inst;
    // Without a material the mesh is drawn light grey and opaque, and the remaining instance
    // values keep their defaults.
    if (!m) {
        inst.color = {0.8f, 0.8f, 0.8f, 1};
        blend = Blend::Opaque;
        return inst;
    }
    const Color c = m->color();
    inst.color = toVec(c);
    if (m->hasColor(kRimColor)) {
        const Color rim = m->getColor(kRimColor);
        // Both the colour and its alpha must be above 0.01. The alpha then multiplies the colour
        // as a strength, while the fourth component carries the falloff power. An unlit rim is all
        // zero, which lookOf recognises by its zero power.
        const bool lit = rim.r + rim.g + rim.b > 0.01f && rim.a > 0.01f;
        const float power = m->hasFloat(kRimPower) ? std::max(m->getFloat(kRimPower), 0.1f) : 2.0f;
        inst.rim = lit ? Vec4(rim.r * rim.a, rim.g * rim.a, rim.b * rim.a, power) : Vec4(0);
    }
    const float slice = std::clamp(m->getFloat(kSliceAmount), 0.0f, 1.0f);
    const int layer = textures_.layerFor(m->mainTexture());
    const bool unlit = shaderHas(m, {"unlit"});
    // The packing is dissolve amount, texture layer, emission, unlit flag. lookOf and meshDrawers
    // read these back by position, so a change of order must be made there too.
    inst.params = {slice, static_cast<float>(layer), std::max(0.0f, m->getFloat(kEmission)), unlit ? 1.0f : 0.0f};
    const Vec2 scale = m->mainTextureScale(), offset = m->mainTextureOffset();
    inst.uv = {scale.x, scale.y, offset.x, offset.y};
    blend = blendFor(m, c.a);
    return inst;
}

// The planes face inward and are normalised, so each sum is a signed distance in world units. A
// sphere is rejected only when it lies wholly outside one plane; near a corner of the view it may
// pass although it is not seen. camera() must have filled planes_ for this frame.
bool SceneCollector::visible(const Vec3& c, float r) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

void SceneCollector::collect(Scene& scene, RenderFrame& frame, float dt, double clock, const Options& options) {
    frame.clear();
    frame.time = clock;
    drawnMeshes_ = culledMeshes_ = characters_ = 0;
    heroAction_.clear();
    // Must run before the other passes, which use the planes, the camera's axes and
    // frame.cameraPosition.
    camera(scene, frame);
    lights(scene, frame);
    // Must run before meshDrawers, which skips the drawers in skins_, and before the line drawers,
    // which look up hands_. Its ground shadows read the dresser's props before begin() is called
    // for this frame.
    findCharacters(scene, frame, dt, clock);
    // The dresser collects boxes between begin() and finish(); meshDrawers makes the offers.
    dresser_.begin(clock);
    meshDrawers(scene, frame);
    dresser_.finish(frame, [this](const Vec3& c, float r) { return visible(c, r); });
    for (auto& e : scene.entities()) {
        if (!e->activeInHierarchy()) continue;
        for (auto& c : e->components()) {
            if (c->destroyed()) continue;
            // The casts form a chain, so one component yields at most one batch. Destroyed
            // components and inactive entities have been skipped above.
            if (auto* l = dynamic_cast<LineDrawer*>(c.get()); l && l->visible()) line(*l, frame);
            else if (auto* p = dynamic_cast<ParticleEffect*>(c.get()); p && p->isActiveAndEnabled())
                particles(p->particles(), p->materialSlot.shared().get(), frame);
            else if (auto* b = dynamic_cast<BurstEmitter*>(c.get()); b && b->isActiveAndEnabled())
                particles(b->particles(), b->materialSlot.shared().get(), frame);
            else if (auto* t = dynamic_cast<TextMesh3D*>(c.get()); t && t->isActiveAndEnabled()) text(*t, frame);
        }
    }
    if (options.physicsShapes) physicsShapes(scene, frame);
    if (options.navigationMesh) navigationMesh(scene, frame);
    poser_.endFrame();
    // Has to come after the passes above, because it asks whether anything was put into the frame.
    warnWithoutCamera(scene, frame);
}

void SceneCollector::warnWithoutCamera(const Scene& scene, const RenderFrame& frame) {
    // A scene of canvases only (a menu) needs no camera; one with something in the world does.
    if (!drawnWithoutCamera_ || (frame.meshes.empty() && frame.effects.empty()) || warnedNoCamera_ == scene.name()) return;
    // Remembering the name keeps the warning from repeating each frame. It can come again for this
    // scene only after a scene of another name has warned.
    warnedNoCamera_ = scene.name();
    log::warn("scene " + scene.name() + " has no main camera; drawing its world from a default view");
}

namespace {

// Every camera draws the whole screen, so the one drawn last is what shows: the main camera, or an
// active camera of a higher depth over it (a cut-in such as the hero's rage camera).
ViewCamera* viewingCamera(Scene& scene) {
    // Starting from the main camera and replacing it only on a strictly greater depth lets it win
    // ties: with both at depth 0 the main one stays. Without a main camera the first active one is
    // the starting point, and null means there is none.
    ViewCamera* best = ViewCamera::main(scene);
    for (ViewCamera* c : scene.findObjectsOfType<ViewCamera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

} // namespace

void SceneCollector::camera(Scene& scene, RenderFrame& frame) {
    // The floor of 1 avoids dividing by zero when the screen has no height.
    const float aspect = static_cast<float>(ScreenMetrics::width()) / static_cast<float>(std::max(1, ScreenMetrics::height()));
    drawnWithoutCamera_ = false;
    if (ViewCamera* cam = viewingCamera(scene)) {
        frame.view = cam->viewMatrix();
        frame.projection = cam->projectionMatrix();
        frame.cameraPosition = cam->transform().position();
        frame.farClip = cam->farClip;
    } else {
        drawnWithoutCamera_ = true;
        // The fallback view stands 12 up and 18 back and looks at the world's origin, since the
        // direction from any point to the origin is its negated position.
        frame.cameraPosition = {0, 12, -18};
        const Quat look = math::lookRotation(-frame.cameraPosition);
        // Translation times rotation places the camera in the world; the view matrix is the
        // inverse of that.
        frame.view = glm::inverse(glm::translate(Mat4(1), frame.cameraPosition) * glm::mat4_cast(look));
        frame.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
        frame.farClip = 1000;
    }
    // The inverse view is the camera's placement in the world, so its first two columns are the
    // right and up directions. particles() spans its quads with them.
    const Mat4 inv = glm::inverse(frame.view);
    cameraRight_ = math::normalized(Vec3(inv[0]));
    cameraUp_ = math::normalized(Vec3(inv[1]));
    // Frustum planes from the combined matrix (rows summed and differenced).
    const Mat4 vp = glm::transpose(frame.projection * frame.view);
    // glm stores columns, so after the transpose above vp[i] is row i of the combined matrix.
    const Vec4 rows[4] = {vp[0], vp[1], vp[2], vp[3]};
    // A point is in view when its clip x, y and z each lie between -w and w. The sum of the w and
    // x rows is zero where x = -w, which is the left plane, and positive inside; the difference
    // gives the right one.
    const Vec4 raw[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    // Dividing the whole vector by the length of its normal makes the fourth component a distance,
    // which visible() compares with a radius. The small floor guards against a zero normal.
    for (int i = 0; i < 6; ++i) planes_[i] = raw[i] / std::max(glm::length(Vec3(raw[i])), 1e-6f);
}

void SceneCollector::lights(Scene& scene, RenderFrame& frame) {
    bool haveSun = false;
    std::vector<PointLight> points;
    for (LightSource* l : scene.findObjectsOfType<LightSource>()) {
        const Vec3 colour = Vec3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
        if (l->kind == LightKind::Directional) {
            // The first directional light found becomes the sun and later ones are ignored. With
            // none, the sun values stay as frame.clear() left them.
            if (haveSun) continue;
            haveSun = true;
            frame.sunDirection = math::normalized(l->transform().forward());
            frame.sunColor = colour;
        } else {
            points.push_back({l->transform().position(), std::max(0.1f, l->range), colour});
        }
    }
    // The lights nearest the camera matter most.
    std::sort(points.begin(), points.end(), [&](const PointLight& a, const PointLight& b) {
        return math::sqrMagnitude(a.position - frame.cameraPosition) < math::sqrMagnitude(b.position - frame.cameraPosition);
    });
    // Cut only after sorting, so the ones dropped are the farthest from the camera.
    if (points.size() > 8) points.resize(8);
    frame.pointLights = std::move(points);
}

const MeshDrawer* SceneCollector::skinOf(const Entity& character) const {
    // A drawer on the character itself wins whatever its mesh. Otherwise a capsule child is taken,
    // but not one under a bone, which would be a prop held by the character.
    if (const MeshDrawer* own = character.getComponent<MeshDrawer>()) return own;
    for (MeshDrawer* d : character.getComponentsInChildren<MeshDrawer>())
        if (d->mesh == MeshKind::Capsule && !underBone(d->transform(), character.transform())) return d;
    return nullptr;
}

// Builds the look in layers: defaults, then the material's main colour, then the named suit
// properties. A later layer overrides an earlier one, and an absent property leaves the earlier
// value standing.
FigureLook SceneCollector::lookOf(const Entity& character, const MeshDrawer* skin) const {
    FigureLook look;
    const bool hero = character.compareTag("Player");
    // The character tagged "Player" keeps the defaults of FigureLook itself.
    if (!hero) {
        look.primary = {0.3f, 0.32f, 0.36f, 1};
        look.secondary = {0.2f, 0.24f, 0.34f, 1};
        look.head = {0.86f, 0.66f, 0.52f, 1};
        look.eyes = {0.12f, 0.1f, 0.1f, 1};
        look.hair = {0.16f, 0.11f, 0.08f, 1};
        look.hands = look.head;
    }
    if (!skin) return look;
    const RenderMaterial* m = skin->sharedMaterial().get();
    // Called before the null check below because it accepts a null material; it also sets the
    // look's blend mode.
    const MeshInstance inst = materialInstance(m, look.blend);
    look.rim = inst.rim;
    look.slice = inst.params.x;
    if (m && m->hasColor(RenderMaterial::kColor)) {
        look.primary = m->color();
        // The hero keeps the suit's second colour; others wear a darker shade of theirs.
        if (hero) look.head = look.primary;
        else look.secondary = scaled(m->color(), 0.6f);
    }
    if (!m) return look;
    // The suit's other colours fade with its main one.
    auto fading = [&](Color c) { return Color{c.r, c.g, c.b, c.a * look.primary.a}; };
    // The fade multiplies by the main colour's alpha, so look.primary must be final by now. With a
    // main alpha of 0.5, a second colour of alpha 0.8 comes out at 0.4.
    if (m->hasColor(kSecondColor)) look.secondary = fading(m->getColor(kSecondColor));
    if (m->hasColor(kPanelColor)) look.panel = fading(m->getColor(kPanelColor));
    if (m->hasColor(kEmblemColor)) look.emblem = fading(m->getColor(kEmblemColor));
    if (m->hasColor(kSkinColor)) look.head = look.hands = fading(m->getColor(kSkinColor));
    if (m->hasColor(kShoeColor)) look.shoes = fading(m->getColor(kShoeColor));
    if (m->hasColor(kHairColor)) look.hair = fading(m->getColor(kHairColor));
    look.armsAhead = m->getFloat(kArmsAhead) > 0.5f;
    if (m->hasColor(kGlowColor)) {
        const Color g = m->getColor(kGlowColor);
        // The glow's own alpha is not used here; it sets the strength of the rim below instead.
        look.glow = fading({g.r, g.g, g.b, 1});
        // The glow shows at the silhouette whenever no hit flash lights it.
        if (look.rim.w <= 0 || look.rim.x + look.rim.y + look.rim.z < 0.01f) look.rim = Vec4(g.r * g.a, g.g * g.a, g.b * g.a, 2.5f);
    }
    return look;
}

void SceneCollector::shadowUnder(Scene& scene, const Vec3& feet, float scale, float opacity, RenderFrame& frame) {
    // Without physics or a hit the ground stays at the feet, which gives height 0 and a full
    // shadow.
    Vec3 ground = feet;
    // The ray starts 0.3 above the feet so that a floor the feet touch or slightly sink into is
    // still below its start.
    if (PhysicsWorld* physics = scene.findSystem<PhysicsWorld>())
        if (auto hit = physics->rayCast(feet + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), 30.0f)) ground = hit->point;
    // A pavement of the city's dressing is drawn above the ground the game walks on.
    ground.y = std::max(ground.y, surfaceUnder(dresser_.props(), ground));
    const float height = std::max(0.0f, feet.y - ground.y);
    // At this height the fade below would reach zero, and beyond it would turn negative.
    if (height >= 12.0f) return;
    MeshDraw shadow;
    shadow.mesh = MeshLibrary::Quad;
    shadow.blend = Blend::Alpha;
    // Wider and fainter the higher the character is above the ground.
    const float r = 0.9f * scale * (1.0f + height * 0.08f);
    // Applied from the right: scale the quad, turn it a quarter about x so it lies flat, then move
    // it. The 0.03 lift keeps it from fighting with the ground for the same depth.
    shadow.instance.model = glm::translate(Mat4(1), ground + Vec3(0, 0.03f, 0)) * glm::rotate(Mat4(1), 1.5707963f, Vec3(1, 0, 0)) *
                            glm::scale(Mat4(1), Vec3(r, r, 1));
    // At scale 1 and height 6 the size is 0.9 * 1.48 = 1.332 and the alpha 0.5 * 0.5 = 0.25,
    // before the character's own opacity.
    shadow.instance.color = {0, 0, 0, 0.5f * (1.0f - height / 12.0f) * std::clamp(opacity, 0.0f, 1.0f)};
    shadow.instance.params = {0, static_cast<float>(TextureLibrary::SoftDot), 0, 1};
    frame.meshes.push_back(shadow);
}

void SceneCollector::findCharacters(Scene& scene, RenderFrame& frame, float dt, double clock) {
    skins_.clear();
    hands_.clear();
    for (auto& e : scene.entities()) {
        if (!e->activeInHierarchy()) continue;
        const Animator* animator = e->getComponent<Animator>();
        if (!animator || !boneUnder(e->transform())) continue;
        const MeshDrawer* skin = skinOf(*e);
        // Recorded before the hidden and out-of-view tests, so the body drawer is left out of the
        // mesh pass even when no figure is posed in its place.
        if (skin) skins_.insert(skin);
        // A character whose body drawer is switched off is hidden, as its stand-in would be.
        if ((skin && !skin->visible()) || !visible(e->transform().position() + Vec3(0, 1, 0), 2.5f)) continue;
        // Characters skipped above get no pose, no shadow and no entry in hands_, so a line
        // attached to one keeps its own starting point.
        const FigureLook look = lookOf(*e, skin);
        const CharacterPoser::Figure f = poser_.pose(*e, *animator, look, dt, clock, frame.cameraPosition, meshes_, frame.meshes);
        ++characters_;
        hands_[e.get()] = {f.leftHand, f.rightHand};
        if (e->compareTag("Player") && heroAction_.empty()) heroAction_ = pose::name(f.action);
        // A character burning away or fading out takes its shadow with it.
        shadowUnder(scene, f.feet, f.scale, (1.0f - look.slice) * look.primary.a, frame);
    }
}

void SceneCollector::meshDrawers(Scene& scene, RenderFrame& frame) {
    for (auto& e : scene.entities()) {
        if (!e->activeInHierarchy()) continue;
        for (auto& c : e->components()) {
            auto* d = dynamic_cast<MeshDrawer*>(c.get());
            // A drawer in skins_ is already shown as a posed figure; drawing it too would put its
            // plain mesh over that figure.
            if (!d || d->destroyed() || !d->visible() || d->mesh == MeshKind::None || skins_.count(d)) continue;
            const Transform& t = d->transform();
            const Mat4 model = t.localToWorldMatrix();
            MeshDraw draw;
            draw.instance = materialInstance(d->sharedMaterial().get(), draw.blend);
            // Assigned after materialInstance, which returns a whole new instance and would
            // overwrite a matrix set earlier.
            draw.instance.model = model;
            draw.mesh = meshes_.forKind(d->mesh, t.lossyScale());
            // A mesh that is partly dissolved or has a see-through texture has holes in it even
            // when its blend mode is opaque.
            draw.cutout = draw.instance.params.x > 0 || TextureLibrary::seeThrough(static_cast<int>(draw.instance.params.y));
            draw.castsShadow = still(*e);
            // Solid boxes are the level's geometry the city's dressing is derived from.
            if (d->mesh == MeshKind::Box && draw.blend == Blend::Opaque && solidBox(*e)) dresser_.offer(*d, model, draw);
            // The box was offered to the dresser before this cull, so the dressing does not depend
            // on which boxes are in view.
            const float radius = boundingRadius(d->mesh, model);
            if (!visible(Vec3(model[3]), radius)) {
                ++culledMeshes_;
                // Out of view, it may still shade the ground in view.
                if (draw.blend == Blend::Opaque) frame.shadowCasters.push_back(draw);
                continue;
            }
            frame.meshes.push_back(draw);
            ++drawnMeshes_;
        }
    }
}

// Expects at least one point, which line() guarantees by returning early on fewer than two. When
// no ancestor was posed this frame, the points stay untouched.
void SceneCollector::holdInHand(const LineDrawer& l, std::vector<Vec3>& pts) const {
    for (const Transform* t = &l.transform(); t; t = t->parent()) {
        const auto it = hands_.find(&t->entity());
        if (it == hands_.end()) continue;
        // The bones stand still; the drawn hands move with the pose. The bone nearer the line's
        // start says which hand holds it.
        const Transform* left = findHumanBone(*t, HumanBone::LeftHand);
        const Transform* right = findHumanBone(*t, HumanBone::RightHand);
        // Compares with the line's original start, so it must come before that point is replaced.
        // With only one hand bone present, that side is used.
        const bool useLeft = left && (!right || math::sqrMagnitude(left->position() - pts[0]) <
                                                    math::sqrMagnitude(right->position() - pts[0]));
        pts[0] = it->second[useLeft ? 0 : 1];
        // Stops at the nearest posed ancestor, so a character nested in another holds its own
        // line.
        return;
    }
}

void SceneCollector::line(const LineDrawer& l, RenderFrame& frame) {
    // A local list, because holdInHand moves its first point.
    std::vector<Vec3> pts = l.worldPositions();
    if (pts.size() < 2) return;
    holdInHand(l, pts);
    const RenderMaterial* m = l.sharedMaterial().get();
    EffectBatch batch;
    // An alpha of 0.5 is below blendFor's 0.99 limit, so a line blends even when its shader says
    // nothing about transparency.
    batch.blend = blendFor(m, 0.5f);
    if (batch.blend == Blend::Opaque) batch.blend = Blend::Alpha;
    const Color tint = m ? m->color() : Color::white();
    if (m) {
        batch.layer = textures_.layerFor(m->mainTexture());
        const Vec2 s = m->mainTextureScale(), o = m->mainTextureOffset();
        batch.uvTransform = {s.x, s.y, o.x, o.y};
    }
    float total = 0;
    // The full length is needed first, so that width, colour and texture can follow distance
    // rather than point count.
    for (size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i], pts[i - 1]);
    const size_t n = pts.size();
    std::vector<EffectVertex> left(n), right(n);
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) run += glm::distance(pts[i], pts[i - 1]);
        // For segments of length 1 and 3 the middle point gets 1 / 4 = 0.25, not 0.5. If all
        // points coincide the length is zero and the index is used instead.
        const float f = total > 0 ? run / total : static_cast<float>(i) / static_cast<float>(n - 1);
        // An inner point takes the direction between its two neighbours, which smooths the bend;
        // the clamped indices make the end points use their single segment.
        const Vec3 tangent = math::normalized(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
        // Perpendicular to both the line and the direction to the camera, so the ribbon turns its
        // flat side to the viewer. Seen end-on the cross product nearly vanishes and cannot be
        // normalised, hence the camera's right axis.
        Vec3 side = glm::cross(tangent, math::normalized(frame.cameraPosition - pts[i]));
        side = glm::length(side) < 1e-4f ? cameraRight_ : glm::normalize(side);
        // Half the width goes to each side: from 0.4 to 0.2 at f = 0.25 gives 0.35, so 0.175 per
        // side.
        const float w = math::lerp(l.startWidth, l.endWidth, f) * 0.5f;
        const Color c = math::lerp(l.startColor, l.endColor, f);
        const Vec4 col{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        left[i] = {pts[i] - side * w, {f, 0}, col};
        right[i] = {pts[i] + side * w, {f, 1}, col};
    }
    // Each segment becomes two triangles. Neighbours share the edge points at their joint, so no
    // gap opens at a bend.
    for (size_t i = 0; i + 1 < n; ++i)
        for (const EffectVertex* v : {&left[i], &right[i], &right[i + 1], &left[i], &right[i + 1], &left[i + 1]})
            batch.vertices.push_back(*v);
    batch.depth = (frame.view * Vec4((pts.front() + pts.back()) * 0.5f, 1)).z;
    frame.effects.push_back(std::move(batch));
}

void SceneCollector::particles(const std::vector<Particle>& ps, const RenderMaterial* m, RenderFrame& frame) {
    // Also keeps the average position below from dividing by zero.
    if (ps.empty()) return;
    EffectBatch batch;
    batch.blend = shaderHas(m, {"additive", "add"}) ? Blend::Additive : Blend::Alpha;
    // Without a texture a particle is drawn as a soft dot rather than a hard square.
    batch.layer = m && !m->mainTexture().empty() ? textures_.layerFor(m->mainTexture()) : TextureLibrary::SoftDot;
    const Color tint = m ? m->color() : Color::white();
    Vec3 centre(0);
    batch.vertices.reserve(ps.size() * 6);
    for (const Particle& p : ps) {
        // A particle without a lifetime counts as newborn, so it is neither swollen nor faded.
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
        // Particles swell a little and fade out over the end of their lives.
        const float fade = 1.0f - std::clamp((life - 0.6f) / 0.4f, 0.0f, 1.0f);
        // This is half the edge length. At life 0.8 it is size * 1.12 * 0.5 = 0.56 * size, and the
        // fade is 1 - 0.2 / 0.4 = 0.5.
        const float h = p.size * (0.8f + 0.4f * life) * 0.5f;
        const Vec4 col{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
        const Vec3 r = cameraRight_ * h, u = cameraUp_ * h;
        const EffectVertex a{p.position - r - u, {0, 0}, col}, b{p.position + r - u, {1, 0}, col},
            c{p.position + r + u, {1, 1}, col}, d{p.position - r + u, {0, 1}, col};
        for (const EffectVertex* v : {&a, &b, &c, &a, &c, &d}) batch.vertices.push_back(*v);
        centre += p.position;
    }
    centre /= static_cast<float>(ps.size());
    // The batch has a single depth, taken at the particles' average position, so it is ordered
    // against other effects as a whole.
    batch.depth = (frame.view * Vec4(centre, 1)).z;
    frame.effects.push_back(std::move(batch));
}

void SceneCollector::text(const TextMesh3D& t, RenderFrame& frame) {
    if (t.text.empty() || !font_.loaded()) return;
    const Transform& tr = t.transform();
    const Vec3 origin = tr.position();
    // The test uses a fixed radius of 3 around the origin, before any layout is done, which spares
    // that work for texts out of view.
    if (!visible(origin, 3.0f)) return;
    TextLayout::Block block;
    block.text = t.text;
    block.px = 1;
    block.face = FontFace::Bold;
    // The cast goes by number, so the anchor's values and TextAlignment must keep the same order.
    block.alignment = static_cast<TextAlignment>(static_cast<int>(t.anchor));
    const auto quads = TextLayout::layout(font_, block);
    // Converts layout units so that the font's line height matches characterSize: size 0.5 with
    // line height 1.25 gives 0.4. The floor avoids dividing by zero.
    const float unit = t.characterSize / std::max(font_.lineHeight(FontFace::Bold), 1e-3f);
    const Vec3 scale = tr.lossyScale();
    // The text lies in its transform's own plane and does not turn to the camera as particles do.
    const Vec3 right = tr.right() * unit * scale.x, up = tr.up() * unit * scale.y;
    EffectBatch batch;
    batch.mode = EffectBatch::Mode::Glyphs;
    batch.blend = Blend::Alpha;
    const Vec4 col{t.color.r, t.color.g, t.color.b, t.color.a};
    for (const TextLayout::GlyphQuad& q : quads) {
        auto at = [&](Vec2 p) { return origin + right * p.x + up * p.y; };
        const EffectVertex a{at(q.min), {q.uvMin.x, q.uvMin.y}, col}, b{at({q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y}, col},
            c{at(q.max), {q.uvMax.x, q.uvMax.y}, col}, d{at({q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y}, col};
        for (const EffectVertex* v : {&a, &b, &c, &a, &c, &d}) batch.vertices.push_back(*v);
    }
    batch.depth = (frame.view * Vec4(origin, 1)).z;
    frame.effects.push_back(std::move(batch));
}

void SceneCollector::physicsShapes(Scene& scene, RenderFrame& frame) {
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        const ColliderShape s = c->shape();
        const Vec3 centre = c->worldCenter();
        const Quat q = c->worldRotation();
        const Vec4 col = c->isTrigger() ? Vec4(1.0f, 0.85f, 0.2f, 0.7f) : Vec4(0.4f, 1.0f, 0.3f, 0.8f);
        auto& out = frame.debugLines;
        const Vec3 ax = q * Vec3(1, 0, 0), ay = q * Vec3(0, 1, 0), az = q * Vec3(0, 0, 1);
        if (!visible(centre, glm::length(s.localExtents()))) continue;
        if (s.kind == ColliderShape::Kind::Box) {
            const Vec3 h = s.halfExtents;
            Vec3 corners[8];
            // The bits of i choose the side on x, y and z: corner 5 is binary 101, so +x, -y, +z.
            for (int i = 0; i < 8; ++i)
                corners[i] = centre + ax * (i & 1 ? h.x : -h.x) + ay * (i & 2 ? h.y : -h.y) + az * (i & 4 ? h.z : -h.z);
            // An edge joins two corners that differ in one bit. Starting only from the corner
            // where that bit is clear gives each of the 12 edges once.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) {
                        out.push_back({corners[i], col});
                        out.push_back({corners[i | bit], col});
                    }
        } else {
            // The long axis defaults to the local y; u and v are the two directions across it, and
            // the capsule cases below reassign all three together.
            Vec3 axis = ay, u = ax, v = az;
            if (s.kind == ColliderShape::Kind::Capsule) {
                if (s.axis == CapsuleAxis::X) axis = ax, u = ay, v = az;
                if (s.axis == CapsuleAxis::Z) axis = az, u = ax, v = ay;
            }
            // For a sphere this is zero, so both ends fall on its centre and the side lines are
            // left out.
            const float half = s.kind == ColliderShape::Kind::Capsule ? s.halfLength : 0.0f;
            for (float end : {-half, half}) {
                wireCircle(out, centre + axis * end, u, v, s.radius, col);
                wireCircle(out, centre + axis * end, u, axis, s.radius, col);
                wireCircle(out, centre + axis * end, v, axis, s.radius, col);
            }
            if (half > 0)
                for (const Vec3& side : {u, -u, v, -v}) {
                    out.push_back({centre - axis * half + side * s.radius, col});
                    out.push_back({centre + axis * half + side * s.radius, col});
                }
        }
    }
}

void SceneCollector::navigationMesh(Scene& scene, RenderFrame& frame) {
    // Only a scene that navigates has a mesh; asking must not give one to a scene that does not.
    Navigation* nav = scene.findSystem<Navigation>();
    if (!nav) return;
    const double built = nav->lastBuildMilliseconds();
    // The pointer catches a change of scene and the build time a rebuild within one; otherwise the
    // cached lines are reused, as reading the geometry each frame would be wasteful.
    if (nav != navSource_ || built != navBuildStamp_) {
        navSource_ = nav;
        navBuildStamp_ = built;
        navLines_.clear();
        const NavDebugMesh mesh = nav->debugGeometry();
        // Raises the lines slightly so they are not hidden in the ground they run along.
        const Vec3 lift{0, 0.06f, 0};
        for (const Vec3& p : mesh.lines) navLines_.push_back({p + lift, {0.3f, 0.8f, 1.0f, 0.45f}});
        for (const Vec3& p : mesh.outline) navLines_.push_back({p + lift, {1.0f, 0.55f, 0.1f, 0.9f}});
    }
    // Copied on each call, because collect() clears the frame while the cache stays.
    frame.debugLines.insert(frame.debugLines.end(), navLines_.begin(), navLines_.end());
}

} // namespace sky::app
