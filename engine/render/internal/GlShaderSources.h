#pragma once

namespace engine::glsl {

// GLSL ES 3.00 sources, so the same text serves WebGL 2. The mesh shaders
// are compiled once per look with "#define KIND <n>" (ShaderKind's order)
// put after the version line.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFxVertex;
extern const char* const kFxFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// The finished frame drawn over the whole window, one texel per pixel.
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace engine::glsl
