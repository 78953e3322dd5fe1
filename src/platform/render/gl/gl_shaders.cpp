/*
 * Holds the GLSL sources and turns them into linked programs with known uniform locations. Each
 * Build method hands its sources, a table of uniforms and a table of texture units to Link, which
 * goes through BuildProgram and Compile; the first failure puts its message in `error` and ends
 * the build. The lit and particle fragment shaders share the fog and colour helpers, while the
 * sky, blur and depth-of-field programs share one vertex shader. Building needs a current context
 * and leaves the new program in use.
 */
#include "platform/render/gl/gl_shaders.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace sh::gl {
namespace {

// The compiler's or linker's message for a shader or program.
template <typename GetIv, typename GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  // Shaders and programs have separate query functions, so the caller passes the pair that fits
  // the object. The extra zeroed byte keeps the text terminated even when the reported length is
  // 0.
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
  getLog(object, length, nullptr, log.data());
  return log.data();
}

// Returns 0 on failure, with the failed stage named in front of the compiler's message and the
// shader object already deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
            InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The fog and colour helpers every 3D shader shares.
constexpr const char* kCommon = R"(
uniform vec3 uEye;
uniform int uFogMode;     // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;   // linear
uniform vec3 uFogParams;  // start, end, density
uniform int uAdditive;

// Gamma 2 instead of 2.2: the same look for a fraction of the cost on a software renderer.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToGamma(vec3 c) { return sqrt(max(c, vec3(0.0))); }

vec3 ApplyFog(vec3 color, vec3 world) {
  if (uFogMode == 0) return color;
  float d = length(uEye - world);
  float visible;
  if (uFogMode == 1) visible = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
  else if (uFogMode == 2) visible = exp(-uFogParams.z * d);
  else visible = exp(-(uFogParams.z * d) * (uFogParams.z * d));
  // Glows fade into the fog; they do not take its colour.
  return uAdditive == 1 ? color * visible : mix(uFogColor, color, visible);
}
)";

// The locations follow the order in which MeshCache::Upload lays out a vertex. uLightmapST places
// the mesh's second coordinates inside a shared lightmap: (0.5, 0.5) with scale 0.25, 0.25 and
// offset 0.5, 0 becomes (0.625, 0.125). The normal may leave here at any length, since the
// fragment shader normalises it.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uLightmapST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vUv2;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vUv2 = aUv2 * uLightmapST.xy + uLightmapST.zw;
  gl_Position = uViewProjection * world;
}
)";

// The light arrays hold eight entries, so uLightCount must not exceed 8. Light directions must
// have unit length, as they are used unnormalised, and a spot's inner cosine must be above its
// outer one, or smoothstep is undefined. Falloff reaches zero at the range: at half of it q is
// 0.25, the window 0.9375, and the light 0.879 / 3.5, about 0.25. Smoothness sets both the size
// and strength of highlights: 0 gives exponent 2 but no highlight, 0.5 gives 64, 1 gives 2048.
// World mapping projects along the normal's largest axis, so a floor takes its coordinates from x
// and z.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vUv2;
out vec4 oColor;

uniform vec4 uColor;  // linear rgb, alpha
uniform int uHasTexture;
uniform sampler2D uMainTex;
uniform vec4 uTexST;
uniform int uWorldMapped;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uDoubleSided;

uniform int uAmbientKind;  // 0 flat, 1 probe, 2 lightmap
uniform vec3 uAmbient;
uniform vec3 uSH[9];
uniform sampler2D uLightmap;
uniform sampler2D uLightmapDir;
uniform int uHasLightmapDir;

uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightDirCosOuter[8];
uniform vec4 uLightColorCosInner[8];
uniform int uLightType[8];

vec3 EvaluateSH(vec3 n) {
  vec3 c = uSH[0] * 0.282095
         + uSH[1] * (0.488603 * n.y) + uSH[2] * (0.488603 * n.z) + uSH[3] * (0.488603 * n.x)
         + uSH[4] * (1.092548 * n.x * n.y) + uSH[5] * (1.092548 * n.y * n.z)
         + uSH[6] * (0.315392 * (3.0 * n.z * n.z - 1.0)) + uSH[7] * (1.092548 * n.x * n.z)
         + uSH[8] * (0.546274 * (n.x * n.x - n.y * n.y));
  return max(c, vec3(0.0));
}

void main() {
  vec3 n = normalize(vNormal);
  if (uDoubleSided == 1 && !gl_FrontFacing) n = -n;

  vec4 albedo = uColor;
  if (uHasTexture == 1) {
    vec2 uv = vUv;
    if (uWorldMapped == 1) {
      vec3 a = abs(n);
      uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
    }
    uv = uv * uTexST.xy + uTexST.zw;
    vec4 t = texture(uMainTex, vec2(uv.x, 1.0 - uv.y));
    albedo *= vec4(ToLinear(t.rgb), t.a);
  }

  vec3 light;
  if (uAmbientKind == 2) {
    // Lightmaps hold the light gamma-encoded at half scale: a texel of 128 is light 1.
    light = ToLinear(2.0 * texture(uLightmap, vec2(vUv2.x, 1.0 - vUv2.y)).rgb);
    if (uHasLightmapDir == 1) {
      vec4 d = texture(uLightmapDir, vec2(vUv2.x, 1.0 - vUv2.y));
      light *= (dot(n, d.xyz - 0.5) + 0.5) / max(d.w, 1e-4);
    }
  } else if (uAmbientKind == 1) {
    light = EvaluateSH(n);
  } else {
    light = uAmbient;
  }

  vec3 toEye = normalize(uEye - vWorld);
  float shininess = exp2(10.0 * uSmoothness + 1.0);
  vec3 specular = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float attenuation = 1.0;
    if (uLightType[i] == 0) {
      l = -uLightDirCosOuter[i].xyz;
    } else {
      vec3 d = uLightPosRange[i].xyz - vWorld;
      float q = dot(d, d) / (uLightPosRange[i].w * uLightPosRange[i].w);
      if (q >= 1.0) continue;  // out of range
      l = normalize(d);
      float window = clamp(1.0 - q * q, 0.0, 1.0);
      attenuation = window * window / (1.0 + 10.0 * q);
      if (uLightType[i] == 2)
        attenuation *= smoothstep(uLightDirCosOuter[i].w, uLightColorCosInner[i].w, dot(-l, uLightDirCosOuter[i].xyz));
    }
    float lambert = max(dot(n, l), 0.0);
    vec3 c = uLightColorCosInner[i].rgb * attenuation;
    light += c * lambert;
    if (lambert > 0.0) specular += c * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess) * uSmoothness;
  }

  // Additive surfaces are glows: their colour and emission, unlit.
  vec3 color = uAdditive == 1 ? albedo.rgb + uEmission : albedo.rgb * light + specular + uEmission;
  oColor = vec4(ToGamma(ApplyFog(color, vWorld)), albedo.a);
}
)";

// Positions arrive in world space, so there is no model matrix and fog can use them directly.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Vertex colours arrive gamma-encoded and are converted here, whereas uColor is already linear.
// Without a texture the quad becomes a round dot: alpha is full up to half the radius, half at
// 0.75 and zero from 1 outwards, which also empties the corners.
constexpr const char* kParticleFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform vec4 uColor;  // linear rgb, alpha
uniform int uHasTexture;
uniform sampler2D uMainTex;
void main() {
  vec4 c = vec4(ToLinear(vColor.rgb), vColor.a) * uColor;
  if (uHasTexture == 1) {
    vec4 t = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
    c *= vec4(ToLinear(t.rgb), t.a);
  } else {
    c.a *= 1.0 - smoothstep(0.5, 1.0, length(vUv * 2.0 - 1.0));  // a soft dot
  }
  oColor = vec4(ToGamma(ApplyFog(c.rgb, vWorld)), c.a);
}
)";

// A triangle that covers the viewport; vNdc runs -1..1 over it.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel's far-plane point back into world space and takes the direction from the eye to
// it. The square root crowds the gradient towards the horizon: a direction with y = 0.25 is
// already halfway to uTop. Anything below the horizon gets uHorizon. The blend stays in
// gamma-encoded colour, so the result is written without conversion.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
in vec2 vUv;
out vec4 oColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;      // gamma-encoded, as authored
uniform vec3 uHorizon;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float up = clamp(direction.y, 0.0, 1.0);
  oColor = vec4(mix(uHorizon, uTop, sqrt(up)), 1.0);
}
)";

// Nine samples in a line, weighted to add up to 1 (0.227 + 2 * 0.3865), so brightness is kept.
// Blurring along one axis and then the other takes 18 reads per pixel instead of the 81 of a full
// square.
constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vNdc;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uDirection;  // one texel along the blur, times the spread
void main() {
  const float w[5] = float[](0.227027, 0.194595, 0.121622, 0.054054, 0.016216);
  vec4 c = texture(uSource, vUv) * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uDirection * float(i)) * w[i];
    c += texture(uSource, vUv - uDirection * float(i)) * w[i];
  }
  oColor = c;
}
)";

// Recovers the distance from the depth of a perspective projection: with planes 1 and 100, depth 0
// gives 200 / 200 = 1 and depth 1 gives 200 / 2 = 100. With focus distance 10, range 5 and
// strength 1, a point at 12 takes 0.4 of the blurred picture, and from 15 on it takes all of it.
constexpr const char* kDepthOfFieldFragment = R"(#version 330 core
in vec2 vNdc;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform sampler2D uDepth;
uniform vec2 uClipPlanes;  // near, far
uniform vec3 uFocus;       // distance, range, strength
void main() {
  float n = uClipPlanes.x, f = uClipPlanes.y;
  float z = texture(uDepth, vUv).r * 2.0 - 1.0;
  float distance = 2.0 * n * f / ((f + n) - z * (f - n));
  float blur = clamp(abs(distance - uFocus.x) / max(uFocus.y, 1e-3), 0.0, 1.0) * uFocus.z;
  oColor = mix(texture(uSharp, vUv), texture(uBlurred, vUv), blur);
}
)";

// Flips y because clip space points up: on an 800 by 600 screen, pixel (0, 0) goes to (-1, 1) and
// (800, 600) to (1, -1). Neither side of uScreenSize may be 0.
constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // window pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Multiplies the values as they come, with no gamma step and no v flip. There is no untextured
// branch, so a plain coloured quad needs a white texture on unit 0.
constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTexture;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

// The version line has to come first in GLSL, and the helpers before the body that calls them;
// bodies passed here must therefore not carry a version line.
std::string With(const char* common, const char* body) { return std::string("#version 330 core\n") + common + body; }

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Shaders still attached are only marked for deletion and go away with the program, so this is
  // right whether or not linking worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

namespace {
using Uniforms = std::initializer_list<std::pair<GLint*, const char*>>;
using Units = std::initializer_list<std::pair<const char*, int>>;

// Builds a program, finds its uniforms and gives each sampler its texture unit.
bool Link(GLuint& id, const char* vertex, const std::string& fragment, Uniforms uniforms, Units units,
          std::string& error) {
  id = BuildProgram(vertex, fragment.c_str(), error);
  // On failure id is 0 and the uniform locations are left unwritten, so they must not be used.
  if (!id) return false;
  // A name that is misspelt, or that the GLSL compiler dropped as unused, gives -1; setting a
  // uniform at -1 is silently ignored, so no error points to the mistake.
  for (const auto& [location, name] : uniforms) *location = glGetUniformLocation(id, name);
  // glUniform1i writes to the program in use, hence the order. The units stay stored in the
  // program, so drawing only has to bind textures to them.
  glUseProgram(id);
  for (const auto& [name, unit] : units) glUniform1i(glGetUniformLocation(id, name), unit);
  return true;
}
}  // namespace

// For the arrays, such as uSH and the light data, the plain name gives the location of element 0,
// from which one call with a count can fill the whole array.
bool LitProgram::Build(std::string& error) {
  return Link(id, kLitVertex, With(kCommon, kLitFragment),
              {{&model, "uModel"},
               {&viewProjection, "uViewProjection"},
               {&normalMatrix, "uNormalMatrix"},
               {&lightmapST, "uLightmapST"},
               {&color, "uColor"},
               {&hasTexture, "uHasTexture"},
               {&texST, "uTexST"},
               {&worldMapped, "uWorldMapped"},
               {&emission, "uEmission"},
               {&smoothness, "uSmoothness"},
               {&doubleSided, "uDoubleSided"},
               {&ambientKind, "uAmbientKind"},
               {&ambient, "uAmbient"},
               {&sh, "uSH"},
               {&hasLightmapDir, "uHasLightmapDir"},
               {&lightCount, "uLightCount"},
               {&lightPosRange, "uLightPosRange"},
               {&lightDirCosOuter, "uLightDirCosOuter"},
               {&lightColorCosInner, "uLightColorCosInner"},
               {&lightType, "uLightType"},
               {&eye, "uEye"},
               {&fogMode, "uFogMode"},
               {&fogColor, "uFogColor"},
               {&fogParams, "uFogParams"},
               {&additive, "uAdditive"}},
              {{"uMainTex", 0}, {"uLightmap", 1}, {"uLightmapDir", 2}}, error);
}

bool ParticleProgram::Build(std::string& error) {
  return Link(id, kParticleVertex, With(kCommon, kParticleFragment),
              {{&viewProjection, "uViewProjection"},
               {&color, "uColor"},
               {&hasTexture, "uHasTexture"},
               {&eye, "uEye"},
               {&fogMode, "uFogMode"},
               {&fogColor, "uFogColor"},
               {&fogParams, "uFogParams"},
               {&additive, "uAdditive"}},
              {{"uMainTex", 0}}, error);
}

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle
// whose overhang is clipped away. It lies at the far depth, 1.
bool SkyProgram::Build(std::string& error) {
  return Link(id, kFullScreenVertex, kSkyFragment,
              {{&inverseViewProjection, "uInverseViewProjection"}, {&eye, "uEye"}, {&top, "uTop"}, {&horizon, "uHorizon"}},
              {}, error);
}

bool BlurProgram::Build(std::string& error) {
  return Link(id, kFullScreenVertex, kBlurFragment, {{&direction, "uDirection"}}, {{"uSource", 0}}, error);
}

bool DepthOfFieldProgram::Build(std::string& error) {
  return Link(id, kFullScreenVertex, kDepthOfFieldFragment, {{&clipPlanes, "uClipPlanes"}, {&focus, "uFocus"}},
              {{"uSharp", 0}, {"uBlurred", 1}, {"uDepth", 2}}, error);
}

bool OverlayProgram::Build(std::string& error) {
  return Link(id, kOverlayVertex, kOverlayFragment, {{&screenSize, "uScreenSize"}}, {{"uTexture", 0}}, error);
}

}  // namespace sh::gl
