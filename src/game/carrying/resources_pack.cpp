/*
 * Scatters a pack's items: each one's place is recorded, then it is moved to the centre and thrown
 * back to that place. The pack destroys itself at the end, so it can be unpacked once.
 */
#include "game/carrying/resources_pack.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/carrying/backpack_item.h"
#include "game/carrying/pickable.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"

namespace haulhold {

using engine::Vector3;

namespace {
constexpr float kThrowTime = 0.8f;
}

void ResourcesPack::Unpack(FractionType fraction) {
  const Vector3 euler = transform().EulerAngles();
  // Turned before the places are read below, so the landing points turn with the pack.
  transform().SetRotation(engine::Quaternion::Euler(euler.x, random().Range(-360.0f, 360.0f), euler.z));

  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  engine::Transform* container = level ? level->ResourcesContainer() : nullptr;

  initialTransforms.assign(pickables.size(), {});
  const Vector3 centre = transform().Position();
  for (size_t i = 0; i < pickables.size(); ++i) {
    Pickable* pickable = pickables[i];
    if (!pickable) continue;
    engine::Transform& t = pickable->transform();
    // Must be read before the item is moved to the centre.
    initialTransforms[i] = {t.Position(), t.Rotation()};
    t.SetPosition(centre);
    // Takes the item out of the pack, which would otherwise take it along when destroyed.
    t.SetParent(container, true);
    pickable->SetFraction(fraction);
    if (BackpackItem* item = pickable->BackpackItem())
      item->MoveWorld(initialTransforms[i].position, kThrowTime, Vector3::zero(), true, nullptr);
  }
  scene().Destroy(gameObject());
}

}  // namespace haulhold
