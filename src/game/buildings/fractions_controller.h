#pragma once
// The colour teams: each fraction's colour and material, and the territory updates
// that claim and release a disc of the ground for a fraction.
//
// A claim sweeps a ball of the disc's radius straight down through the column from 32
// above to 32 below its centre, over the colliders on `layers`: resource items
// ("Pickable") gain the fraction, buildings ("Building" trigger colliders, two levels
// below a BuildingSection) of no shared fraction are destroyed and drop a resource
// pack of the claiming fraction. Each hit collider is handled on its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Material;
}

namespace haulhold {

class FractionsController : public engine::SceneSingleton<FractionsController> {
 public:
  enum class FractionType { Blue = 0, Red = 1, Green = 2, Orange = 3, Violet = 4, Cyan = 5, Magenta = 6, Yellow = 7 };

  FractionsController() = default;
  FractionsController(const FractionsController&) = default;

  // Indexed by the fraction's number.
  std::vector<engine::Color> fractionsColors;
  std::vector<std::shared_ptr<engine::Material>> fractionsMaterials;
  // The physics layers territory updates look at.
  uint32_t layers = 0xFFFFFFFFu;

  // White, or no material, for a fraction the scene gives none (with one log line).
  engine::Color GetColor(FractionType fraction) const;
  std::shared_ptr<engine::Material> GetMaterial(FractionType fraction) const;

  // Nothing for a radius of exactly 0.
  void UpdateFractionArea(FractionType fraction, engine::Vector3 point, float radius);
  // The same sweep; only resource items lose the fraction.
  void ClearAreaFromFraction(FractionType fraction, engine::Vector3 point, float radius);
};

using FractionType = FractionsController::FractionType;

}  // namespace haulhold
