#pragma once
// Checks shared by the art tests: whether a mesh is well formed, closed and wound
// clockwise seen from outside (so Cross(b - a, c - a) points out of each face).
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/format.h"
#include "engine/render/mesh.h"

namespace art_test {

using engine::Vector3;

// Everything a backend would trip over: whole triangles, indices in range, attributes
// of the right length, unit normals, no slivers, and each triangle's winding agreeing
// with its vertex normals (smooth parts carry normals of their own).
inline std::vector<std::string> WellFormedProblems(const engine::Mesh& m) {
  std::vector<std::string> out;
  const auto& v = m.Vertices();
  const auto& n = m.Normals();
  const auto& t = m.Triangles();
  if (v.empty() || t.empty()) out.push_back("empty");
  if (t.size() % 3) out.push_back("indices are not whole triangles");
  if (n.size() != v.size()) out.push_back("normals do not match the vertices");
  if (m.Colors().size() != v.size()) out.push_back("colours do not match the vertices");
  for (uint32_t i : t)
    if (i >= v.size()) {
      out.push_back(engine::Format("index {0} out of range", i));
      return out;
    }
  if (n.size() != v.size()) return out;
  for (size_t i = 0; i < n.size(); ++i)
    if (std::fabs(n[i].magnitude() - 1.0f) > 1e-3f) {
      out.push_back(engine::Format("normal {0} has length {1}", i, n[i].magnitude()));
      break;
    }
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    Vector3 a = v[t[k]], b = v[t[k + 1]], c = v[t[k + 2]];
    Vector3 face = Vector3::Cross(b - a, c - a);
    if (face.magnitude() < 1e-9f) {
      out.push_back(engine::Format("triangle {0} is degenerate", k / 3));
      break;
    }
    Vector3 normals = n[t[k]] + n[t[k + 1]] + n[t[k + 2]];
    if (Vector3::Dot(face, normals) <= 0) {
      out.push_back(engine::Format("triangle {0} is wound against its normals", k / 3));
      break;
    }
  }
  return out;
}

// The volume enclosed, positive when faces are clockwise seen from outside.
inline double SignedVolume(const engine::Mesh& m) {
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  double sum = 0;
  for (size_t k = 0; k + 2 < t.size(); k += 3) {
    Vector3 a = v[t[k]], b = v[t[k + 1]], c = v[t[k + 2]];
    sum += Vector3::Dot(a, Vector3::Cross(b, c));
  }
  // Cross(b - a, c - a) points outwards for these faces, so each adds its cone to the origin.
  return sum / 6.0;
}

// Directed edges (corners matched by position) that are not balanced by as many edges
// running the other way. Zero for any union of closed, consistently wound parts.
inline int UnbalancedEdges(const engine::Mesh& m) {
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  // Weld corners that lie within a hair of each other: faces of one part compute a
  // shared corner along different sums.
  std::vector<int> id(v.size());
  std::map<std::tuple<long, long, long>, std::vector<int>> cells;
  std::vector<Vector3> welded;
  const float cell = 1e-3f;
  for (size_t i = 0; i < v.size(); ++i) {
    long cx = std::lround(v[i].x / cell), cy = std::lround(v[i].y / cell), cz = std::lround(v[i].z / cell);
    int found = -1;
    for (long dx = -1; dx <= 1 && found < 0; ++dx)
      for (long dy = -1; dy <= 1 && found < 0; ++dy)
        for (long dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = cells.find({cx + dx, cy + dy, cz + dz});
          if (it == cells.end()) continue;
          for (int w : it->second)
            if ((welded[static_cast<size_t>(w)] - v[i]).magnitude() < 1e-4f) {
              found = w;
              break;
            }
        }
    if (found < 0) {
      found = static_cast<int>(welded.size());
      welded.push_back(v[i]);
      cells[{cx, cy, cz}].push_back(found);
    }
    id[i] = found;
  }
  std::map<std::pair<int, int>, int> edges;
  for (size_t k = 0; k + 2 < t.size(); k += 3)
    for (int e = 0; e < 3; ++e) {
      int a = id[t[k + static_cast<size_t>(e)]], b = id[t[k + static_cast<size_t>((e + 1) % 3)]];
      if (a == b) continue;
      if (a < b)
        ++edges[{a, b}];
      else
        --edges[{b, a}];
    }
  int unbalanced = 0;
  for (const auto& [edge, count] : edges) unbalanced += std::abs(count);
  return unbalanced;
}

}  // namespace art_test
