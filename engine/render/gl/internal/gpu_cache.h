#pragma once
// Meshes and textures as GL objects, uploaded on first use and again whenever their
// Version() moves; ones not drawn for a while are freed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/color32.h"
#include "engine/render/gl/internal/gl.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::gl {

// Vertex attribute locations shared by the mesh programs.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kColor = 2,
  kUv = 3,
  kModel = 4,     // four columns: 4..7
  kProperty = 8,  // up to three slots: 8..10
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  Bounds bounds;
  uint64_t lastFrame = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const Mesh& mesh, uint64_t frame);
  // Frees what was not drawn in the last `frames` frames.
  void Evict(uint64_t frame, uint64_t frames);
  size_t Count() const { return meshes_.size(); }

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

// The next smaller mipmap level of a `width` × `height` picture (rows from the bottom):
// half the size, at least one pixel, each pixel the rounded mean of the two by two it
// starts at (a picture one pixel across repeats it; an odd last row or column is left
// out). Drivers may make mipmaps with a shader of their own, which a software rasteriser
// compiles on the spot (most of a tenth of a second): the CPU does it here.
struct MipLevel {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
};
MipLevel HalveForMipmap(const std::vector<Color32>& pixels, int width, int height);

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture's GL name; a plain white one for none or an empty texture.
  GLuint Get(const Texture2D* texture, uint64_t frame);
  GLuint White();
  void Evict(uint64_t frame, uint64_t frames);

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<const Texture2D*, Entry> textures_;
  GLuint white_ = 0;
};

}  // namespace engine::gl
