#pragma once
// Segmented bars built from templates. ProgressBarElements: a row of segments between a
// number at each end ("3 ■■□□ 4"), the segments up to an index drawn filled.
// ProgressBarLevel: a row of bars for steps, those before the current one completed, the
// current one larger, the rest locked.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Sprite;
class GameObject;
class Text;
}  // namespace engine

namespace haulhold {

class ProgressBarElement : public engine::Component {
 public:
  std::shared_ptr<const engine::Sprite> fiiled;
  std::shared_ptr<const engine::Sprite> stroke;
  engine::Ref<engine::Image> baseImage;

  void SetComleted();
  void SetNotComleted();
};

class ProgressBarNumber : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void SetNumber(int value);
};

class ProgressBarElements : public engine::Component {
 public:
  ProgressBarElements() = default;
  ProgressBarElements(const ProgressBarElements& other)
      : engine::Component(other),
        progressBarNumberPrefab(other.progressBarNumberPrefab),
        progressBarElementPrefab(other.progressBarElementPrefab) {}

  // Templates whose root carries a ProgressBarNumber and a ProgressBarElement.
  engine::PrefabRef progressBarNumberPrefab;
  engine::PrefabRef progressBarElementPrefab;
  std::vector<engine::Ref<ProgressBarElement>> progressBarElements;

  // The first number, `count` segments and the last number, as children in that order.
  void CreateBars(int count, int firstsNumber, int lastNumber);
  void RemoveBars();
  // Segments up to and including `lastCompletedElementBarIndex` filled, the rest open.
  void UpdateBarElements(int lastCompletedElementBarIndex);

 private:
  ProgressBarNumber* AddNumber(int value);
};

class ProgressBarLevelBar : public engine::Component {
 public:
  engine::Ref<engine::Image> baseImage;
  engine::Color colorCompleted = engine::Color::white();
  engine::Color colorCurrent = engine::Color::white();
  engine::Color colorLocked = engine::Color::grey();

  void SetComleted();
  void SetCurrent();
  void SetLocked();

 private:
  void Show(engine::Color color, float scale);
};

class ProgressBarLevel : public engine::Component {
 public:
  static constexpr float kCurrentScale = 1.25f;

  ProgressBarLevel() = default;
  ProgressBarLevel(const ProgressBarLevel& other)
      : engine::Component(other),
        barsContainer(other.barsContainer),
        barPrefab(other.barPrefab),
        barsCount(other.barsCount),
        leftImage(other.leftImage),
        rightImage(other.rightImage) {}

  // Its transform holds the bars.
  engine::Ref<engine::GameObject> barsContainer;
  // A template whose root carries a ProgressBarLevelBar.
  engine::PrefabRef barPrefab;
  // What CreateBars(-1) creates.
  int barsCount = 5;
  engine::Ref<engine::Image> leftImage;
  engine::Ref<engine::Image> rightImage;
  std::vector<engine::Ref<ProgressBarLevelBar>> bars;

  // -1: barsCount bars.
  void CreateBars(int count);
  void RemoveBars();
  // Before `currentBarIndex` completed, at it current, after it locked.
  void UpdateBars(int currentBarIndex);
  void SetLeftImage(std::shared_ptr<const engine::Sprite> sprite);
  void SetRightImage(std::shared_ptr<const engine::Sprite> sprite);
};

}  // namespace haulhold
