#pragma once
// A structure of a level, owned by fractions, bought and upgraded with resources.
// Level 0 is the unbought lot; definition k holds the price of the step from k to
// k + 1, so with n definitions the levels run 0 … n − 1. Characters pay items into the
// live price; when it is paid the building rises a level.
//
// Scene structure the game relies on:
// - a building has three sections, each a child object with a BuildingSection:
//   `content` (the built building, one model per level), `placeholder` (the unbought
//   lot) and `destroyedPlace` (the ruins);
// - the content and the placeholder each have exactly one trigger collider tagged
//   "Building", on an object two levels below the section's object
//   (collider -> its parent -> the section); the ruins have none;
// - resource items are tagged "Pickable"; the player's character carries a child named
//   "Collider" tagged "Player" with a trigger collider;
// - territory sweeps look at the layers of FractionsController::layers.
// A paying character and a territory claim find the building from a "Building"
// collider through that section's Parent.
//
// Destroyed buildings stay ruins: they take no payment, their price no longer levels
// them up, and their "Building" colliders are switched off so that no later claim
// finds them again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_static.h"
#include "game/buildings/i_fractionable.h"
#include "game/buildings/i_payable.h"
#include "game/buildings/price.h"
#include "save/building_record.h"

namespace haulhold {

class BuildingSection;
class PriceTag;

class Building : public engine::Component, public IPayable, public IFractionable {
 public:
  struct Level {
    // The configured price of the step to the next level.
    std::shared_ptr<haulhold::Price> Price = std::make_shared<haulhold::Price>();
    bool ChangeModel = true;  // not read: the model changes at every level
  };

  Building() = default;
  // A copy has its own level definitions (the same amounts, fresh entries) and starts
  // at level 0 without a live price.
  Building(const Building& other);

  engine::Ref<BuildingSection> content;
  engine::Ref<BuildingSection> placeholder;
  engine::Ref<BuildingSection> destroyedPlace;
  engine::Ref<haulhold::PriceTag> priceTag;
  std::string id;  // key of the saved record
  std::vector<Level> levels;
  // Without a saved record, start bought at level 1.
  bool isOpenOnStart = false;
  std::vector<FractionType> fractions;

  // Raised by every destroyed building, with it.
  static engine::SceneStatic<engine::Event<Building*>> OnDestroyedGlobal;
  engine::Event<> OnDestroyed;

  haulhold::PriceTag* PriceTag() const;
  int CurrentLevelNumber() const { return currentLevelNumber_; }
  // None when the current level number has no definition.
  const Level* CurrentLevel() const;
  bool IsBought() const { return currentLevelNumber_ > 0; }
  // At the last level, or beyond.
  bool IsFullyUpgraded() const { return currentLevelNumber_ > static_cast<int>(levels.size()) - 2; }
  bool IsDestroyed() const { return isDestroyed_; }

  engine::Transform* ItemsAbsorbPoint() const override;
  std::shared_ptr<haulhold::Price> Price() const override { return price_; }
  const std::vector<FractionType>& Fractions() const override { return fractions; }
  void SetFraction(FractionType fraction) override;
  void AddFraction(FractionType fraction) override;
  void RemoveFraction(FractionType fraction) override;

  // The starting state: a saved record's level and remaining price, else level 0 (or 1
  // when open on start) at its configured price.
  virtual void Initialize();
  // Runs as the live price's OnPayedOut.
  virtual void LevelUp();
  // A new live price over the current level's definition, shown on the tag, and the
  // level's model.
  virtual void ApplyCurrentLevelData();
  // The same with the remaining amounts of `price`, currency by currency in list order.
  virtual void ApplySavedLevelData(const haulhold::Price& price);
  // Ruins, with the events; a second call repeats them.
  virtual void Destroy();

  // Gives the three sections this building as their Parent.
  void InitializeSections();
  void Open();
  void Close();
  void Show();
  void Hide();
  void SignPriceEvents();
  void UnsignPriceEvents();
  void PriceOnChanged();

  std::optional<BuildingRecord> LoadData() const;
  void SaveData() const;
  void ClearSaveData() const;
  void OnNeedToSaveInvoke() {}

 protected:
  int currentLevelNumber_ = 0;

 private:
  // The current level's definition, or none with one warning line.
  const Level* DefinitionToApply() const;
  void ShowRuins();
  void SwitchOffBuildingColliders();

  std::shared_ptr<haulhold::Price> price_;
  bool isDestroyed_ = false;
};

}  // namespace haulhold
