/*
 * Runs a building through its levels as its price is paid. Initialize picks the starting level
 * from the saved record or the defaults, then makes a live price from that level's definition.
 * Changes to that price refresh the tag, and paying it out calls LevelUp, which applies the next
 * level with a new price and listens to that one instead. Destroy breaks this cycle by dropping
 * the price listeners and leaves ruins. SaveData writes the level and the amounts under the id
 * from which Initialize reads them back.
 */
#include "game/buildings/building.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/buildings/building_section.h"
#include "game/buildings/price_tag.h"
#include "presentation/particles_controller.h"
#include "presentation/visual_effect.h"
#include "save/save_utility.h"

namespace haulhold {

// Raised by Destroy after the building's own OnDestroyed, with the building as argument, so one
// listener can serve many buildings.
engine::SceneStatic<engine::Event<Building*>> Building::OnDestroyedGlobal;

namespace {

// Levels hold their price through a shared pointer, so a plain vector copy would leave two
// buildings with the same price objects. New currencies take only the type and the full price, not
// the current amount. A level without a price gets an empty one.
std::vector<Building::Level> CopyLevels(const std::vector<Building::Level>& levels) {
  std::vector<Building::Level> copy;
  copy.reserve(levels.size());
  for (const Building::Level& level : levels) {
    std::vector<std::shared_ptr<Price::Currency>> currencies;
    if (level.Price)
      for (const auto& c : level.Price->Currencies()) currencies.push_back(Price::Currency::Create(c->CurrentType(), c->Price()));
    copy.push_back({std::make_shared<Price>(std::move(currencies)), level.ChangeModel});
  }
  return copy;
}

// Keeps both the full and the current amount of each currency, so a partly paid price survives a
// reload. Without a price only the level is recorded.
BuildingRecord ToRecord(int level, const Price* price) {
  BuildingRecord record{level, {}};
  if (price)
    for (const auto& c : price->Currencies())
      record.price.push_back({static_cast<int>(c->CurrentType()), c->Price(), c->CurrentPrice()});
  return record;
}

// The record's amounts as a price of their own, each currency initialized.
std::shared_ptr<Price> PriceOf(const BuildingRecord& record) {
  std::vector<std::shared_ptr<Price::Currency>> currencies;
  for (const CurrencyRecord& c : record.price) {
    // The stored number is the enum's value, so renumbering the currency types would change what
    // existing saves mean.
    auto saved = Price::Currency::Create(static_cast<Price::Currency::Type>(c.type), c.price);
    saved->Set(c.currentPrice);
    auto currency = Price::Currency::Create(saved->CurrentType(), 0);
    currency->CopyFrom(*saved);
    currencies.push_back(std::move(currency));
  }
  return std::make_shared<Price>(std::move(currencies));
}

void PlaySmoke(engine::Vector3 at) {
  ParticlesController* effects = ParticlesController::Instance();
  if (effects && effects->SmokePs()) effects->SmokePs()->Play(at);
}

}  // namespace

// Copies the definition only: price_, currentLevelNumber_ and isDestroyed_ are not listed, so a
// copy doesn't take over the other building's progress.
Building::Building(const Building& other)
    : engine::Component(other),
      IPayable(other),
      IFractionable(other),
      content(other.content),
      placeholder(other.placeholder),
      destroyedPlace(other.destroyedPlace),
      priceTag(other.priceTag),
      id(other.id),
      levels(CopyLevels(other.levels)),
      isOpenOnStart(other.isOpenOnStart),
      fractions(other.fractions) {}

haulhold::PriceTag* Building::PriceTag() const { return priceTag.Get(); }

// The level number is a direct index into levels: with three levels 0 to 2 are valid, and anything
// else gives null.
const Building::Level* Building::CurrentLevel() const {
  if (currentLevelNumber_ < 0 || currentLevelNumber_ >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(currentLevelNumber_)];
}

engine::Transform* Building::ItemsAbsorbPoint() const { return priceTag ? &priceTag->transform() : nullptr; }

void Building::SetFraction(FractionType fraction) { fractions = {fraction}; }

void Building::AddFraction(FractionType fraction) { fraction_list::Add(fractions, fraction); }

void Building::RemoveFraction(FractionType fraction) { fraction_list::RemoveFirst(fractions, fraction); }

void Building::InitializeSections() {
  for (BuildingSection* section : {content.Get(), placeholder.Get(), destroyedPlace.Get()})
    if (section) section->Initialize(this);
}

void Building::Initialize() {
  InitializeSections();
  // A territory claimed before this building's turn has already made it ruins: it stays so.
  if (isDestroyed_) return;
  std::optional<BuildingRecord> record = LoadData();
  // With three levels a saved level of 3 is refused. Resetting the record sends the building down
  // the same path as one never saved.
  if (record && record->level >= static_cast<int>(levels.size())) {
    engine::Log::Warning(engine::Format("Building '{0}': its saved level {1} is not one of its {2} levels; it starts afresh",
                                        id, record->level, levels.size()));
    record.reset();
  }
  if (record) {
    currentLevelNumber_ = record->level;
    ApplySavedLevelData(*PriceOf(*record));
  } else {
    if (isOpenOnStart) currentLevelNumber_ = 1;
    ApplyCurrentLevelData();
  }
  // Level 0 is the unbuilt state, which shows the placeholder; from level 1 on the content shows.
  if (currentLevelNumber_ <= 0) {
    Close();
  } else {
    Open();
  }
}

void Building::LevelUp() {
  if (IsFullyUpgraded()) {
    engine::Log::Warning("<color=orange>Tying to upgrade fully upgraded building.</color>");
    return;
  }
  const int old = currentLevelNumber_;
  ++currentLevelNumber_;
  // Only the step from 0 to 1 has to swap the placeholder for the content; at higher levels the
  // building is already open.
  if (old == 0) Open();
  ApplyCurrentLevelData();
  // Comes after ApplyCurrentLevelData, which initializes the tag for the new level.
  if (IsFullyUpgraded() && priceTag) priceTag->SetMaxLevel();
  PlaySmoke(transform().Position());
}

// Both callers ask for this before they touch anything, so a level without a definition leaves the
// old price, its listeners, the tag and the model as they were.
const Building::Level* Building::DefinitionToApply() const {
  const Level* level = CurrentLevel();
  if (level && level->Price) return level;
  engine::Log::Warning(engine::Format("Building '{0}' has no definition of level {1}", id, currentLevelNumber_));
  return nullptr;
}

void Building::ApplyCurrentLevelData() {
  const Level* level = DefinitionToApply();
  if (!level) return;
  // Must come before the assignment: UnsignPriceEvents works on price_, so afterwards it could no
  // longer reach the old price, whose listeners would stay.
  if (price_) UnsignPriceEvents();
  price_ = Price::Create(*level->Price);
  if (priceTag) priceTag->Initialize(*price_, currentLevelNumber_);
  SignPriceEvents();
  if (content) content->SetModel(currentLevelNumber_);
}

// Follows ApplyCurrentLevelData, but puts the saved amounts in before the tag is initialized and
// the listeners are added. The tag thus starts from the restored amounts, and the copying itself
// can't trigger LevelUp.
void Building::ApplySavedLevelData(const haulhold::Price& price) {
  const Level* level = DefinitionToApply();
  if (!level) return;
  if (price_) UnsignPriceEvents();
  // Over the definition's entries, as for a fresh level, then the saved amounts.
  price_ = Price::Create(*level->Price);
  const auto& live = price_->Currencies();
  const auto& saved = price.Currencies();
  // Entries are paired by position, not by type. If the definition has three and the save two, the
  // third keeps its fresh amount.
  for (size_t i = 0; i < live.size() && i < saved.size(); ++i) live[i]->CopyFrom(*saved[i]);
  if (priceTag) priceTag->Initialize(*price_, currentLevelNumber_);
  SignPriceEvents();
  if (content) content->SetModel(currentLevelNumber_);
}

// The flag is set first, so an Initialize that runs later stops before loading anything. Dropping
// the price listeners keeps a late payment from levelling up ruins. Both events are raised before
// the ruins are shown, so their handlers run while the sections are still as they were.
void Building::Destroy() {
  isDestroyed_ = true;
  UnsignPriceEvents();
  PlaySmoke(transform().Position());
  OnDestroyed.Raise();
  OnDestroyedGlobal->Raise(this);
  ShowRuins();
  SwitchOffBuildingColliders();
}

void Building::ShowRuins() {
  if (content) content->Hide();
  if (placeholder) placeholder->Hide();
  if (destroyedPlace) destroyedPlace->Show();
  if (priceTag) priceTag->HideNow();
}

void Building::SwitchOffBuildingColliders() {
  // Colliders with another tag under this object stay as they are.
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
    if (c->gameObject().CompareTag("Building")) c->SetEnabled(false);
}

// Like Close and ShowRuins, sets all three sections, so the result doesn't depend on which one was
// showing before.
void Building::Open() {
  if (content) content->Show();
  if (placeholder) placeholder->Hide();
  if (destroyedPlace) destroyedPlace->Hide();
}

void Building::Close() {
  if (content) content->Hide();
  if (placeholder) placeholder->Show();
  if (destroyedPlace) destroyedPlace->Hide();
}

void Building::Show() { gameObject().SetActive(true); }

// Switches the whole object off, tag and sections included, whereas Close only swaps sections.
void Building::Hide() { gameObject().SetActive(false); }

void Building::SignPriceEvents() {
  if (!price_) return;
  price_->OnPayedOut.Add(this, &Building::LevelUp);
  price_->OnChanged.Add(this, &Building::PriceOnChanged);
}

// Must mirror SignPriceEvents pair for pair. The null test matters when Destroy comes before
// Initialize has made a price.
void Building::UnsignPriceEvents() {
  if (!price_) return;
  price_->OnPayedOut.Remove(this, &Building::LevelUp);
  price_->OnChanged.Remove(this, &Building::PriceOnChanged);
}

void Building::PriceOnChanged() {
  if (priceTag && price_) priceTag->UpdatePrice(*price_, currentLevelNumber_);
}

std::optional<BuildingRecord> Building::LoadData() const { return SaveUtility::Load<BuildingRecord>(id); }

// The id is the only key, so it must be unique: two buildings sharing one would overwrite each
// other's record.
void Building::SaveData() const { SaveUtility::Save(id, ToRecord(currentLevelNumber_, price_.get())); }

void Building::ClearSaveData() const { SaveUtility::Clear(id); }

}  // namespace haulhold
