/*
 * Turns one RenderFrame into OpenGL calls. After create(), each draw() refreshes the sun's depth
 * map if its contents changed, splits the meshes into four lists by shader and blending, and
 * issues the solid ones, the sky, the blended ones, the effects and the debug lines. Mesh
 * instances of every pass go through one staging vector and one stream buffer, so a pass must
 * upload and draw before the next refills them. Passes also rely on GL state left by earlier ones,
 * such as culling and depth writes, so their order matters.
 */
#include "app/gl/WorldRenderer.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/type_ptr.hpp>

#include "app/gl/FontAtlas.h"
#include "app/gl/GlApi.h"
#include "app/gl/ShaderSources.h"


namespace sky::app {

namespace {

// Replaces the whole contents of a buffer that is refilled for each pass. The buffer stays bound
// to GL_ARRAY_BUFFER afterwards.
template <class T>
void uploadStream(unsigned buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphaning the old storage lets the driver hand out fresh memory instead of waiting.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

// Distance ahead of the camera along its view axis. The view space is left-handed, so a larger z
// is farther away.
float viewDepth(const Mat4& view, const Vec3& p) { return (view * Vec4(p, 1)).z; }

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Water and the far sea only take shadows.
bool castsShadow(const MeshDraw& d) {
    // The range test picks out params.w equal to 2 without comparing floats exactly. Blended
    // meshes throw no shadow even when they are flagged as casters.
    return d.castsShadow && d.blend == Blend::Opaque && !(d.instance.params.w > 1.5f && d.instance.params.w < 2.5f);
}

// Xors in each byte, then multiplies, so the order of bytes counts. Passing an earlier result as h
// chains several pieces of data into one hash.
uint64_t hashOf(const void* data, size_t bytes, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace

// The GL context must still be current here. Names that are still zero are skipped, so a renderer
// whose create() never ran makes no GL call in this body.
WorldRenderer::~WorldRenderer() {
    const unsigned buffers[] = {instanceBuffer_, effectBuffer_, debugBuffer_};
    const unsigned arrays[] = {effectArray_, debugArray_, emptyArray_};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
    for (unsigned a : arrays)
        if (a) glDeleteVertexArrays(1, &a);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

bool WorldRenderer::create(const FontAtlas& font) {
    // Only the address is kept, so the font must outlive the renderer; drawEffects reads its
    // texture each frame.
    font_ = &font;
    const std::string lighting = shaders::kLighting;
    const std::string vertex = lighting + shaders::kWorldVertex;
    bool ok = world_.build("world", vertex, lighting + shaders::kWorldFragment);
    // build() stands left of && ok so that it runs even after an earlier failure, and one start-up
    // tries every program. The defines go before the fragment source only, since the three world
    // variants share one vertex shader.
    ok = cutout_.build("world cutout", vertex, "#define CUTOUT 1\n" + lighting + shaders::kWorldFragment) && ok;
    ok = sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && ok;
    ok = skyline_.build("sky with skyline", shaders::kSkyVertex, std::string("#define SKYLINE 1\n") + shaders::kSkyFragment) && ok;
    ok = far_.build("world far", vertex, "#define NO_SHADOW 1\n" + lighting + shaders::kWorldFragment) && ok;
    ok = effect_.build("effects", shaders::kEffectVertex, lighting + shaders::kEffectFragment) && ok;
    ok = debug_.build("debug", shaders::kDebugVertex, shaders::kDebugFragment) && ok;
    ok = shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) && ok;
    meshes_.create();
    textures_.create();
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &effectArray_);
    glGenBuffers(1, &effectBuffer_);
    // The vertex array records the buffer bound at the time of each glVertexAttribPointer call, so
    // effectBuffer_ must be bound first. Later uploads refill that same buffer name, and this
    // layout stays valid.
    glBindVertexArray(effectArray_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    const auto es = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &debugArray_);
    glGenBuffers(1, &debugBuffer_);
    glBindVertexArray(debugArray_);
    glBindBuffer(GL_ARRAY_BUFFER, debugBuffer_);
    const auto ds = static_cast<GLsizei>(sizeof(DebugVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ds, reinterpret_cast<void*>(offsetof(DebugVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ds, reinterpret_cast<void*>(offsetof(DebugVertex, color)));

    glGenVertexArrays(1, &emptyArray_);
    glBindVertexArray(0);
    return ok;
}

void WorldRenderer::setBlend(Blend b) {
    switch (b) {
    case Blend::Opaque: glDisable(GL_BLEND); break;
    case Blend::Alpha:
        glEnable(GL_BLEND);
        // Colour is mixed by source alpha, but alpha itself adds up as coverage. Half-transparent
        // paint over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be
        // 0.5 * 0.5 + 0.5 = 0.75, leaving the framebuffer partly see-through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Blend::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
}

// The program p must already be in use, because the glUniform calls below write to the current
// program. Both useWorld and drawEffects call p.use() first.
void WorldRenderer::setLighting(const ShaderProgram& p, const RenderFrame& f) const {
    p.set("uCameraPos", f.cameraPosition);
    p.set("uSunDir", f.sunDirection);
    p.set("uSunColor", f.sunColor);
    p.set("uSkyAmbient", f.skyAmbient);
    p.set("uGroundAmbient", f.groundAmbient);
    p.set("uFogColor", horizon);
    // Haze from 15 m on, about a third at 100 m; a short far plane thickens it to hide the cut.
    p.set("uFogRange", Vec2(15.0f, std::max(0.0055f, 3.6f / std::max(f.farClip, 1.0f))));
    // Eight is the size of the arrays below; further lights are dropped in list order, so the
    // frame should put the important ones first. The count is sent even when it is zero, so lights
    // from an earlier frame do not linger.
    const int count = std::min<int>(static_cast<int>(f.pointLights.size()), 8);
    p.set("uPointCount", count);
    Vec4 pos[8];
    Vec3 col[8];
    for (int i = 0; i < count; ++i) {
        // The light's range travels in the fourth component, which saves a separate uniform array.
        pos[i] = Vec4(f.pointLights[static_cast<size_t>(i)].position, f.pointLights[static_cast<size_t>(i)].range);
        col[i] = f.pointLights[static_cast<size_t>(i)].color;
    }
    if (count > 0) {
        glUniform4fv(p.uniform("uPointPos[0]"), count, glm::value_ptr(pos[0]));
        glUniform3fv(p.uniform("uPointColor[0]"), count, glm::value_ptr(col[0]));
    }
}

void WorldRenderer::draw(RenderFrame& f, int width, int height) {
    const auto started = std::chrono::steady_clock::now();
    // Goes first because the world programs sample the finished map. It may change the viewport,
    // culling and depth state, which is why all of these are set again below.
    drawShadows(f);
    shadowMs = msSince(started);
    const auto worldStart = std::chrono::steady_clock::now();
    glViewport(0, 0, width, height);
    glClearColor(horizon.x, horizon.y, horizon.z, 1);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so writing must be on or the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen: the space is left-handed and so is the projection.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);

    // The lists are members, so clearing them keeps their memory for the next frame.
    for (auto* list : {&opaque_, &far_draws_, &cutouts_, &transparent_}) list->clear();
    for (MeshDraw& d : f.meshes) {
        // Blending wins over the cutout flag: a mesh with both goes to the transparent list. The
        // draws are copied, so sorting a list leaves the order of f.meshes alone.
        if (d.blend != Blend::Opaque) transparent_.push_back(d);
        else if (d.cutout) cutouts_.push_back(d);
        else (d.receivesShadow ? opaque_ : far_draws_).push_back(d);
    }
    setBlend(Blend::Opaque);
    useWorld(world_, f);
    drawMeshes(opaque_, false, f);
    useWorld(far_, f);
    drawMeshes(far_draws_, false, f);
    useWorld(cutout_, f);
    drawMeshes(cutouts_, false, f);

    // Drawn after the solid meshes so that the depth test discards sky pixels they already cover,
    // and before the blended ones, which need the sky's colour beneath them.
    drawSky(f);

    // Blended surfaces test depth but do not write it, so one never cuts out another drawn later.
    // The mask stays off through the effects and debug lines.
    glDepthMask(GL_FALSE);
    useWorld(cutout_, f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls blended meshes slightly toward the viewer, so one lying flat on a solid surface wins
    // the depth test instead of flickering against it.
    glPolygonOffset(-1, -1);
    drawMeshes(transparent_, true, f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    drawEffects(f);
    drawDebug(f);
    // Restores depth writes and opaque blending for whatever draws next in this context.
    glDepthMask(GL_TRUE);
    setBlend(Blend::Opaque);
    glBindVertexArray(0);
    worldMs = msSince(worldStart);
}

// Uniforms belong to a program, so the whole set is sent again at each switch between world_, far_
// and cutout_. Texture unit 0 holds the texture array and unit 2 the shadow map; unit 1 is left to
// the glyphs of drawEffects.
void WorldRenderer::useWorld(const ShaderProgram& p, const RenderFrame& f) {
    p.use();
    p.set("uViewProj", f.projection * f.view);
    p.set("uTextures", 0);
    p.set("uShadowMap", 2);
    p.set("uShadowOn", shadowReady_ ? 1.0f : 0.0f);
    p.set("uShadowMatrix", shadowMatrix_);
    p.set("uTime", static_cast<float>(f.time));
    setLighting(p, f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Leaves unit 0 active, so later texture binds do not land on the shadow map's unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.texture());
}

// Does nothing while the size is unchanged. A new shadowSize gives the same texture name new
// storage. When it does build, it leaves shadowFramebuffer_ bound, so the caller must save the
// previous binding beforehand.
void WorldRenderer::createShadowMap() {
    if (shadowTexture_ && shadowTextureSize_ == shadowSize) return;
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
    shadowTextureSize_ = shadowSize;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Sixteen bits are ample for the map's 320 m of depth and take half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of a depth comparison gives soft edges from four texels for one read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a texture read return the result of the comparison rather than the stored depth: lit
    // where the reference is less than or equal to it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has no colour attachment, so reading and writing colour are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

// The square of ground the map covers and the sun's matrix for it: the level's grounds when the
// frame names them (the map then stays still while the camera moves), else a square ahead of the
// camera whose centre moves in whole texels so the edges of shadows do not crawl.
Mat4 WorldRenderer::shadowView(const RenderFrame& f, float& span) const {
    Vec3 centre;
    // A box with min.x above max.x means that the frame names no grounds.
    if (f.shadowMin.x <= f.shadowMax.x) {
        centre = (f.shadowMin + f.shadowMax) * 0.5f;
        // The longer side sets the square, up to kMaxShadowSpan: grounds of 100 by 60 m give a
        // span of 100.
        span = std::min(std::max(f.shadowMax.x - f.shadowMin.x, f.shadowMax.z - f.shadowMin.z), kMaxShadowSpan);
        // A ground larger than the map: the map follows the camera in steps of a quarter.
        if (span >= kMaxShadowSpan) {
            const float step = span * 0.25f;
            // At the full span of 160 m the step is 40 m: a camera at x = 130 gives 130 / 40 =
            // 3.25, rounded to 3, so the centre is at 120. The map is redrawn for camera movement
            // only when a step is crossed.
            centre = {std::round(f.cameraPosition.x / step) * step, centre.y, std::round(f.cameraPosition.z / step) * step};
        }
        centre.y = f.shadowMax.y;
    } else {
        span = shadowSpan;
        const Mat4 inv = glm::inverse(f.view);
        // The third column of the inverse view is the camera's forward axis in the world. Looking
        // straight up or down leaves almost nothing of it on the ground, and normalizing that
        // would be unstable, hence the fixed fallback.
        Vec3 ahead = math::flat(Vec3(inv[2]));
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3(0, 0, 1);
        // Shifts the square forward by 0.3 of its span, 27 m at the default 90, so less of the map
        // is spent behind the camera.
        centre = f.cameraPosition + ahead * (span * 0.3f);
        centre.y = 0;
    }
    const Vec3 sun = math::normalized(f.sunDirection);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
    // another axis.
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(Vec3(0), sun, up);
    // Half the span's diagonal: the square of ground, turned as the sun sees it, still fits.
    const float half = span * 0.7072f, depth = 160.0f;
    const float texel = 2 * half / static_cast<float>(shadowSize);
    Vec3 c = Vec3(view * Vec4(centre, 1));
    // Snaps the centre to whole texels in the sun's view. With a span of 90 and 1536 texels, half
    // is 63.65 m and a texel about 0.083 m, so smaller camera moves often give the very same
    // matrix and drawShadows can keep its map.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    return glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, -c.z - depth, -c.z + depth) * view;
}

void WorldRenderer::drawShadows(const RenderFrame& f) {
    // Clearing shadowReady_ tells useWorld to turn shadows off, and forces a fresh map once they
    // are enabled again.
    if (!shadows || shadowSize < 64) {
        shadowReady_ = false;
        return;
    }
    float span = shadowSpan;
    const Mat4 matrix = shadowView(f, span);
    casters_.clear();
    // Order-blind: a mesh going in or out of view moves it between the frame's two lists.
    uint64_t key = hashOf(&matrix, sizeof matrix);
    // Both lists are needed, since a mesh outside the camera's view can still throw a shadow into
    // it.
    for (const auto* list : {&f.meshes, &f.shadowCasters})
        for (const MeshDraw& d : *list)
            if (castsShadow(d)) {
                casters_.push_back(d);
                // Sums one hash per caster, so order does not matter and two identical casters do
                // not cancel out as they would with xor. Only the mesh number and model matrix
                // enter the key; any new instance field that alters a shadow's shape must join
                // them.
                key += hashOf(&d.instance.model, sizeof d.instance.model, hashOf(&d.mesh, sizeof d.mesh));
            }
    // Nothing that throws a shadow moved: the map drawn before still holds.
    if (shadowReady_ && key == shadowKey_) {
        shadowRedrawn = false;
        return;
    }
    shadowKey_ = key;
    shadowMatrix_ = matrix;
    shadowRedrawn = true;
    GLint previous = 0;
    // draw() targets whatever framebuffer the caller bound, so the binding is read before
    // createShadowMap can change it and is put back at the end.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    createShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, so that lit surfaces do not shadow themselves
    // through rounding.
    glPolygonOffset(1.5f, 2.0f);
    shadow_.use();
    shadow_.set("uShadowMatrix", shadowMatrix_);
    // Brings equal meshes together so that each run becomes one instanced call. staging_ is filled
    // in this order, which makes an index into casters_ an index into the buffer as well.
    std::stable_sort(casters_.begin(), casters_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.mesh < b.mesh; });
    staging_.clear();
    for (const MeshDraw& d : casters_) staging_.push_back(d.instance);
    uploadStream(instanceBuffer_, staging_);
    for (size_t start = 0; start < casters_.size();) {
        size_t end = start + 1;
        while (end < casters_.size() && casters_[end].mesh == casters_[start].mesh) ++end;
        const int mesh = casters_[start].mesh;
        // A mesh number outside the library is skipped, but its instances stay in the buffer, so
        // the starts of later runs remain right.
        if (mesh >= 0 && mesh < meshes_.count()) {
            glBindVertexArray(meshes_.mesh(mesh).vertexArray());
            bindInstances(start);
            meshes_.mesh(mesh).drawInstanced(static_cast<int>(end - start));
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    shadowReady_ = true;
}

// Points attributes 3 to 10 at the eight Vec4s of each instance, beginning with instance first.
// drawInstanced takes only a count, so the start of the run has to go into the pointers. The
// mesh's vertex array must be bound, as it records them.
void WorldRenderer::bindInstances(size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + i, 1);
    }
}

// Sorts the list in place, uploads all its instances at once, then issues one call per run. Sorted
// meshes 4, 4, 7 give a run at 0 of two and a run at 2 of one. The caller must have chosen the
// program with useWorld.
void WorldRenderer::drawMeshes(std::vector<MeshDraw>& draws, bool transparent, const RenderFrame& f) {
    if (draws.empty()) return;
    if (transparent) {
        // Far first; runs of one mesh still draw as one instanced call.
        std::stable_sort(draws.begin(), draws.end(), [&](const MeshDraw& a, const MeshDraw& b) {
            return viewDepth(f.view, Vec3(a.instance.model[3])) > viewDepth(f.view, Vec3(b.instance.model[3]));
        });
    } else {
        // By mesh for one call each, near first within a mesh so the depth test rejects what is
        // hidden before it is shaded.
        std::stable_sort(draws.begin(), draws.end(), [&](const MeshDraw& a, const MeshDraw& b) {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return viewDepth(f.view, Vec3(a.instance.model[3])) < viewDepth(f.view, Vec3(b.instance.model[3]));
        });
    }
    staging_.clear();
    staging_.reserve(draws.size());
    for (const MeshDraw& d : draws) staging_.push_back(d.instance);
    uploadStream(instanceBuffer_, staging_);
    size_t start = 0;
    while (start < draws.size()) {
        // Only neighbours are merged, so a transparent order of A, B, A takes three calls and
        // keeps its depth order. Blend must match too, because it is set once per run.
        size_t end = start + 1;
        while (end < draws.size() && draws[end].mesh == draws[start].mesh && draws[end].blend == draws[start].blend) ++end;
        const int mesh = draws[start].mesh;
        if (mesh >= 0 && mesh < meshes_.count()) {
            setBlend(draws[start].blend);
            glBindVertexArray(meshes_.mesh(mesh).vertexArray());
            bindInstances(start);
            meshes_.mesh(mesh).drawInstanced(static_cast<int>(end - start));
        }
        start = end;
    }
}

void WorldRenderer::drawSky(const RenderFrame& f) {
    // A scene with far blocks of its own has its skyline; the sky's own would only hide behind it.
    const ShaderProgram& sky = f.farBlocks ? sky_ : skyline_;
    sky.use();
    sky.set("uViewProj", f.projection * f.view);
    // The dome is placed round the camera with half the far distance as its radius: 200 m for a
    // far plane at 400.
    sky.set("uCameraPos", f.cameraPosition);
    // Inside the far plane whatever the camera's range.
    sky.set("uRadius", std::max(f.farClip * 0.5f, 1.0f));
    sky.set("uTextures", 0);
    sky.set("uCloudLayer", static_cast<float>(TextureLibrary::Concrete));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.texture());
    sky.set("uSunDir", f.sunDirection);
    sky.set("uZenith", zenith);
    sky.set("uHorizon", horizon);
    sky.set("uGround", ground);
    sky.set("uTime", static_cast<float>(f.time));
    glDepthMask(GL_FALSE);
    // Seen from inside: no face is culled.
    glDisable(GL_CULL_FACE);
    const GpuMesh& dome = meshes_.mesh(MeshLibrary::SkyDome);
    glBindVertexArray(dome.vertexArray());
    dome.drawInstanced(1);
    // Culling and depth writes go back on, as draw() expects when it moves on to the transparent
    // meshes.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void WorldRenderer::drawEffects(RenderFrame& f) {
    if (f.effects.empty()) return;
    // Farthest batch first, as blending needs. This reorders the frame's own list, which is why
    // the frame is not const here.
    std::stable_sort(f.effects.begin(), f.effects.end(), [](const EffectBatch& a, const EffectBatch& b) { return a.depth > b.depth; });
    std::vector<EffectVertex> all;
    std::vector<std::pair<GLint, GLsizei>> ranges;
    for (const EffectBatch& b : f.effects) {
        // An empty batch gets a range too, so ranges[i] always belongs to f.effects[i]. Batches of
        // 6, 0 and 12 vertices give (0, 6), (6, 0) and (6, 12), and the empty one is skipped when
        // drawing.
        ranges.emplace_back(static_cast<GLint>(all.size()), static_cast<GLsizei>(b.vertices.size()));
        all.insert(all.end(), b.vertices.begin(), b.vertices.end());
    }
    if (all.empty()) return;
    effect_.use();
    effect_.set("uViewProj", f.projection * f.view);
    effect_.set("uTextures", 0);
    effect_.set("uGlyphs", 1);
    effect_.set("uEdge", FontAtlas::kEdge);
    setLighting(effect_, f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font_ ? font_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(effectArray_);
    uploadStream(effectBuffer_, all);
    for (size_t i = 0; i < f.effects.size(); ++i) {
        const EffectBatch& b = f.effects[i];
        if (ranges[i].second == 0) continue;
        setBlend(b.blend);
        effect_.set("uMode", static_cast<int>(b.mode));
        effect_.set("uLayer", static_cast<float>(b.layer));
        effect_.set("uUvTransform", b.uvTransform);
        glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].second);
    }
}

void WorldRenderer::drawDebug(const RenderFrame& f) {
    if (f.debugLines.empty()) return;
    debug_.use();
    debug_.set("uViewProj", f.projection * f.view);
    setBlend(Blend::Alpha);
    // Over everything, so shapes inside walls stay visible.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(debugArray_);
    uploadStream(debugBuffer_, f.debugLines);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(f.debugLines.size()));
    glEnable(GL_DEPTH_TEST);
}

} // namespace sky::app
