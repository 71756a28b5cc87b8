#pragma once
// The characters' cosmetic looks, unlocked in the shop: hats and headgear on the head,
// colour patterns and a scarf on the body. Each look is a mesh painted in its own
// colours (vertex colours over the white "looks" material) that fits the character's
// parts (characters.h), and two shop pictures: the look itself and its dark silhouette.
//
// Ids are the looks' saved numbers: they never change and are never reused.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class ArtLibrary;

struct LookInfo {
  int id;
  // Shown to the player ("Top Hat").
  std::string name;
  // The assets' names: mesh "look_<key>", sprites "look_<key>" and "look_<key>_silhouette".
  std::string key;
};

// Every look, in the shop's order.
const std::vector<LookInfo>& CosmeticLooks();
// None for an id that is no look's.
const LookInfo* FindLook(int id);

std::shared_ptr<engine::Mesh> BuildLookMesh(int id);
// 256 units square; the silhouette is the same outline in one dark colour.
std::shared_ptr<const engine::Sprite> MakeLookSprite(int id, bool silhouette);

// The object a look was put on as: a child named "Look" of the character's part it
// sits on (its head or its body). Put below `characterRoot` as AddCharacterLook builds
// it; a look put on before is taken off first, and -1 (or an id that is no look's)
// leaves none. Null when nothing is worn.
engine::GameObject* WearLook(engine::GameObject& characterRoot, ArtLibrary& art, int id);

}  // namespace haulhold
