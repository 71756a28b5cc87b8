#pragma once
// GL entry points for this folder's own code; nothing outside engine/render/gl includes it.
// Only what OpenGL 3.3 core and OpenGL ES 3.0 share is used, so the web build can take
// the same code with the ES header line.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <epoxy/gl.h>
#endif
