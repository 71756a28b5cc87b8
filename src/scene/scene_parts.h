#pragma once
// Pieces every playable scene has: the pointer (input controller and joystick) and the
// interface's event system, and the game camera that follows a character with the
// joystick drawn just in front of it.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace haulhold {

class CameraAgent;

// The input controller (created first: it finds the event system when the scene
// starts), the joystick, and the event system with its input module.
void AddPointer(engine::Scene& scene);
// The main camera behind and above `target`, following it, with the joystick's ring
// and knob on a plane in front of it.
CameraAgent& AddGameCamera(engine::Scene& scene, engine::GameObject& target);

}  // namespace haulhold
