#pragma once
// Inside the OpenGL renderer: the shader programs and where their uniforms are. Colours reach the
// shaders linear (converted on the CPU); the shaders write gamma-encoded colour.

#include <array>
#include <string>

#include <epoxy/gl.h>

namespace sh::gl {

// A linked program; 0 when building failed (the reason in `error`).
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

struct LitProgram {
  GLuint id = 0;
  GLint model, viewProjection, normalMatrix, lightmapST;
  GLint color, hasTexture, mainTex, texST, worldMapped, emission, smoothness, doubleSided;
  GLint ambientKind, ambient, sh, lightmap, lightmapDir, hasLightmapDir;
  GLint lightCount, lightPosRange, lightDirCosOuter, lightColorCosInner, lightType;
  GLint eye, fogMode, fogColor, fogParams, additive;
  bool Build(std::string& error);
};

struct ParticleProgram {
  GLuint id = 0;
  GLint viewProjection, color, hasTexture, mainTex, eye, fogMode, fogColor, fogParams, additive;
  bool Build(std::string& error);
};

struct SkyProgram {
  GLuint id = 0;
  GLint inverseViewProjection, eye, top, horizon;
  bool Build(std::string& error);
};

// Separable blur (one direction per pass) and the depth-of-field composite.
struct BlurProgram {
  GLuint id = 0;
  GLint source, direction;
  bool Build(std::string& error);
};

struct DepthOfFieldProgram {
  GLuint id = 0;
  GLint sharp, blurred, depth, clipPlanes, focus;
  bool Build(std::string& error);
};

struct OverlayProgram {
  GLuint id = 0;
  GLint screenSize, texture;
  bool Build(std::string& error);
};

}  // namespace sh::gl
