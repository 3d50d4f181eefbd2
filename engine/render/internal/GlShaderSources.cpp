#include "engine/render/internal/GlShaderSources.h"

namespace engine::glsl {

// Instance layout (RenderQueue's InstanceData): model matrix columns,
// colour, second colour, params (emission, receives shadows, a, b),
// params2 (c, d, e, phase). KIND: 0 lit, 1 unlit, 2 beam, 3 water,
// 4 ground, 5 fire, 6 glow.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iParams;
layout(location = 10) in vec4 iParams2;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
uniform vec3 uCameraPos;

out vec3 vWorld;
// Beams: signed distance across the beam as seen from the eye, in half
// widths; it is linear over each flat face, so interpolation keeps it exact.
out float vAcross;
out float vAlong;
out vec3 vNormal;
out vec3 vColor;
out vec3 vObject;
out vec4 vShadow;
flat out vec4 vInstColor;
flat out vec4 vInstColor2;
flat out vec4 vParams;
flat out vec4 vParams2;

// Authored colours are sRGB; lighting happens in linear space. Converting
// here, once per vertex, spares the fragment shader.
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float wavePhase(vec2 p, vec2 flow, float phase) {
  float speed = length(flow);
  vec2 dir = speed > 0.001 ? flow / speed : vec2(0.6, 0.8);
  return dot(p, dir) * 5.0 - uTime * (1.5 + 6.0 * speed) + phase;
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
#if KIND == 3
  // Only the upper half ripples (a plane's whole surface); the bottom stays
  // put on the board.
  if (aPosition.y > -1e-4) {
    world.y += iParams2.x * sin(wavePhase(world.xz, iParams.zw, iParams2.w));
  }
#endif
  mat3 m = mat3(model);
  // Cofactor of the model matrix: normals stay perpendicular under
  // non-uniform scale.
  vec3 n = cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y +
           cross(m[0], m[1]) * aNormal.z;
  vNormal = normalize(n);
  vWorld = world.xyz;
  vAcross = 0.0;
  vAlong = 0.0;
#if KIND == 2
  vec3 pick = vec3(equal(vec3(iParams2.x), vec3(0.0, 1.0, 2.0)));
  vec3 along = normalize(m[0] * pick.x + m[1] * pick.y + m[2] * pick.z);
  float halfWidth = 0.5 * max(max(length(m[0]) * (1.0 - pick.x), length(m[1]) * (1.0 - pick.y)),
                              length(m[2]) * (1.0 - pick.z));
  vec3 side = cross(along, normalize(world.xyz - uCameraPos));
  if (dot(side, side) < 1e-6) side = cross(along, vec3(0.0, 1.0, 0.0));
  vAcross = dot(world.xyz - model[3].xyz, normalize(side)) / max(halfWidth, 1e-4);
  vAlong = dot(world.xyz - model[3].xyz, along);
#endif
  vColor = toLinear(aColor);
  vObject = aPosition;
  vShadow = uLightViewProj * vec4(world.xyz + vNormal * 0.03, 1.0);
  vInstColor = vec4(toLinear(iColor.rgb), iColor.a);
  vInstColor2 = vec4(toLinear(iColor2.rgb), iColor2.a);
  vParams = iParams;
  vParams2 = iParams2;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
precision highp sampler2DShadow;

in vec3 vWorld;
in float vAcross;
in float vAlong;
in vec3 vNormal;
in vec3 vColor;
in vec3 vObject;
in vec4 vShadow;
flat in vec4 vInstColor;
flat in vec4 vInstColor2;
flat in vec4 vParams;
flat in vec4 vParams2;

uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform float uTime;

out vec4 fragColor;

vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float fogAmount() {
  float d = length(vWorld - uCameraPos);
  return clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}

// 1 in full sun, 0 fully shadowed. Four taps of the filtered compare, half
// a texel and more apart, blend a 4 x 4 texel neighbourhood.
float sunVisibility(vec3 n) {
  if (uShadowsOn < 0.5 || vParams.y < 0.5) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0));
  vec2 d = uShadowTexel * 0.9;
  float z = p.z - bias;
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z));
  return sum * 0.25;
}

vec3 lightSurface(vec3 base, vec3 n, float emission) {
  float up = n.y * 0.5 + 0.5;
  vec3 sky = mix(uSkyBottom * 0.6, uSkyTop, up) * 0.35;
  vec3 ambient = uAmbient * mix(0.75, 1.0, up) + sky;
  float sun = max(dot(n, uToSun), 0.0);
  float visible = sunVisibility(n);
  float lit = sun * (1.0 - uShadowStrength * (1.0 - visible));
  // Shadows also dim the sky light a little, so heights read at a glance.
  ambient *= 1.0 - 0.35 * uShadowStrength * (1.0 - visible);
  return base * (ambient + uSunColor * lit) + base * emission;
}

float alongBeam() {
  vec3 axis = vec3(equal(vec3(vParams2.x), vec3(0.0, 1.0, 2.0)));
  return clamp((dot(vObject, axis) - vParams2.y) / vParams2.z, 0.0, 1.0);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorld);
  float emission = vParams.x;
  float fog = fogAmount();
  vec3 color;
  float alpha = vInstColor.a;

#if KIND == 0 || KIND == 1 || KIND == 4
#if KIND == 4
  vec3 base = mix(vInstColor2.rgb, vInstColor.rgb, clamp(vObject.y + 0.5, 0.0, 1.0)) * vColor;
#else
  vec3 base = vInstColor.rgb * vColor;
#endif
  // Burning wood chars from its start time on, glowing at first.
  float burn = clamp((uTime - vParams.z) / 2.5, 0.0, 1.0);
  if (vParams.z > -1e5 && burn > 0.0) {
    base = mix(base, vec3(0.02, 0.015, 0.012), burn * 0.9);
    emission += burn * (1.0 - burn) * 1.5;
    base += vec3(0.6, 0.15, 0.02) * burn * (1.0 - burn);
  }
  // Shimmer: a moving sheen whose strength and pace the material sets.
  float noise = vParams.w;
  if (noise > 0.0) {
    float s = sin(uTime * vParams2.x * 6.0 + dot(vWorld, vec3(7.1, 5.3, 6.7)) + vParams2.w);
    base *= 1.0 + noise * (0.5 + 0.5 * s);
  }
#if KIND == 1
  color = base * (1.0 + emission);
#else
  color = lightSurface(base, n, emission);
#endif
  color = mix(color, uFogColor, fog);
  fragColor = vec4(toSrgb(color), alpha);

#elif KIND == 3
  vec3 tint = vInstColor.rgb;
  vec2 flow = vParams.zw;
  float speed = length(flow);
  vec2 dir = speed > 0.001 ? flow / speed : vec2(0.6, 0.8);
  float phase = dot(vWorld.xz, dir) * 5.0 - uTime * (1.5 + 6.0 * speed) + vParams2.w;
  if (n.y > 0.5) {
    float slope = cos(phase) * (0.25 + vParams2.x * 4.0);
    n = normalize(n + vec3(dir.x * slope, 0.0, dir.y * slope) +
                  0.12 * vec3(sin(vWorld.z * 9.0 + uTime * 2.0), 0.0,
                              cos(vWorld.x * 8.0 - uTime * 1.7)));
  }
  color = lightSurface(tint, n, emission);
  vec3 h = normalize(uToSun + toEye);
  color += uSunColor * pow(max(dot(n, h), 0.0), 60.0) * 0.8;
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  color = mix(color, uSkyTop, fresnel * 0.4);
  color = mix(color, uFogColor, fog);
  fragColor = vec4(toSrgb(color), alpha);

#elif KIND == 2 || KIND == 6
  // Glowing: a hot core along the beam's axis (a glow: where the surface
  // faces the eye), soft towards the rim.
  // Premultiplied output whose alpha also dims what lies behind, so a glow
  // keeps its colour in front of a bright sky instead of adding up to white.
#if KIND == 2
  // A pattern per light kind, so kinds differ by more than their colour:
  // 1 dashes, 2 dots running along, 3 two rails with a dark middle, 4 a
  // zigzag core (world units along the beam).
  int pattern = int(vParams.w + 0.5);
  float across = abs(vAcross);
  if (pattern == 4) across = abs(vAcross - 0.5 * sin(vAlong * 9.0));
  float edge = 1.0 - smoothstep(0.1, 1.0, across);
  float core = 1.0 - smoothstep(0.0, 0.45, across);
  float lit = 1.0;
  if (pattern == 1) {
    float f = fract(vAlong * 2.0);
    lit = mix(0.2, 1.0, smoothstep(0.0, 0.08, f) * (1.0 - smoothstep(0.55, 0.63, f)));
  } else if (pattern == 2) {
    float d = abs(fract(vAlong * 3.0 - uTime * 1.5) - 0.5);
    lit = mix(0.25, 1.0, 1.0 - smoothstep(0.12, 0.22, d));
  } else if (pattern == 3) {
    core = smoothstep(0.15, 0.35, across) * (1.0 - smoothstep(0.45, 0.7, across));
    edge *= mix(0.15, 0.9, smoothstep(0.05, 0.3, across));
  }
  edge *= lit;
  core *= lit;
#else
  float facing = abs(dot(n, toEye));
  float edge = pow(facing, 1.2);
  float core = pow(facing, 6.0);
#endif
  vec3 tint = vInstColor.rgb;
  color = tint * (0.6 * edge + 0.9 * core) * (1.0 + 2.0 * emission) + vec3(core) * 0.15;
  float fade = 1.0;
  if (vParams.z > 0.5) fade = 1.0 - smoothstep(0.3, 1.0, alongBeam());
  float a = clamp(alpha * fade * (0.35 + 0.65 * edge) * (1.0 - fog), 0.0, 1.0);
  fragColor = vec4(toSrgb(color) * a, a * 0.6);

#elif KIND == 5
  float h = clamp(vObject.y + 0.5, 0.0, 1.0);
  float speed = vParams.z;
  float t = uTime * speed + vParams2.w;
  float flicker = 0.75 + 0.25 * sin(t + vObject.y * 7.0) * sin(t * 1.7 + vObject.x * 5.0);
  float facing = abs(dot(n, toEye));
  color = mix(vInstColor2.rgb, vInstColor.rgb, h) * flicker *
          (1.0 + 2.0 * emission);
  float a = clamp(alpha * (1.0 - 0.7 * h) * (0.3 + 0.7 * facing) * (1.0 - fog), 0.0, 1.0);
  fragColor = vec4(toSrgb(color) * a, a * 0.6);
#endif
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// One triangle covering the screen; the gradient follows the view ray's height.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uHasCamera;
out vec4 fragColor;
void main() {
  float t;
  if (uHasCamera > 0.5) {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    t = smoothstep(-0.3, 0.9, dir.y);
  } else {
    t = vNdc.y * 0.5 + 0.5;
  }
  fragColor = vec4(mix(uSkyBottom, uSkyTop, t), 1.0);
}
)";

const char* const kFxVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
flat out float vShape;
void main() {
  vColor = aColor;
  vUv = aUv;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFxFragment = R"(
in vec4 vColor;
in vec2 vUv;
flat in float vShape;
out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (vShape > 1.5) {
    float d = length(vUv * 2.0 - 1.0);
    a *= 1.0 - smoothstep(0.2, 1.0, d);
    fragColor = vec4(vColor.rgb, a);
  } else if (vShape > 0.5) {
    float across = 1.0 - abs(vUv.y * 2.0 - 1.0);
    a *= across * across;
    vec3 c = vColor.rgb + vec3(pow(across, 6.0)) * 0.5;
    fragColor = vec4(c * a, a);
  } else {
    fragColor = vColor;
  }
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* const kPresentVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// texelFetch, so the window shows the frame's own pixels whatever the
// window's samples or format.
const char* const kPresentFragment = R"(
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
  fragColor = vec4(texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

}  // namespace engine::glsl
