#pragma once
// Puts low-poly meshes together from primitives. Every triangle is wound clockwise
// when seen from outside in the game's left-handed frame, so Cross(b - a, c - a)
// points out of the face; the GL backend culls with clockwise front faces.
//
// Flat parts get one vertex per triangle corner with the face's normal and colour
// (the faceted look); smooth parts share their vertices and carry radial normals
// (the rounded characters). Primitives are placed by the current transform, which
// Push/Pop compose like a scene hierarchy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/color32.h"
#include "engine/render/mesh.h"

namespace haulhold {

enum class Shading { Flat, Smooth };

class MeshBuilder {
 public:
  MeshBuilder();

  // ---- placement of what is added next
  void Push(engine::Vector3 position, engine::Quaternion rotation = engine::Quaternion::identity(),
            engine::Vector3 scale = engine::Vector3::one());
  void Pop();

  // Each face's colour is scaled by up to ±amount in brightness, the same for the same
  // face in every run: it breaks up large flat areas the way hand-painted low-poly does.
  void SetFaceJitter(float amount) { jitter_ = amount; }

  // ---- raw faces (corners clockwise seen from the front)
  void AddTriangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color32 color);
  void AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Color32 color);

  // ---- closed primitives
  // An axis-aligned box (before the transform). `top` colours the upward face.
  void AddBox(engine::Vector3 center, engine::Vector3 size, engine::Color32 color);
  void AddBox(engine::Vector3 center, engine::Vector3 size, engine::Color32 sides, engine::Color32 top);
  // A box whose edges are bevelled with `radius`, in `segments` steps per quarter turn.
  void AddRoundedBox(engine::Vector3 center, engine::Vector3 size, float radius, int segments,
                     engine::Color32 color);
  void AddRoundedBox(engine::Vector3 center, engine::Vector3 size, float radius, int segments,
                     engine::Color32 sides, engine::Color32 top);
  // A prism or cone standing on `base`: a regular polygon of `sides` at the bottom and
  // top; a top radius of 0 is a cone. `angle` turns the polygon about y (degrees).
  void AddFrustum(engine::Vector3 base, float bottomRadius, float topRadius, float height, int sides,
                  engine::Color32 side, engine::Color32 caps, float angle = 0);
  void AddCylinder(engine::Vector3 base, float radius, float height, int sides, engine::Color32 side,
                   engine::Color32 caps, float angle = 0) {
    AddFrustum(base, radius, radius, height, sides, side, caps, angle);
  }
  // A capsule along y centred on `center`: `height` from end to end, hemispherical ends
  // of `radius`; a height of 2 × radius is a sphere. `rings` per hemisphere.
  void AddCapsule(engine::Vector3 center, float radius, float height, int rings, int segments,
                  engine::Color32 color, Shading shading);
  void AddSphere(engine::Vector3 center, float radius, int rings, int segments, engine::Color32 color,
                 Shading shading) {
    AddCapsule(center, radius, 2 * radius, rings, segments, color, shading);
  }
  // A faceted ball from a subdivided icosahedron, each corner pushed in or out by up to
  // `roughness` × radius (seeded), so rocks are lumpy but stay closed.
  void AddRock(engine::Vector3 center, engine::Vector3 radii, int subdivisions, float roughness, uint32_t seed,
               engine::Color32 color);
  // A convex polygon in the xy plane (clockwise seen from -z, i.e. from the front),
  // extruded from z = -depth / 2 to +depth / 2: gable roofs, wedges.
  void AddPrism(const std::vector<engine::Vector2>& polygon, float depth, engine::Color32 sides,
                engine::Color32 caps);

  // ---- result
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  std::shared_ptr<engine::Mesh> Build(std::string name) const;

 private:
  struct Frame {
    engine::Matrix4x4 matrix;
    engine::Matrix4x4 normalMatrix;  // inverse transpose
    bool mirrored;
  };
  void BoxFaces(engine::Vector3 center, engine::Vector3 size, float radius, int segments, engine::Color32 sides,
                engine::Color32 top);
  uint32_t AddVertex(engine::Vector3 localPosition, engine::Vector3 localNormal, engine::Color32 color);
  void AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c);
  engine::Color32 Jittered(engine::Color32 c);
  const Frame& Top() const { return frames_.back(); }

  std::vector<Frame> frames_;
  std::vector<engine::Vector3> positions_;
  std::vector<engine::Vector3> normals_;
  std::vector<engine::Color32> colors_;
  std::vector<uint32_t> indices_;
  float jitter_ = 0;
  uint32_t faceCounter_ = 0;
};

}  // namespace haulhold
