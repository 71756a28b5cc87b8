/*
 * Each cache maps an object's address to its GL names, the version they were uploaded from and the
 * frame they were last asked for. Get uploads when there is no GL object yet or the version
 * differs, and stamps the frame; Evict deletes entries whose stamp is too old, and the destructors
 * delete the rest. Textures that are not point-filtered also get a full mipmap chain, made on the
 * CPU by halving level after level. All of this, destructors included, needs the GL context
 * current.
 */
#include "engine/render/gl/internal/gpu_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"

namespace engine::gl {

namespace {

// One vertex as the GPU takes it: every attribute at the same place in every mesh.
struct Vertex {
  Vector3 position, normal;
  Color32 color;
  Vector2 uv;
};

void Upload(const Mesh& mesh, GpuMesh& g) {
  // The names are made once and reused by later uploads, which replace the buffers' contents.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  // Every mesh gets every attribute, interleaved the same way, what it lacks filled in
  // as the shaders read its absence (no normal: shaded by its faces; white; uv 0). A
  // software rasteriser compiles a program's vertex stage for each layout of attributes
  // it meets (the driver keys separate attributes by their offsets, which follow the
  // vertex count): one layout, one compile.
  const size_t n = static_cast<size_t>(mesh.VertexCount());
  // An attribute array counts as present when it has exactly one entry per vertex; one of any
  // other length is treated as missing, so the loop below cannot read past its end.
  const bool normals = mesh.Normals().size() == n, colors = mesh.Colors().size() == n, uvs = mesh.Uv().size() == n;
  std::vector<Vertex> vertices(n);
  for (size_t i = 0; i < n; ++i)
    vertices[i] = {mesh.Vertices()[i], normals ? mesh.Normals()[i] : Vector3{},
                   colors ? mesh.Colors()[i] : Color32{255, 255, 255, 255}, uvs ? mesh.Uv()[i] : Vector2{}};

  glBindVertexArray(g.vao);
  // Must be bound before the pointer calls below: each of them records the buffer bound at that
  // moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  auto offset = [](size_t o) { return reinterpret_cast<const void*>(o); };
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kColor);
  // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, uv)));
  // The element buffer binding is part of the vertex array's state, so it is made while g.vao is
  // bound, and the array is unbound afterwards to keep later bindings out of it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(uint32_t)),
               mesh.Triangles().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.Triangles().size());
  g.bounds = mesh.GetBounds();
  g.version = mesh.Version();
}

void Release(const GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
}

}  // namespace

MipLevel HalveForMipmap(const std::vector<Color32>& pixels, int width, int height) {
  MipLevel out;
  out.width = std::max(width / 2, 1);
  out.height = std::max(height / 2, 1);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // Clamping to the last row and column lets a picture one pixel wide or high supply the same
  // pixel twice.
  auto at = [&](int x, int y) -> const Color32& {
    return pixels[static_cast<size_t>(std::min(y, height - 1) * width + std::min(x, width - 1))];
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Color32 *a = &at(2 * x, 2 * y), *b = &at(2 * x + 1, 2 * y), *c = &at(2 * x, 2 * y + 1),
                    *d = &at(2 * x + 1, 2 * y + 1);
      auto mean = [&](uint8_t Color32::*channel) {
        // The 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11 where 43 / 4
        // would give 10. The sum is done in int, so four bytes cannot overflow it.
        return static_cast<uint8_t>((a->*channel + b->*channel + c->*channel + d->*channel + 2) / 4);
      };
      out.pixels[static_cast<size_t>(y * out.width + x)] = {mean(&Color32::r), mean(&Color32::g), mean(&Color32::b),
                                                            mean(&Color32::a)};
    }
  return out;
}

MeshCache::~MeshCache() {
  for (auto& [mesh, g] : meshes_) Release(g);
}

const GpuMesh& MeshCache::Get(const Mesh& mesh, uint64_t frame) {
  GpuMesh& g = meshes_[&mesh];
  // The test of vao catches a new entry, whose version 0 might equal the mesh's own. The reference
  // returned stays good while other meshes are added, until Evict drops this entry.
  if (g.version != mesh.Version() || !g.vao) Upload(mesh, g);
  g.lastFrame = frame;
  return g;
}

void MeshCache::Evict(uint64_t frame, uint64_t frames) {
  std::erase_if(meshes_, [&](auto& entry) {
    // Adding on the left avoids the unsigned wrap that frame - frames would give in the first
    // frames. With frames = 60, a mesh last used in frame 100 is kept through 160 and freed in
    // 161.
    if (entry.second.lastFrame + frames >= frame) return false;
    Release(entry.second);
    return true;
  });
}

TextureCache::~TextureCache() {
  for (auto& [texture, e] : textures_) glDeleteTextures(1, &e.id);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::White() {
  if (!white_) {
    // Sampled the way the pictures are (filtered, mipmapped, clamped), so a shader that
    // takes both meets one sampler state: a software rasteriser compiles one per state.
    const std::vector<uint8_t> pixels(2 * 2 * 4, 255);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The single pixel of level 1 reads the first four bytes of the same white data.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return white_;
}

GLuint TextureCache::Get(const Texture2D* texture, uint64_t frame) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return White();
  Entry& e = textures_[texture];
  e.lastFrame = frame;
  // A hit binds nothing, while an upload leaves the texture bound to the active unit, so callers
  // should bind the returned name themselves.
  if (e.id && e.version == texture->Version()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows run from the bottom up in both the texture and GL.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  bool point = texture->Filter() == FilterMode::Point;
  int levels = 1;
  if (!point) {
    MipLevel level = HalveForMipmap(texture->Pixels(), texture->Width(), texture->Height());
    // On leaving, levels is the index of the last level uploaded: a 5 × 3 picture gives 2 × 1 as
    // level 1 and 1 × 1 as level 2.
    for (;; ++levels) {
      glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.pixels.data());
      if (level.width == 1 && level.height == 1) break;
      level = HalveForMipmap(level.pixels, level.width, level.height);
    }
  }
  // GL takes a mipmapped texture as complete only if its levels up to this maximum, or down to 1 ×
  // 1, are there. Point-filtered ones have just level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, point ? 0 : levels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture->Wrap() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e.version = texture->Version();
  return e.id;
}

void TextureCache::Evict(uint64_t frame, uint64_t frames) {
  std::erase_if(textures_, [&](auto& entry) {
    if (entry.second.lastFrame + frames >= frame) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

}  // namespace engine::gl
