#pragma once
// Shared geometry: positions, normals, vertex colours, uvs and triangles (clockwise
// seen from the front, as in the game's left-handed frame). Meshes are shared through
// std::shared_ptr; a backend re-uploads one when Version() moves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/bounds.h"
#include "engine/render/color32.h"
#include "engine/render/content_version.h"

namespace engine {

class Mesh {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  // Refused (one error line) when the triangles point past the new vertex count.
  // Normals, colours or uvs of another length are left as they are: a backend uses
  // only the attributes whose length matches the vertex count.
  void SetVertices(std::vector<Vector3> vertices);

  // The attribute setters take one value per vertex or none (an empty list removes
  // the attribute); any other length is refused with one error line.
  const std::vector<Vector3>& Normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals);
  const std::vector<Color32>& Colors() const { return colors_; }
  void SetColors(std::vector<Color32> colors);
  const std::vector<Vector2>& Uv() const { return uv_; }
  void SetUv(std::vector<Vector2> uv);

  // Three indices per triangle, each below the vertex count (else refused).
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  void SetTriangles(std::vector<uint32_t> triangles);

  // The box around the vertices, kept up to date by SetVertices.
  const Bounds& GetBounds() const { return bounds_; }

  // Removes everything.
  void Clear();

  // Grows with every change; no other mesh or texture has the same (content_version.h).
  uint64_t Version() const { return version_; }

 private:
  template <class T>
  bool SetAttribute(std::vector<T>& into, std::vector<T>& from, const char* what);

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = NextContentVersion();
};

}  // namespace engine
