#pragma once
// Marks an object (and its children) as moving by itself, for triggers: put it on
// things that are moved by code and should meet triggers — neither a character
// mover nor a navigation agent, which count already. It counts while it is on the
// object, switched on or off.
#include "engine/core/component.h"

namespace engine {

class KinematicBody : public Component {
 public:
  KinematicBody() = default;
  KinematicBody(const KinematicBody& other) : Component(other) {}
  ~KinematicBody() override;

 protected:
  void OnAttached() override;
};

}  // namespace engine
