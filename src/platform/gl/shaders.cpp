#include "platform/gl/shaders.h"

namespace pf::gl {

const char* const kVertex2D = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x * 2.0 / uScreen.x - 1.0, 1.0 - aPosition.y * 2.0 / uScreen.y, 0.0, 1.0);
}
)";

const char* const kFragment2D = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Row-vector matrices arrive as rows; a GLSL matrix built from them is the
// transpose, so "M * v" here is "v * M" in the engine's convention.
const char* const kVertexModel = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uFog;  // start and end distance, the most it hides
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vFog;
void main() {
  vec4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv;
  // Per vertex: fog changes slowly across a triangle.
  vFog = uFog.z * clamp((distance(uEye, world.xyz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Built four times: with TEXTURED defined for materials with a texture, and
// with SPECULAR for materials with a highlight. The software rasteriser
// computes both sides of a branch, so the highlight is left out of the
// program entirely for the materials (the table, the room) that have none.
// Lighting, per pixel: emissive + ambient + diffuse and specular from the
// point light (or, before the game sets one, a directional light). The
// light's attenuation 1 / (a0 + a1 d + a2 d^2) is capped at
// 1 so a light with a small constant term does not bleach the colours; a
// small floor of the diffuse colour keeps faces turned away from reading
// as flat black. The room's own light comes from above, so faces that look
// up get the most of it. Distant surfaces take on some of the room's haze.
const char* const kFragmentModel = R"(in vec3 vWorld;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
#endif
in float vFog;
uniform vec4 uDiffuse;
uniform vec3 uAmbient;
uniform vec3 uEmissive;
uniform vec3 uSpecular;
uniform float uPower;
uniform sampler2D uTexture;
uniform vec4 uLightPosition;  // w = 0: a direction the light shines along
uniform float uLightRange;
uniform vec3 uAttenuation;
uniform vec3 uLightAmbient;
uniform float uDiffuseFloor;
uniform float uRoomLight;
uniform vec3 uEye;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 texel = texture(uTexture, vUv);
#else
  const vec4 texel = vec4(1.0);  // a sample per pixel is a good share of a software rasteriser's time
#endif
  vec3 n = normalize(vNormal);
  vec3 toLight = uLightPosition.w == 0.0 ? -uLightPosition.xyz : uLightPosition.xyz - vWorld;
  float d = length(toLight);
  vec3 l = toLight / max(d, 1e-4);
  float attenuation = 0.0;
  if (uLightPosition.w == 0.0) {
    attenuation = 1.0;
  } else if (d <= uLightRange) {
    float k = uAttenuation.x + uAttenuation.y * d + uAttenuation.z * d * d;
    attenuation = k > 0.0 ? min(1.0 / k, 1.0) : 1.0;
  }
  // Wrapped diffuse: light reaches a little past the terminator, so
  // surfaces lit at a grazing angle (the table top under a low light) keep
  // their colour.
  float facing = dot(n, l);
  float lambert = max((facing + 0.3) / 1.3, 0.0);
  vec3 base = uDiffuse.rgb * texel.rgb;
  vec3 color = uEmissive + uAmbient * texel.rgb * uLightAmbient
             + base * (lambert * attenuation + uDiffuseFloor + uRoomLight * (0.6 + 0.4 * n.y));
#ifdef SPECULAR
  if (facing > 0.0) {  // the program is only used where power and colour are set
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    color += uSpecular * pow(max(dot(n, h), 0.0), uPower) * attenuation;
  }
#endif
  color = mix(color, uFogColor, vFog);
  float alpha = uDiffuse.a * texel.a;
  if (alpha < 0.004) discard;
  fragColor = vec4(color, alpha);
}
)";

}  // namespace pf::gl
