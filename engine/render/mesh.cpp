/*
 * Stores the vertex data and refuses input that would break it: each setter checks before it moves
 * anything in, so a refused call leaves the mesh and its version as they were. Triangles are
 * checked against the vertices present, so vertices are set first; to shrink a mesh, replace or
 * empty its triangles before its vertices.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (!triangles_.empty()) {
    uint32_t highest = *std::max_element(triangles_.begin(), triangles_.end());
    if (highest >= vertices.size()) {
      Log::Error(Format("Mesh '{0}': {1} vertices are too few for its triangles (index {2}).", name_,
                        vertices.size(), highest));
      return;
    }
  }
  vertices_ = std::move(vertices);
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Midpoint and full size: x running from -1 to 3 gives centre 1 and size 4.
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
  }
  version_ = NextContentVersion();
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& into, std::vector<T>& from, const char* what) {
  // An empty list passes whatever the vertex count, which is how an attribute is removed.
  if (!from.empty() && from.size() != vertices_.size()) {
    Log::Error(Format("Mesh '{0}': {1} {2} for {3} vertices.", name_, from.size(), what, vertices_.size()));
    return false;
  }
  into = std::move(from);
  version_ = NextContentVersion();
  return true;
}

void Mesh::SetNormals(std::vector<Vector3> normals) { SetAttribute(normals_, normals, "normals"); }
void Mesh::SetColors(std::vector<Color32> colors) { SetAttribute(colors_, colors, "colours"); }
void Mesh::SetUv(std::vector<Vector2> uv) { SetAttribute(uv_, uv, "uvs"); }

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  // Seven indices leave a remainder of 1 and are refused; an empty list passes and removes the
  // triangles.
  if (triangles.size() % 3 != 0) {
    Log::Error(Format("Mesh '{0}': {1} triangle indices are not whole triangles.", name_, triangles.size()));
    return;
  }
  for (uint32_t i : triangles) {
    if (i >= vertices_.size()) {
      Log::Error(Format("Mesh '{0}': triangle index {1} is past its {2} vertices.", name_, i, vertices_.size()));
      return;
    }
  }
  triangles_ = std::move(triangles);
  version_ = NextContentVersion();
}

// The name stays.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  version_ = NextContentVersion();
}

}  // namespace engine
