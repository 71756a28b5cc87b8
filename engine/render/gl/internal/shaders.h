#pragma once
// The GLSL of every program, without the version line: the backend puts its own in front
// ("#version 330 core" on the desktop, "#version 300 es" and precisions on the web).
namespace engine::gl::shaders {

// The header of a desktop OpenGL 3.3 core context.
inline constexpr const char* kDesktopHeader = "#version 330 core\n";
// The header of OpenGL ES 3.0 / WebGL 2.
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Instanced meshes: one vertex stage, a fragment stage per material shader.
extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kSkyMeshFragment;
extern const char* const kWaterFragment;
extern const char* const kRingFragment;
extern const char* const kTerritoryFragment;
extern const char* const kSpriteFragment;

extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::gl::shaders
