#pragma once
// A group of resource items that exists only while it is unpacked: it turns to a
// random yaw, hands its items to the live level, gives them the conquering fraction,
// throws each from its centre along an arc to its own place, and is destroyed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/buildings/fractions_controller.h"

namespace haulhold {

class Pickable;

class ResourcesPack : public engine::Component {
 public:
  struct InitialTransform {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };

  // Children of the pack, each at its place.
  std::vector<engine::Ref<Pickable>> pickables;
  // Each item's world place when unpacked: where its flight ends.
  std::vector<InitialTransform> initialTransforms;

  void Unpack(FractionType fraction);
};

}  // namespace haulhold
