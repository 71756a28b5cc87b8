/*
 * Turns falling prices into floating labels. Each frame first compares the watched currencies with
 * the amounts last seen and shows the drop, then rebuilds the watch list from the current level.
 * Comparing before rebuilding lets a currency that its building has just replaced still report its
 * final payment, provided something else keeps it alive.
 */
#include "ui/payment_scores.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/buildings/building.h"
#include "game/buildings/fractions_utility.h"
#include "game/buildings/price_tag.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "ui/currency_view_controller.h"
#include "ui/score_text.h"

namespace haulhold {

void PaymentScores::Update() {
  // What the watched currencies lost since the last frame was paid.
  for (Watched& w : watched_) {
    auto currency = w.currency.lock();
    if (!currency || !w.building) continue;
    const uint64_t now = currency->CurrentPrice();
    if (now < w.last) {
      // One label per unit, at most eight per currency and frame: a drop from 20 to 5 is 15 units
      // but shows 8, and the other 7 are not carried over.
      const uint64_t paid = std::min<uint64_t>(w.last - now, 8);
      for (uint64_t i = 0; i < paid; ++i) Show(*w.building, currency->CurrentType(), static_cast<int>(i));
    }
    w.last = now;
  }
  // Then the live prices of the player's team, for the next frame.
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  PlayerController* controller = PlayerController::Inctance();
  const Character* player = controller ? controller->Player() : nullptr;
  std::vector<Watched> next;
  if (level && player) {
    for (const auto& b : level->Buildings()) {
      if (!b || b->IsDestroyed() || !FractionsUtility::IsInFraction(*b, *player) || !b->Price()) continue;
      for (const auto& c : b->Price()->Currencies()) {
        // A pair already watched keeps its last amount; a new one starts at its current price, so
        // nothing paid earlier raises a label.
        auto same = std::find_if(watched_.begin(), watched_.end(),
                                 [&](const Watched& w) { return w.currency.lock() == c && w.building == b; });
        next.push_back({c, b, same != watched_.end() ? same->last : c->CurrentPrice()});
      }
    }
  }
  watched_ = std::move(next);
}

void PaymentScores::Show(Building& building, Price::Currency::Type type, int index) {
  ScoreTextSpawner* spawner = ScoreTextSpawner::Instance();
  if (!spawner) return;
  engine::Transform& at = building.PriceTag() ? building.PriceTag()->transform() : building.transform();
  // Several in one frame stand a little apart.
  const engine::Vector3 position = at.Position() + engine::Vector3{0.4f * static_cast<float>(index), height, 0};
  ScoreText* label = spawner->Spawn(position, 1, color);
  if (!label) return;
  // Counts labels that were really spawned, whether or not an icon can be set.
  ++shown_;
  CurrencyViewController* view = CurrencyViewController::Instance();
  if (label->icon && view) label->icon->SetSprite(view->GetSprite(type));
}

}  // namespace haulhold
