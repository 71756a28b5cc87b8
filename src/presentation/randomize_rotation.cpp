/*
 * Turns and shifts the object relative to its parent, leaving its height alone.
 */
#include "presentation/randomize_rotation.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace haulhold {

void RandomizeRotation::Randomize() {
  const engine::Vector3 euler = transform().LocalEulerAngles();
  transform().SetLocalRotation(engine::Quaternion::Euler(euler.x, random().Range(-360.0f, 360.0f), euler.z));
  const float dx = random().Range(-1.0f, 1.0f);
  const float dz = random().Range(-1.0f, 1.0f);
  // Added to the present position, so repeated calls add up, whereas the yaw is replaced each
  // time.
  transform().SetLocalPosition(transform().LocalPosition() + engine::Vector3{dx, 0, dz});
}

}  // namespace haulhold
