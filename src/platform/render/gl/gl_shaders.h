#pragma once
// Inside the OpenGL renderer: the shader programs and where their uniforms are. Colours reach the
// shaders linear (converted on the CPU); the shaders write gamma-encoded colour.

#include <array>
#include <string>

#include <epoxy/gl.h>

namespace sh::gl {

// A linked program; 0 when building failed (the reason in `error`).
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// Samplers take fixed texture units: the main texture 0, the lightmap 1, its direction 2.
struct LitProgram {
  GLuint id = 0;
  GLint model, viewProjection, normalMatrix, lightmapST;
  GLint color, hasTexture, texST, worldMapped, emission, smoothness, doubleSided;
  GLint ambientKind, ambient, sh, hasLightmapDir;
  GLint lightCount, lightPosRange, lightDirCosOuter, lightColorCosInner, lightType;
  GLint eye, fogMode, fogColor, fogParams, additive;
  bool Build(std::string& error);
};

struct ParticleProgram {
  GLuint id = 0;
  GLint viewProjection, color, hasTexture, eye, fogMode, fogColor, fogParams, additive;
  bool Build(std::string& error);
};

struct SkyProgram {
  GLuint id = 0;
  GLint inverseViewProjection, eye, top, horizon;
  bool Build(std::string& error);
};

// Separable blur (one direction per pass; its source on unit 0) and the depth-of-field composite
// (sharp picture 0, blurred 1, depth 2).
struct BlurProgram {
  GLuint id = 0;
  GLint direction;
  bool Build(std::string& error);
};

struct DepthOfFieldProgram {
  GLuint id = 0;
  GLint clipPlanes, focus;
  bool Build(std::string& error);
};

struct OverlayProgram {
  GLuint id = 0;
  GLint screenSize;  // its texture on unit 0
  bool Build(std::string& error);
};

}  // namespace sh::gl
