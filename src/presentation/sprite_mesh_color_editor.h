#pragma once
// Paints every vertex of its object's mesh with one colour when enabled, then removes
// itself: the painting happens once per object. The mesh is shared, so every object
// drawing it shows the paint.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {
class Mesh;
}

namespace haulhold {

class SpriteMeshColorEditor : public engine::Component {
 public:
  engine::Color color = engine::Color::white();
  std::shared_ptr<engine::Mesh> mesh;  // found when enabled

  void OnEnable() override;
};

}  // namespace haulhold
