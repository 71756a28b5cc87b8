#pragma once
// A floating label in the world, a plus sign and an amount beside an icon, that rises,
// shrinks and fades out over animTime, turned to the game camera in the vertical plane.
// ScoreTextSpawner publishes the label's template and shows labels from a pool.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace haulhold {

class ScoreText : public engine::Component {
 public:
  ScoreText() = default;
  ScoreText(const ScoreText& other)
      : engine::Component(other),
        text(other.text),
        icon(other.icon),
        moveUpDistance(other.moveUpDistance),
        animTime(other.animTime),
        scale(other.scale),
        animColorCureve(other.animColorCureve),
        initialScale(other.initialScale) {}

  // On a world-space canvas.
  engine::Ref<engine::Text> text;
  engine::Ref<engine::SpriteRenderer> icon;
  float moveUpDistance = 2;
  // Seconds of the rise, the shrink and the fades.
  float animTime = 0.5f;
  // The uniform scale it ends at.
  float scale = 0.5f;
  // The easing of both fades.
  engine::AnimationCurve animColorCureve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Its local x scale when Initialize ran.
  float initialScale = 1;

  // Put away until played.
  void Initialize();
  // "+" and the amount, abbreviated, in `color`; then PlayLocal.
  void SetGoldAndPlay(engine::Vector3 position, engine::Color color, uint64_t gold);
  // In world space: rises to `position` + moveUpDistance.
  void Play(engine::Vector3 position);
  // Under the game camera: rises along the camera's up.
  void PlayLocal(engine::Vector3 position);
  // Parked far away, opaque and at its first size, ready to play again.
  void ResetText();

  void Update() override;

 private:
  void Animate(bool local, engine::Vector3 position);
};

class ScoreTextSpawner : public engine::SceneSingleton<ScoreTextSpawner> {
 public:
  ScoreTextSpawner() = default;
  ScoreTextSpawner(const ScoreTextSpawner& other) : SceneSingleton(other), scoreTextPrefab(other.scoreTextPrefab) {}

  // A template whose root carries a ScoreText.
  engine::PrefabRef scoreTextPrefab;

  // Does nothing.
  void ShowText(engine::Vector3) {}
  // A label from the pool (a new one when all are playing) showing "+amount" at
  // `worldPosition`.
  ScoreText* Spawn(engine::Vector3 worldPosition, uint64_t amount, engine::Color color);
  int PoolSize() const { return static_cast<int>(pool_.size()); }

 private:
  std::vector<engine::Ref<ScoreText>> pool_;
};

}  // namespace haulhold
