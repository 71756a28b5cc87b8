#pragma once
// The feedback around the windows, built as scene objects once the windows are:
//
//   BuiltFeedback feedback = BuildFeedback(scene, *overlay.windows, windows, art, {}, &currencyView);
//
// - on the HUD: the tower's progress (a bar of the way to its last level and a row of
//   step bars, top centre), a praise word on each of the player's tower level-ups, the
//   territory leaderboard (leaderboard_builder.h) and the first level's drag hint;
// - a floating "+1" over a building of the player's team per paid item
//   (ScoreTextSpawner, with PaymentScores on it);
// - coins flying from a claimed reward to the window's gold counter (an attractable
//   particle system drawn on the overlay, over the windows).
//
// BuildTapOnTimeGauge and BuildEmoji make the tap gauge and the emoji for any screen.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "scene/windows/leaderboard_builder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace haulhold {

class ArtLibrary;
class CurrencyViewController;
class DragHint;
class Emoji;
class PaymentScores;
class PraiseTexts;
class RewardCoins;
class ScoreTextSpawner;
class TapOnTimeView;
class TerritoryLeaderboard;
class TowerProgress;
struct BuiltWindows;

struct FeedbackSettings {
  std::vector<std::string> praiseWords{"GREAT!", "AWESOME!", "SUPER!", "NICE!", "AMAZING!", "WOW!"};
  std::vector<engine::Color> praiseColors{{1, 0.78f, 0.16f, 1}, {0.98f, 0.36f, 0.62f, 1}, {0.2f, 0.8f, 0.95f, 1},
                                          {0.42f, 0.86f, 0.3f, 1}, {1, 0.52f, 0.18f, 1}};
  LeaderboardSettings leaderboard;
  // The level the drag hint shows on; 0: never.
  int hintLevel = 1;
  // The "+1" labels: how far they rise, in how long, from and to what size.
  float scoreRise = 1.4f;
  float scoreTime = 0.7f;
  float scoreStartScale = 0.8f;
  float scoreEndScale = 1.15f;
  // The reward's coins: how many (both ends included) and how long they spread first.
  engine::Vector2 rewardCoins{16, 24};
  float coinsDelay = 0.3f;
};

struct BuiltFeedback {
  TowerProgress* tower = nullptr;
  PraiseTexts* praise = nullptr;
  TerritoryLeaderboard* leaderboard = nullptr;
  DragHint* hint = nullptr;
  ScoreTextSpawner* scores = nullptr;
  PaymentScores* payments = nullptr;
  RewardCoins* coins = nullptr;
};

BuiltFeedback BuildFeedback(engine::Scene& scene, engine::GameObject& overlay, const BuiltWindows& windows,
                            ArtLibrary& art, const FeedbackSettings& settings, CurrencyViewController* gold);

struct GaugeSettings {
  // Passes of the arrow over the gauge per second.
  float speed = 1.2f;
  // Small: the arrow tilts by 280 degrees per unit of it at the ends.
  float arcHeight = 0.12f;
  engine::Vector2 size{720, 72};
};
// The gauge under `parent`, centred on `position` (canvas units from the parent's centre).
TapOnTimeView& BuildTapOnTimeGauge(engine::GameObject& parent, ArtLibrary& art, engine::Vector2 position,
                                   const GaugeSettings& settings);
Emoji& BuildEmoji(engine::GameObject& parent, ArtLibrary& art, engine::Vector2 position, float size);

}  // namespace haulhold
