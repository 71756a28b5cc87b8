// The level loader on arbitrary text, read as a level template and as the game's
// settings: never a crash, a refusal always says where and why, and what it accepts
// keeps the promises the level builder relies on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/level_loader.h"

namespace {

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckAccepted(const haulhold::LevelData& level) {
  Require(!level.buildings.empty());
  Require(haulhold::IsOnGround(level, level.spawn.position));
  for (const auto& b : level.buildings) {
    Require(!b.fractions.empty() && !b.levels.empty() && haulhold::IsOnGround(level, b.position));
    Require(!b.isOpenOnStart || b.levels.size() >= 2);
    if (b.IsTower()) Require(b.towerLevels.size() == b.levels.size() && b.areaScale > 0);
  }
  for (const auto& bridge : level.bridges) Require(bridge.width >= 2 && bridge.Length() >= 2);
  for (const auto& bot : level.bots) {
    const haulhold::BuildingData* tower = level.FindBuilding(bot.tower);
    Require(tower != nullptr && tower->IsTower() && bot.stoppingDistance < 0.1f && bot.backpack.Slots() >= 5);
  }
  for (const auto& rule : level.items.scatter) {
    auto items = haulhold::ExpandScatter(level, rule);
    Require(items.size() == static_cast<size_t>(rule.count));
    for (const auto& item : items) Require(haulhold::IsFreeGround(level, item.position));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto level = haulhold::ReadLevel(text, "fuzz.json");
  if (level)
    CheckAccepted(*level.data);
  else
    Require(!level.error.message.empty() && level.error.Line().find('\n') == std::string::npos);

  auto settings = haulhold::ReadGameSettings(text, "game.json");
  if (settings)
    Require(!settings.data->catalogue.starting.empty());
  else
    Require(!settings.error.message.empty() && settings.error.Line().find('\n') == std::string::npos);
  return 0;
}
