#pragma once
// Marks an object (and its children) as moving by itself, for triggers: put it on
// things that are moved by code and should meet triggers — neither a character
// mover nor a navigation agent, which count already.
#include "engine/core/component.h"

namespace engine {

class KinematicBody : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
