#include "engine/render/gl/internal/shaders.h"

#include <string>

namespace engine::gl::shaders {

namespace {

// What every mesh fragment stage shares: the varyings, fog, light and the surface normal.
#define HH_MESH_FRAGMENT_COMMON                                                          \
  "in vec3 vWorld;\n"                                                                    \
  "in vec3 vNormal;\n"                                                                   \
  "in vec3 vLocal;\n"                                                                    \
  "in vec4 vColor;\n"                                                                    \
  "in vec2 vUv;\n"                                                                       \
  "in float vDepth;\n"                                                                   \
  "flat in vec4 vProp0;\n"                                                               \
  "flat in vec4 vProp1;\n"                                                               \
  "flat in vec4 vProp2;\n"                                                               \
  "layout(location = 0) out vec4 fragColor;\n"                                           \
  "uniform int uFogMode;\n"                                                              \
  "uniform vec4 uFogColor;\n"                                                            \
  "uniform vec3 uFogParams;\n" /* start, end, density */                                 \
  "uniform vec3 uAmbient;\n"                                                             \
  "uniform vec3 uLightDirection;\n" /* towards the light */                              \
  "uniform vec3 uLightColor;\n"                                                          \
  "uniform vec2 uScreenSize;\n"                                                          \
  "uniform float uTime;\n"                                                               \
  "uniform sampler2D uMainTex;\n"                                                        \
  "uniform int uHasTexture;\n"                                                           \
  "uniform vec4 uLocalBounds;\n" /* the mesh's box: centre x, y and half size x, y */   \
  "uniform vec4 uSeeThrough;\n" /* screen x, y, radius in pixels; depth nearer than */   \
  "uniform float uSeeThroughFloor;\n"                                                   \
  "vec3 ApplyFog(vec3 c) {\n"                                                            \
  "  float f = 1.0;\n"                                                                   \
  "  float d = max(vDepth, 0.0);\n"                                                      \
  "  if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);\n" \
  "  else if (uFogMode == 2) f = exp(-uFogParams.z * d);\n"                             \
  "  else if (uFogMode == 3) f = exp(-(uFogParams.z * d) * (uFogParams.z * d));\n"      \
  "  return mix(uFogColor.rgb, c, f);\n"                                                 \
  "}\n"                                                                                  \
  /* Meshes without normals are shaded by their faces. */                                \
  "vec3 SurfaceNormal() {\n"                                                             \
  "  if (dot(vNormal, vNormal) > 1e-4) return normalize(vNormal);\n"                     \
  "  return normalize(cross(dFdy(vWorld), dFdx(vWorld)));\n"                             \
  "}\n"                                                                                  \
  /* Thins a surface standing before the see-through point: a 4 x 4 ordered dither that  \
     keeps a quarter of the pixels at the middle and all of them at the rim. */          \
  "void SeeThrough() {\n"                                                               \
  "  if (uSeeThrough.z <= 0.0 || vDepth >= uSeeThrough.w || vWorld.y <= uSeeThroughFloor) return;\n" \
  "  float r = length(gl_FragCoord.xy - uSeeThrough.xy) / uSeeThrough.z;\n"              \
  "  if (r >= 1.0) return;\n"                                                           \
  "  ivec2 p = ivec2(gl_FragCoord.xy) & 3;\n"                                            \
  "  int b[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);\n"     \
  "  float threshold = (float(b[p.y * 4 + p.x]) + 0.5) / 16.0;\n"                         \
  "  if (threshold >= mix(0.25, 1.0, smoothstep(0.6, 1.0, r))) discard;\n"              \
  "}\n"                                                                                 \
  /* Soft light: the far side keeps some of the key light, so nothing goes black. */     \
  "vec3 Light(vec3 n) {\n"                                                               \
  "  float wrap = dot(n, uLightDirection) * 0.5 + 0.5;\n"                                \
  "  return uAmbient + uLightColor * (0.25 + 0.75 * wrap * wrap);\n"                     \
  "}\n"

}  // namespace

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aProp0;
layout(location = 9) in vec4 aProp1;
layout(location = 10) in vec4 aProp2;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
flat out vec4 vProp0;
flat out vec4 vProp1;
flat out vec4 vProp2;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vLocal = aPosition;
  vColor = aColor;
  vUv = aUv;
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
  vProp0 = aProp0;
  vProp1 = aProp1;
  vProp2 = aProp2;
  gl_Position = uViewProjection * world;
}
)";

// "lit": vertex colour × "_Color" × "_MainTex", lit and fogged.
const char* const kLitFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  SeeThrough();
  vec4 albedo = vColor * vProp0 * texture(uMainTex, vUv);
  fragColor = vec4(ApplyFog(albedo.rgb * Light(SurfaceNormal())), albedo.a);
}
)";

// "unlit": the same colours without light.
const char* const kUnlitFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  vec4 albedo = vColor * vProp0 * texture(uMainTex, vUv);
  fragColor = vec4(ApplyFog(albedo.rgb), albedo.a);
}
)";

// "sky" on a mesh (a dome or a backdrop): "_Color0" at its bottom, "_Color2" at its top.
const char* const kSkyMeshFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  float t = clamp((vLocal.y - (uLocalBounds.y - uLocalBounds.w)) / max(2.0 * uLocalBounds.w, 1e-6), 0.0, 1.0);
  fragColor = vec4(mix(vProp0.rgb, vProp1.rgb, t), 1.0);
}
)";

// "water": "_Color2" at the bottom of the screen (near), "_Color1" at the top (far),
// with a slow shimmer so the sea does not look painted on.
const char* const kWaterFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  float t = clamp(gl_FragCoord.y / uScreenSize.y, 0.0, 1.0);
  vec3 c = mix(vProp1.rgb, vProp0.rgb, t);
  float shimmer = sin(vWorld.x * 0.9 + uTime * 1.3) * sin(vWorld.z * 0.7 - uTime * 1.1);
  c += vec3(0.02) * shimmer;
  fragColor = vec4(ApplyFog(c), 1.0);
}
)";

// "ring": the outline ring of resource items. "_Arc1" degrees are left out; the part
// shown starts "_Angle" degrees clockwise from the top, so n sprites with arc 360 - 360/n
// and angles 360/n × i share the ring in n sectors. "_Arc1" 0 is the whole ring.
// Without a sprite texture the ring is drawn from its radius.
const char* const kRingFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  vec2 p = (vLocal.xy - uLocalBounds.xy) / max(uLocalBounds.zw, vec2(1e-6));
  float arc = vProp1.x;
  if (arc > 0.0) {
    float a = degrees(atan(p.x, p.y));
    float along = mod(a - vProp1.y + 720.0, 360.0);
    if (along >= 360.0 - arc) discard;
  }
  vec4 shape;
  if (uHasTexture == 1) {
    shape = texture(uMainTex, vUv);
  } else {
    float r = length(p);
    float w = max(fwidth(r), 1e-3);
    shape = vec4(1.0, 1.0, 1.0, smoothstep(0.74 - w, 0.74 + w, r) * (1.0 - smoothstep(1.0 - 2.0 * w, 1.0, r)));
  }
  vec4 c = vProp0 * shape;
  if (c.a < 0.004) discard;
  fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// "territory": a disc by its uvs (rim at distance 0.5 from the centre). With v = 1 at
// the centre and 0 at the rim, v below "_BackgroundCutoff" is outside, the band up to
// "_ForegroundCutoff" the border in "_BackgroundColor", the rest the fill in
// "_ForegroundColor".
const char* const kTerritoryFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  float v = 1.0 - length(vUv - vec2(0.5)) * 2.0;
  float w = max(fwidth(v), 1e-4);
  float inside = smoothstep(vProp2.x - w, vProp2.x + w, v);
  float fill = smoothstep(vProp2.y - w, vProp2.y + w, v);
  vec4 c = mix(vProp1, vProp0, fill);
  c.a *= inside;
  if (c.a < 0.004) discard;
  fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

// "sprite": the sprite's texture × "_Color" × the renderer's colour.
const char* const kSpriteFragment = HH_MESH_FRAGMENT_COMMON R"(
void main() {
  vec4 c = vColor * vProp0 * texture(uMainTex, vUv);
  if (c.a < 0.004) discard;
  fragColor = vec4(ApplyFog(c.rgb), c.a);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 aParticle;
layout(location = 5) in vec4 aParticleColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vec3 world = aParticle.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aParticle.w;
  vUv = aCorner + vec2(0.5);
  vColor = aParticleColor;
  vDepth = dot(world - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec4 uTint;
void main() {
  vec4 c = vColor * uTint * texture(uMainTex, vUv);
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// The sky box behind everything: "_Color0" at the bottom of the screen, "_Color2" at the
// top, dithered so the gradient shows no bands.
const char* const kSkyVertex = R"(
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
layout(location = 0) out vec4 fragColor;
uniform vec4 uLower;
uniform vec4 uUpper;
uniform vec2 uScreenSize;
void main() {
  float t = clamp(gl_FragCoord.y / uScreenSize.y, 0.0, 1.0);
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColor = vec4(mix(uLower.rgb, uUpper.rgb, t) + vec3(noise / 255.0), 1.0);
}
)";

// Canvas graphics: images sample their sprite, texts the glyph atlas (in texels).
const char* const kCanvasVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
void main() {
  vec4 c = vColor;
  if (vMode < 0.5) c *= texture(uImage, vUv);
  else c.a *= texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::gl::shaders
