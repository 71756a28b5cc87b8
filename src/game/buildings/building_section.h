#pragma once
// One of a building's three sections (built content, placeholder lot, ruins): the
// objects it shows and hides as a whole and, for the content, one model per level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace haulhold {

class Building;

class BuildingSection : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> parts;
  // Index = level number.
  std::vector<engine::Ref<engine::Renderer>> models;

  Building* Parent() const { return parent_.Get(); }
  void Initialize(Building* parent) { parent_ = parent; }

  void ShowParts();
  void HideParts();
  void Show() { ShowParts(); }
  void Hide() { HideParts(); }
  // Shows the model at that index with a punch of scale and hides every other one; an
  // index without a model hides them all.
  void SetModel(int indexOfRenderer);
  void PopupModel(engine::Transform& model);

  void OnDestroy() override;

 private:
  engine::Ref<Building> parent_;
};

}  // namespace haulhold
