/*
 * Passes the backpack counts of the player's character to three counters, and separately drives a
 * price text that can hide its own object. The counters start at zero in Awake and afterwards
 * change through the backpack event, which Start subscribes to and OnDestroy leaves again.
 * HUDPrice decides its visibility from the amount, which it reads back from its text when a hiding
 * mode is switched on.
 */
#include "ui/hud.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/buildings/price_tag_item.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"

namespace haulhold {

namespace {
Character* PlayerCharacter() {
  PlayerController* controller = PlayerController::Inctance();
  return controller ? controller->Player() : nullptr;
}

// A negative count becomes 0, since the cast would turn it into a huge number.
uint64_t Count(int n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }
}  // namespace

void HUD::Awake() {
  UIWindow::Awake();
  BackpackItems(0, 0, 0);
}

void HUD::Start() {
  if (Character* player = PlayerCharacter())
    player->ResourcesModule().OnBackpackChanged.Add(this, &HUD::Player_OnBackpackChanged);
}

void HUD::OnDestroy() {
  // The character is looked up afresh and may already be gone, in which case there is nothing to
  // leave.
  if (Character* player = PlayerCharacter())
    player->ResourcesModule().OnBackpackChanged.RemoveAll(this, &HUD::Player_OnBackpackChanged);
  UIWindow::OnDestroy();
}

void HUD::BackpackItems(uint64_t wood, uint64_t stone, uint64_t bricks) {
  if (backpackItemWood) backpackItemWood->UpdateText(wood);
  if (backpackItemStone) backpackItemStone->UpdateText(stone);
  if (backpackItemBrick) backpackItemBrick->UpdateText(bricks);
}

void HUD::BackpackItems(std::array<int, 3> itemsCount) {
  // The array's order is wood, stone, brick.
  BackpackItems(Count(itemsCount[0]), Count(itemsCount[1]), Count(itemsCount[2]));
}

void HUD::SetBonus() {
  if (levelText) levelText->text = "BONUS LEVEL";
}

void HUD::Player_OnBackpackChanged() {
  if (Character* player = PlayerCharacter()) BackpackItems(player->ResourcesModule().BackpackItemsCount());
}

long long HUDPrice::ShownAmount() const {
  if (!text) return 0;
  const std::string& s = text->text;
  long long value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Parsing must use up the whole text, so "12a" gives 0 and not 12.
  return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

void HUDPrice::ShowFor(long long amount) {
  if (amount <= 0) {
    Hide();
  } else {
    Show();
  }
}

void HUDPrice::SetText(int amount) {
  if (text) text->text = std::to_string(amount);
  // With autoHideOnStart alone, 0 hides the price, a following 5 shows it and sets wasShown, and a
  // later 0 leaves it visible.
  if (autoHide || (autoHideOnStart && !wasShown)) {
    ShowFor(amount);
    if (amount > 0) wasShown = true;
  }
}

void HUDPrice::Show() { gameObject().SetActive(true); }
void HUDPrice::Hide() { gameObject().SetActive(false); }

void HUDPrice::EnableAutoHide() {
  autoHide = true;
  // Applies the mode to the amount on show at once, without waiting for the next SetText.
  ShowFor(ShownAmount());
}

void HUDPrice::EnableAutoHideOnStart() {
  autoHideOnStart = true;
  if (wasShown) return;
  ShowFor(ShownAmount());
}

}  // namespace haulhold
