#pragma once
// A template (prefab): a named builder that fills a fresh root object with its
// components, children and field values. Scene::Instantiate runs it and then the
// creation and enable callbacks of the new tree, inside the call.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  // The template's own placement, used when Instantiate is not given one.
  Vector3 position;
  Quaternion rotation;
};

using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, std::function<void(GameObject&)> build,
                            Vector3 position = {}, Quaternion rotation = {}) {
  return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build), position, rotation});
}

}  // namespace engine
