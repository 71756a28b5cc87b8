#pragma once
// A floating "+1" with the currency's icon over a building of the player's team for
// every item paid into it (shown by the ScoreTextSpawner). It watches the live prices of
// those buildings each frame; a level-up's new price is taken up, and the old one's last
// payment still counts.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "game/buildings/price.h"

namespace haulhold {

class Building;

class PaymentScores : public engine::Component {
 public:
  // Units above the building's price tag.
  float height = 1.2f;
  // Warm and saturated: it reads on the grass, the team's disc and a white lot alike.
  engine::Color color{1, 0.58f, 0.1f, 1};
  // Labels shown so far.
  int Shown() const { return shown_; }

  void Update() override;

 private:
  struct Watched {
    std::weak_ptr<Price::Currency> currency;
    engine::Ref<Building> building;
    uint64_t last = 0;
  };
  void Show(Building& building, Price::Currency::Type type, int index);

  std::vector<Watched> watched_;
  int shown_ = 0;
};

}  // namespace haulhold
