/*
 * Supplies GLSL text as string constants, in vertex and fragment pairs whose out and in variables
 * have to agree in name and type. kLighting is no stage of its own: it declares the camera, sun
 * and fog uniforms along with lightAt() and fogged(), so it must be joined ahead of kWorldVertex,
 * kWorldFragment and kEffectFragment, which call them. The sky sources declare their own
 * uCameraPos and uSunDir and stand without it. The switches CUTOUT, NO_SHADOW and SKYLINE also
 * have to be defined ahead of the text they alter. Vertex inputs have fixed locations, so the
 * attribute set-up must use the same numbers.
 */
#pragma once
// GLSL 3.30 core sources of the renderer's programs (the version line is added when compiling).

namespace sky::app::shaders {

// Lit, fogged, instanced primitive meshes with the rim flash ("_RimColor") and the dissolve
// ("_SliceAmount"). Lighting is worked out per vertex, which is exact for the sun on flat faces
// and keeps the per-pixel work to a texture read, one shadow-map read and the fog: a software
// rasterizer pays for every pixel instruction. The vertex passes the light with and without the
// sun, and the shadow map chooses between them per pixel. The fragment program comes in two
// builds: plain, and with CUTOUT defined for dissolving or see-through surfaces; only the second
// may discard, because a program that can discard loses the early depth test. Normals use the
// model matrix divided by the squared column scales, which is the inverse transpose for
// rotation-and-scale matrices without shear. The instance's fourth parameter is its surface: 0 lit,
// 1 unlit, 2 water (its vertices swell, its texture flows, it mirrors the sky at grazing angles),
// 3 self-lit texels (a facade's lit windows, marked by texel alpha below 1).
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iRim;
layout(location = 9) in vec4 iParams;
layout(location = 10) in vec4 iUv;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uTime;
out vec3 vWorld;
out vec2 vUv;
out vec3 vLight;
out vec3 vShade;
out vec3 vAdd;
out vec3 vNoisePos;
out vec3 vShadow;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vUv = aUv * iUv.xy + iUv.zw;
    bool water = iParams.w > 1.5 && iParams.w < 2.5;
    if (water) {
        // Two crossing swells; the normal leans with their slopes.
        vec2 p = world.xz;
        float a = p.x * 0.35 + p.y * 0.12 + uTime * 1.3, b = p.y * 0.41 - p.x * 0.2 + uTime * 0.9;
        world.y += sin(a) * 0.05 + sin(b) * 0.035;
        n = normalize(vec3(-cos(a) * 0.35 * 0.05 * 14.0 + cos(b) * 0.2 * 0.035 * 14.0, 1.0, -cos(a) * 0.12 * 0.05 * 14.0 - cos(b) * 0.41 * 0.035 * 14.0));
        vUv += vec2(uTime * 0.021, uTime * 0.013);
    }
    vWorld = world.xyz;
    // Dissolve noise in world-sized units around the object's origin, so it sticks to the object.
    vNoisePos = world.xyz - iModel3.xyz;
    vColor = iColor;
    vParams = iParams;
    vec3 v = normalize(uCameraPos - world.xyz);
    if (iParams.w > 0.5 && iParams.w < 1.5) {
        vLight = vec3(1.0);
        vShade = vec3(1.0);
    } else {
        lightAt(n, world.xyz, v, vLight, vShade);
    }
    vAdd = vec3(0.0);
    if (iRim.a > 0.0) vAdd += iRim.rgb * pow(1.0 - max(dot(n, v), 0.0), iRim.a) * 1.5;
    if (water) vAdd += uFogColor * pow(1.0 - max(dot(n, v), 0.0), 5.0) * 0.45;
    // Pushed a little along the normal against shadow acne on the surfaces that cast them.
    vec4 sc = uShadowMatrix * vec4(world.xyz + n * 0.06, 1.0);
    vShadow = sc.xyz / sc.w * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// uPointCount must stay within the 8 array slots, each range above 0, and uSunDir at unit length,
// since it is not normalised here. A point light falls off with the square of its remaining range:
// at distance 5 with range 10, att is 0.5 and the light counts 0.25. The 1e-4 floor avoids
// dividing by zero at the light itself. Ambient is all sky for a normal pointing up, all ground
// pointing down, half each on a wall. The curve turns a light of 1.0 into about 0.80. Fog starting
// at 20 with density 0.01 gives x = 1 at distance 120, an even mix with uFogColor.
inline constexpr const char* kLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // direction the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // distance the haze starts at, its density per metre
uniform int uPointCount;
uniform vec4 uPointPos[8];   // xyz, range
uniform vec3 uPointColor[8];

// A filmic curve: sunlit surfaces roll off instead of clipping to white.
vec3 toneMapped(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// Light arriving at a surface, for an albedo of 1, curve applied: in the sun and in shadow.
void lightAt(vec3 n, vec3 world, vec3 v, out vec3 lit, out vec3 shaded) {
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), 24.0) * 0.2 * step(0.0, ndl);
    vec3 other = ambient;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - world;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        other += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
    lit = toneMapped(other + uSunColor * (ndl + highlight));
    shaded = toneMapped(other);
}

vec3 fogged(vec3 color, vec3 world) {
    vec3 d = uCameraPos - world;
    // x / (1 + x) rises like 1 - exp(-x) near the camera and never reaches 1, for one division.
    float x = max(sqrt(dot(d, d)) - uFogRange.x, 0.0) * uFogRange.y;
    float f = x / (1.0 + x);
    return mix(color, uFogColor, f);
}
)";

// The shadow read blends two lights that already went through the tone curve, so none is applied
// here. Emission joins the light and is tinted by the surface, while vAdd comes on top untinted.
// uShadowMap needs depth comparison enabled on its texture, as the read returns the result of
// comparing s.z. The noise weights sum to 1, so n spans the same 0 to 1 as the slice amount: at
// slice 0.5, n = 0.45 is cut away and n = 0.53 gets half the seam's glow. On surface 3, a texel
// alpha of 0.25 replaces 75% of the lit colour with the texel's own, before fog.
inline constexpr const char* kWorldFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec3 vLight;
in vec3 vShade;
in vec3 vAdd;
in vec3 vNoisePos;
in vec3 vShadow;
flat in vec4 vColor;
flat in vec4 vParams;   // slice amount, texture layer, emission, surface
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
out vec4 fragColor;

#ifdef CUTOUT
float hash3(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise3(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x), mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x), mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
#endif

// 1 in the sun, 0 in shadow; outside the map's square everything is in the sun. The build for
// the far land and blocks, which lie beyond the map, skips the read.
float sunlit() {
#ifdef NO_SHADOW
    return 1.0;
#endif
    vec3 s = vShadow;
    if (uShadowOn < 0.5 || s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    return texture(uShadowMap, s);
}

void main() {
    vec4 texel = texture(uTextures, vec3(vUv, vParams.y));
    vec4 base = vColor * texel;
    vec3 light = mix(vShade, vLight, sunlit());
    vec3 color = base.rgb * (light + vParams.z) + vAdd;
#ifdef CUTOUT
    float slice = vParams.x;
    if (slice > 0.0) {
        float n = noise3(vNoisePos * 3.0) * 0.65 + noise3(vNoisePos * 9.0) * 0.35;
        if (n < slice) discard;
        // A glowing seam where the surface is about to burn away.
        color += vec3(1.0, 0.45, 0.1) * (1.0 - smoothstep(slice, slice + 0.06, n)) * 2.5;
    }
    if (base.a < 0.02) discard;
    fragColor = vec4(fogged(color, vWorld), base.a);
#else
    // Lit windows shine with their own colour, by day and in shadow alike.
    if (vParams.w > 2.5) color = mix(color, texel.rgb * 1.2, 1.0 - texel.a);
    fragColor = vec4(fogged(color, vWorld), 1.0);
#endif
}
)";

// Depth from the sun for the shadow map: the same instances, positions only.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uShadowMatrix;
void main() {
    gl_Position = uShadowMatrix * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the depth value is written without any help from the fragment stage, so the pass
// needs no colour target. Nothing is discarded here either: an instance drawn with this pair casts
// its whole shape, however far it has dissolved, and water casts from its flat, unswollen
// vertices.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky: a dome round the camera behind everything. Its gradient, the sun's wide glow and the
// clouds' place on their plane are worked out per vertex (the dome is finely enough divided for
// them to look smooth), so a sky pixel costs an interpolation, one texture read and the sun's disc:
// the sky covers much of the screen, and a software rasterizer pays for every pixel instruction.
// With SKYLINE defined (scenes without far blocks of their own) a far skyline of two rows of
// towers stands just above the horizon.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uRadius;
uniform vec3 uSunDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uTime;
out vec3 vDir;
out vec3 vColor;
out vec2 vCloudUv;
out float vCloud;
void main() {
    vec3 dir = normalize(aPosition);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(dir, -uSunDir), 0.0);
    color += vec3(1.0, 0.85, 0.6) * exp(10.0 * (s - 1.0)) * 0.3;
    vColor = color;
    vDir = dir;
    // Thin drifting clouds on a plane high above, fading toward the horizon.
    vCloudUv = dir.xz / max(up, 0.05) * 0.12 + vec2(uTime * 0.002, 0.0);
    vCloud = smoothstep(0.02, 0.3, up);
    vec4 p = uViewProj * vec4(uCameraPos + dir * uRadius, 1.0);
    // On the far plane, behind everything the world drew.
    gl_Position = p.xyww;
}
)";

// The vertex stage puts the sky at depth exactly 1, so over a depth buffer cleared to 1 the test
// must accept equal values. vDir is normalised again because interpolation shortens it, and the
// factor 900 would magnify that: a length of 0.999 straight at the sun would dim the disc to about
// 41%. Clouds cover the disc, and the skyline covers both. A cloud texel of 0.76 lies midway
// between 0.62 and 0.9, so high up it mixes in 0.5 * 0.8 = 40% cloud. Towers reach at most 0.012 +
// 0.05 = 0.062, so the 0.07 limit on dir.y must stay above that if they grow.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDir;
in vec3 vColor;
in vec2 vCloudUv;
in float vCloud;
uniform vec3 uSunDir;
uniform sampler2DArray uTextures;
uniform float uCloudLayer;
out vec4 fragColor;

#ifdef SKYLINE
float hash1(float x) { return fract(sin(x * 127.1) * 43758.5453); }

// Two rows of towers by angle, the nearer darker and taller, with a few lit windows, hazed
// toward the horizon's colour.
vec3 skyline(vec3 color, vec3 dir, float up) {
    float az = atan(dir.z, dir.x) * 0.1591549 + 0.5;
    for (int row = 0; row < 2; ++row) {
        float cells = row == 0 ? 260.0 : 150.0;
        float cell = floor(az * cells);
        float h = hash1(cell + float(row) * 17.0);
        float height = row == 0 ? 0.012 + h * h * 0.05 : 0.006 + h * h * 0.035;
        float inCell = fract(az * cells);
        if (inCell < 0.08 || (h > 0.93 && abs(inCell - 0.5) > 0.12 && up > height * 0.8)) continue;
        if (up < height) {
            vec3 tower = row == 0 ? vec3(0.45, 0.47, 0.56) : vec3(0.33, 0.35, 0.45);
            float lit = step(0.8, hash1(floor(inCell * 6.0) + floor(up * 900.0) * 7.0 + cell));
            tower = mix(tower, vec3(1.0, 0.85, 0.55), lit * 0.55);
            float haze = row == 0 ? 0.45 : 0.62;
            color = mix(tower, color, haze * smoothstep(0.0, height, up) * 0.5 + haze * 0.5);
        }
    }
    return color;
}
#endif

void main() {
    vec3 color = vColor;
    vec3 dir = normalize(vDir);
    // The sun's sharp disc; exp(k (s - 1)) is s^k near the sun, for the price of one exp.
    color += vec3(1.0, 0.85, 0.6) * exp(900.0 * (dot(dir, -uSunDir) - 1.0)) * 3.0;
    float c = texture(uTextures, vec3(vCloudUv, uCloudLayer)).r;
    c = smoothstep(0.62, 0.9, c) * vCloud;
    color = mix(color, vec3(1.0, 0.93, 0.86), c * 0.8);
#ifdef SKYLINE
    if (dir.y > -0.01 && dir.y < 0.07) color = skyline(color, dir, max(dir.y, 0.0));
#endif
    fragColor = vec4(color, 1.0);
}
)";

// Lines, billboards and world text: vertices already in world space, unlit, with vertex colour.
// Mode 0 samples the texture array layer; mode 1 reads signed-distance glyphs.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;   // scale xy, offset zw
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// In mode 1 the fill begins at uEdge and a black outline 0.18 further out; alpha follows the wider
// outline, and the fill only picks between black and the vertex colour. With uEdge 0.5 and w 0.02,
// a distance of 0.4 gives a = 0 and outline = 1, which is solid black border. fwidth keeps the
// soft edge about a pixel wide at any distance, and its floor stops smoothstep from getting two
// equal edges. The two samplers differ in type, so they must point at different texture units even
// though a draw reads just one. Near-empty pixels are discarded, so they write no depth either.
inline constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2DArray uTextures;
uniform sampler2D uGlyphs;
uniform int uMode;
uniform float uLayer;
uniform float uEdge;
out vec4 fragColor;
void main() {
    vec4 c;
    if (uMode == 1) {
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d), 1e-4);
        float a = smoothstep(uEdge - w, uEdge + w, d);
        float outline = smoothstep(uEdge - 0.18 - w, uEdge - 0.18 + w, d);
        c = vec4(mix(vec3(0.0), vColor.rgb, a), vColor.a * outline);
    } else {
        c = vColor * texture(uTextures, vec3(vUv, uLayer));
    }
    if (c.a < 0.01) discard;
    fragColor = vec4(fogged(c.rgb, vWorld), c.a);
}
)";

// Debug geometry: coloured lines drawn over the world.
inline constexpr const char* kDebugVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Neither lit nor fogged, so a line keeps its exact colour at any distance. The vertex stage
// leaves an ordinary depth, so whether lines show through walls is decided by the depth test state
// at the draw.
inline constexpr const char* kDebugFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The user interface, in screen pixels (origin bottom-left). Shapes are signed distances in the
// element's own frame, so rounded panels, discs, rings and arrows stay crisp at any size; fills
// and clipping cut the geometry, not the shape.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // kind, half width, half height, corner radius
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Most shapes turn a pixel distance d, negative inside, into coverage with 0.5 - d: the outline
// itself gets 0.5, half a pixel inwards gets 1. For a ring (kind 4) of radius 50, thick is 6 and
// the band runs from 44 to 50, so it stays inside its box. vUv holds texture coordinates for kinds
// 1 and 7, but the line width in x for kind 8 and the icon number in y for kind 9, so those need
// the same value at all corners. Icons scale by the shorter half side and keep their proportions.
// A kind without a branch, such as 0, is a plain fill.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uGlyphs;
uniform sampler2D uSkin;
uniform float uEdge;
out vec4 fragColor;

float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

float seg(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
float arc(vec2 p, float rad, float w, float from, float to) {
    float a = atan(p.y, p.x);
    float mid = (from + to) * 0.5, halfSpan = (to - from) * 0.5;
    float da = abs(mod(a - mid + 3.14159265, 6.2831853) - 3.14159265);
    if (da <= halfSpan) return abs(length(p) - rad) - w;
    vec2 e1 = rad * vec2(cos(from), sin(from)), e2 = rad * vec2(cos(to), sin(to));
    return min(length(p - e1), length(p - e2)) - w;
}
// The HUD's icons in a unit frame (-1..1, y up), as distances; `px` pixels per unit.
float iconDistance(int which, vec2 p) {
    float w = 0.09;
    if (which == 1) {   // web: spokes and two rings
        float a = atan(p.y, p.x);
        float spoke = abs(sin(a * 4.0)) * length(p) - w * 0.6;
        float rings = min(abs(length(p) - 0.35), abs(length(p) - 0.7)) - w * 0.6;
        return max(min(spoke, rings), length(p) - 0.85);
    } else if (which == 2) {   // swing: a line from above to a figure on an arc
        return min(min(seg(p, vec2(0.45, 0.85), vec2(-0.1, -0.2), w * 0.7), length(p - vec2(-0.15, -0.3)) - 0.2),
                   arc(p - vec2(0.45, 0.85), 1.25, w * 0.5, 3.5, 4.4));
    } else if (which == 3) {   // climb: two chevrons up a wall
        float c1 = min(seg(p, vec2(-0.5, -0.1), vec2(0.0, 0.35), w), seg(p, vec2(0.0, 0.35), vec2(0.5, -0.1), w));
        float c2 = min(seg(p, vec2(-0.5, -0.55), vec2(0.0, -0.1), w), seg(p, vec2(0.0, -0.1), vec2(0.5, -0.55), w));
        return min(min(c1, c2), seg(p, vec2(-0.75, -0.8), vec2(-0.75, 0.8), w * 0.6));
    } else if (which == 4) {   // jump: an arrow up from a ground line
        float head = min(seg(p, vec2(-0.45, 0.2), vec2(0.0, 0.7), w), seg(p, vec2(0.0, 0.7), vec2(0.45, 0.2), w));
        return min(min(head, seg(p, vec2(0.0, 0.65), vec2(0.0, -0.35), w)), seg(p, vec2(-0.6, -0.65), vec2(0.6, -0.65), w));
    } else if (which == 5) {   // punch: a fist with its knuckle lines cut in
        float fist = roundBox(p - vec2(0.0, 0.05), vec2(0.55, 0.42), 0.2);
        float cuts = min(min(abs(p.x + 0.18), abs(p.x - 0.18)) - 0.035, 1.0);
        cuts = p.y > 0.05 ? cuts : 1.0;
        return max(max(fist, -cuts), -(abs(p.y + 0.02) - 0.035));
    } else if (which == 6) {   // first attack: one slash
        return seg(p, vec2(-0.6, -0.6), vec2(0.6, 0.6), w * 1.2);
    } else if (which == 7) {   // second attack: two slashes
        return min(seg(p, vec2(-0.75, -0.45), vec2(0.35, 0.65), w), seg(p, vec2(-0.35, -0.65), vec2(0.75, 0.45), w));
    } else if (which == 8) {   // rage: a flame
        float body = length(p - vec2(0.0, -0.2)) - 0.5;
        float tip = triangle(p, vec2(0.0, 0.85), vec2(-0.45, -0.05), vec2(0.45, -0.05));
        float flame = min(body, tip);
        return max(flame, -(length(p - vec2(0.0, -0.3)) - 0.2));
    } else if (which == 9) {   // pause: two bars
        return min(roundBox(p - vec2(-0.28, 0.0), vec2(0.13, 0.55), 0.05), roundBox(p - vec2(0.28, 0.0), vec2(0.13, 0.55), 0.05));
    } else if (which == 10) {   // mode switch: two opposed arrows
        float top = min(seg(p, vec2(-0.6, 0.3), vec2(0.6, 0.3), w), min(seg(p, vec2(0.6, 0.3), vec2(0.3, 0.6), w), seg(p, vec2(0.6, 0.3), vec2(0.3, 0.0), w)));
        float bottom = min(seg(p, vec2(0.6, -0.3), vec2(-0.6, -0.3), w), min(seg(p, vec2(-0.6, -0.3), vec2(-0.3, 0.0), w), seg(p, vec2(-0.6, -0.3), vec2(-0.3, -0.6), w)));
        return min(top, bottom);
    } else if (which == 11) {   // reload: an open circle with its arrow head
        float ring = arc(p, 0.55, w, 0.6, 5.6);
        vec2 e = 0.55 * vec2(cos(0.6), sin(0.6));
        return min(ring, triangle(p, e + vec2(0.0, 0.3), e + vec2(-0.3, -0.1), e + vec2(0.3, -0.1)));
    } else if (which == 12) {   // dash: a chevron with speed lines
        float chevron = min(seg(p, vec2(0.1, 0.5), vec2(0.6, 0.0), w), seg(p, vec2(0.6, 0.0), vec2(0.1, -0.5), w));
        float lines = min(seg(p, vec2(-0.7, 0.3), vec2(-0.1, 0.3), w * 0.7), min(seg(p, vec2(-0.8, 0.0), vec2(0.0, 0.0), w * 0.7), seg(p, vec2(-0.7, -0.3), vec2(-0.1, -0.3), w * 0.7)));
        return min(chevron, lines);
    }
    return 1.0;
}
float icon(int which, vec2 p, float px) {
    return clamp(0.5 - iconDistance(which, p) * px, 0.0, 1.0);
}

void main() {
    int kind = int(vShape.x + 0.5);
    vec2 hb = vShape.yz;
    float r = vShape.w;
    vec4 c = vColor;
    if (kind == 1) {
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d), 1e-4);
        c.a *= smoothstep(uEdge - w, uEdge + w, d);
    } else if (kind == 2) {
        // Panel: rounded corners, a soft top light and a darker rim, as buttons have.
        float d = roundBox(vLocal, hb, r);
        float shade = 1.0 + 0.10 * (vLocal.y / max(hb.y, 1.0));
        float border = smoothstep(-2.5, -1.0, d);
        c.rgb *= shade * mix(1.0, 0.72, border);
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 3) {
        float rad = min(hb.x, hb.y);
        float d = length(vLocal) - rad;
        float shade = 1.0 + 0.08 * (vLocal.y / max(rad, 1.0));
        c.rgb *= shade * mix(1.0, 0.78, smoothstep(-3.0, -1.0, d));
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 4) {
        float rad = min(hb.x, hb.y);
        float thick = max(rad * 0.12, 2.0);
        float d = abs(length(vLocal) - rad + thick * 0.5) - thick * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 5) {
        // Arrow pointing up the element's own y axis: a head and a shaft.
        vec2 p = vLocal / max(min(hb.x, hb.y), 1.0);
        float head = triangle(p, vec2(0.0, 1.0), vec2(-0.8, 0.1), vec2(0.8, 0.1));
        float shaft = roundBox(p - vec2(0.0, -0.4), vec2(0.28, 0.55), 0.05);
        float d = min(head, shaft) * min(hb.x, hb.y);
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 6) {
        // Crosshair: a ring, four ticks with a gap in the middle and a centre dot, edged in dark
        // so the colour reads against sky and walls alike.
        float rad = min(hb.x, hb.y);
        float thick = max(rad * 0.09, 1.5);
        float ring = abs(length(vLocal) - rad * 0.6) - thick * 0.5;
        vec2 a = abs(vLocal);
        vec2 q = a.x > a.y ? a : a.yx;
        float tick = roundBox(vec2(q.x - rad * 0.68, q.y), vec2(rad * 0.26, thick * 0.5), 0.0);
        float dot = length(vLocal) - thick;
        float d = min(min(ring, tick), dot);
        float inside = clamp(0.5 - d, 0.0, 1.0);
        float edge = clamp(0.5 - (d - 1.5), 0.0, 1.0);
        float alpha = max(inside, edge * 0.6);
        c.rgb *= inside / max(alpha, 0.001);
        c.a *= alpha;
    } else if (kind == 7) {
        c *= texture(uSkin, vUv);
    } else if (kind == 8) {
        // A rounded frame: the focus outline.
        float d = abs(roundBox(vLocal, hb - vUv.x * 0.5, max(r - vUv.x * 0.5, 0.0))) - vUv.x * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 9) {
        c.a *= icon(int(vUv.y + 0.5), vLocal / max(min(hb.x, hb.y), 1.0), min(hb.x, hb.y));
    }
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

} // namespace sky::app::shaders
