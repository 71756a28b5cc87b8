// The feedback of a level as the game builds it: the territory leaderboard, the tower's
// bar and praise, the "+1" over paid buildings, the reward's coins, the first level's
// hint, and the music behind the sound switch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/track.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/input_controller.h"
#include "scene/windows/feedback_builder.h"
#include "scene/windows/music_builder.h"
#include "tests/support/game_loop_fixture.h"
#include "ui/canvas_particles.h"
#include "ui/drag_hint.h"
#include "ui/hud.h"
#include "ui/leaderboard.h"
#include "ui/payment_scores.h"
#include "ui/praise_texts.h"
#include "ui/progress_bar.h"
#include "ui/reward_coins.h"
#include "ui/score_text.h"
#include "ui/territory_leaderboard.h"
#include "ui/tower_progress.h"

namespace {

using hh_test::Cost;
using hh_test::Currency;
using hh_test::FractionType;
using hh_test::GameLoop;
using hh_test::LevelPlan;
using hh_test::Lot;

// The player's tower one wood from its last level (a disc of 4 now, 10 after), a red
// tower of 5, and a lot of each team that three wood buy and two stone raise.
LevelPlan Contest() {
  LevelPlan plan;
  plan.Named("contest");
  // Price k is what it costs to leave level k. An open tower begins at level 1, so its empty first
  // price is skipped and one wood takes home to level 2. The disc is the level's tower fraction
  // times 10: 0.4 gives 4, and 1 gives 10.
  plan.Add(Lot("home", {6, 0, 0}, {FractionType::Blue}, {{}, {{Currency::Wood, 1}}, {}}).OpenOnStart().Tower({0.2f, 0.4f, 1}));
  plan.Add(Lot("red", {-12, 0, 12}, {FractionType::Red}, {{}, {{Currency::Wood, 50}}, {}}).OpenOnStart().Tower({0.2f, 0.5f, 1}));
  // Not open at the start, so it stands at level 0 until three wood are paid. It lies about 17
  // from home, beyond even the final disc of 10, so raising the tower leaves it alone.
  plan.Add(Lot("shed", {-6, 0, -12}, {FractionType::Blue}, {{{Currency::Wood, 3}}, {{Currency::Stone, 2}}, {}}));
  plan.Add(Lot("redshed", {-14, 0, -4}, {FractionType::Red}, {{{Currency::Wood, 3}}, {{Currency::Stone, 2}}, {}}));
  return plan;
}

struct FeedbackGame {
  FeedbackGame() {
    engine::Scene& scene = game.h.scene();
    // Must come before the level starts: StartLevel then builds the first level from this plan,
    // whose ids and prices the tests rely on.
    game.generator->startingLevelPrefabs[0] = hh_test::LevelPrefab(Contest());
    scene.CreateObject("Input").AddComponent<haulhold::InputController>();
    // The windows' parent: the overlay's content.
    engine::GameObject& overlay = game.windows.hud->transform().Parent()->gameObject();
    feedback = haulhold::BuildFeedback(scene, overlay, game.windows, haulhold::ArtLibrary::Of(scene), {}, game.view);
    game.Boot();
  }
  // Looks in the current level on each call, so it works after StartLevel has made one. An unknown
  // id throws, which fails the test rather than handing back a bad reference.
  haulhold::Building& Building(const std::string& id) {
    for (const auto& b : game.generator->CurrentLevel()->Buildings())
      if (b->id == id) return *b;
    throw std::runtime_error("no building " + id);
  }
  // Fetches the price afresh for each item, because a payment that completes a level puts another
  // price in its place. It pays the first currency listed and runs one frame per item, so the
  // feedback sees separate payments. A failed assertion leaves this helper but not the test that
  // called it.
  void Pay(const std::string& id, int items = 1) {
    for (int i = 0; i < items; ++i) {
      ASSERT_TRUE(Building(id).Price()) << id << " asks for nothing more";
      Building(id).Price()->Currencies()[0]->Reduce(1);
      game.h.Step();
    }
  }
  // Row names in the order of the items list, which the tests read as the ranking. Inactive rows
  // are skipped, as they show no team.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& item : feedback.leaderboard->leaderboard->items)
      if (item->gameObject().ActiveSelf()) rows.push_back(item->Name());
    return rows;
  }
  GameLoop game;
  haulhold::BuiltFeedback feedback;
};

TEST(FeedbackFlow, TheLeaderboardRanksTheTeamsTerritoryAndFollowsAClaim) {
  FeedbackGame f;
  f.game.levels->StartLevel();
  f.game.UntilOpen(*f.game.windows.hud);
  // Discs of 4 (blue) and 5 (red) on a 40 × 40 ground.
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{"RED", "YOU"}));
  // Share takes a team's number and gives a percentage of the ground: 50.3 of 1600 is 3.1 for
  // blue, and 78.5 of 1600 is 4.9 for red.
  EXPECT_NEAR(f.feedback.leaderboard->Share(0), 100 * 3.14159f * 16 / 1600, 0.3f);
  EXPECT_NEAR(f.feedback.leaderboard->Share(1), 100 * 3.14159f * 25 / 1600, 0.3f);
  // The rows are indexed by rank, unlike Share: red is row 0 while it leads, though its share is
  // number 1.
  EXPECT_EQ(f.feedback.leaderboard->leaderboard->items[0]->Color(), haulhold::FractionsController::Instance()->GetColor(FractionType::Red));
  f.Pay("home");  // the tower's claim: a disc of 10
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{"YOU", "RED"}));
  // A disc of 10 covers 314 of 1600, or 19.6 percent. The bound of 18 leaves some slack, and the
  // single frame inside Pay has to be enough for the board to follow.
  EXPECT_GT(f.feedback.leaderboard->Share(0), 18);
}

TEST(FeedbackFlow, TheTowersBarAndAPraiseWordFollowItsLevelUps) {
  FeedbackGame f;
  f.game.levels->StartLevel();
  f.game.UntilOpen(*f.game.windows.hud);
  haulhold::TowerProgress& tower = *f.feedback.tower;
  ASSERT_NE(tower.WatchedTower(), nullptr);
  EXPECT_EQ(tower.WatchedTower()->id, "home");
  // Three levels make two steps, and the tower stands at level 1, so 1 / 2.
  EXPECT_FLOAT_EQ(haulhold::TowerProgress::Progress(*tower.WatchedTower()), 0.5f) << "one of two steps done";
  ASSERT_EQ(f.game.windows.hud->ProgressBar(), tower.bar.Get()) << "the HUD's bar";
  // The fill's right anchor carries the progress, so the bar is measured without drawing it.
  EXPECT_NEAR(tower.bar->fill->rectTransform().AnchorMax().x, 0.5f, 1e-4f);
  EXPECT_FALSE(f.feedback.praise->isPraiseTextAnimationPlaying);
  // Three wood take the shed from level 0 to 1, a real level-up that a listener to all buildings
  // would wrongly praise.
  f.Pay("shed", 3);  // a building's level-up is no tower's: no praise
  EXPECT_FALSE(f.feedback.praise->isPraiseTextAnimationPlaying);
  f.Pay("home");
  EXPECT_TRUE(f.feedback.praise->isPraiseTextAnimationPlaying);
  EXPECT_FALSE(f.feedback.praise->praiseText->text.empty());
  // The computed progress jumps to 1 with the payment, while the drawn bar needs the ten frames
  // below to catch up.
  EXPECT_FLOAT_EQ(haulhold::TowerProgress::Progress(*tower.WatchedTower()), 1);
  f.game.h.Step(10);
  EXPECT_NEAR(tower.bar->fill->rectTransform().AnchorMax().x, 1, 1e-4f) << "filled up, animated";
}

TEST(FeedbackFlow, EachItemPaidIntoTheTeamsBuildingsFloatsAPlusOne) {
  FeedbackGame f;
  f.game.levels->StartLevel();
  f.game.UntilOpen(*f.game.windows.hud);
  haulhold::PaymentScores& scores = *f.feedback.payments;
  // Two of the three wood, so red's shed takes payments without levelling up. Checked first, while
  // the count is still zero.
  f.Pay("redshed", 2);
  EXPECT_EQ(scores.Shown(), 0) << "not the player's team";
  f.Pay("shed", 3);  // the third item levels it up: its price changes under it
  // Three payments span three frames, and the first text must still be floating when the third
  // appears for the count to reach 3.
  EXPECT_EQ(scores.Shown(), 3);
  EXPECT_EQ(f.Building("shed").CurrentLevelNumber(), 1);
  // This payment goes to a price that did not exist when the level began, so the scores must have
  // moved on to it after the level-up.
  f.Pay("shed");  // the next level's price, a stone
  EXPECT_EQ(scores.Shown(), 4);
  EXPECT_GE(f.feedback.scores->PoolSize(), 1);
}

TEST(FeedbackFlow, AClaimedRewardsCoinsFlyToTheGoldCounter) {
  FeedbackGame f;
  f.game.levels->StartLevel();
  f.game.levels->CompleteLevel();
  f.game.UntilOpen(*f.game.windows.completed);
  f.game.Tap(*f.game.windows.completed->claimButton);
  f.game.h.Step(2);
  auto* view = f.game.h.scene().FindObjectOfType<haulhold::CanvasParticles>();
  ASSERT_NE(view, nullptr);
  // Read while the coins are in flight. It is later compared with the arrivals, so a coin landing
  // before this point would break the equality.
  const int burst = view->Shown();
  EXPECT_GE(burst, 16) << "a burst of coins over the window";
  EXPECT_LE(burst, 24);
  // Waits at most 60 frames for the last coin. An empty view alone could also mean coins that
  // vanished, hence the arrival count after it.
  EXPECT_TRUE(f.game.h.StepUntil([&] { return view->Shown() == 0; }, 60));
  EXPECT_EQ(f.feedback.coins->Arrived(), burst) << "every coin reached the counter";
}

TEST(FeedbackFlow, TheFirstLevelShowsTheDragHintUntilTheFirstDrag) {
  {
    FeedbackGame f;
    haulhold::DragHint& hint = *f.feedback.hint;
    f.game.h.Step(2);
    EXPECT_FALSE(hint.IsShown()) << "not on the main menu";
    f.game.levels->StartLevel();
    f.game.UntilOpen(*f.game.windows.hud);
    EXPECT_TRUE(hint.IsShown());
    EXPECT_TRUE(hint.group->ActiveSelf());
    // A touch alone is no drag; a drag across the ground is.
    f.game.h.TouchDown({540, 700});
    f.game.h.Step(3);
    EXPECT_TRUE(hint.IsShown());
    // Five moves of 20 with a frame after each, 100 across in all, so the drag reaches the game as
    // movement over several frames and not as one jump.
    for (int x = 560; x <= 640; x += 20) {
      f.game.h.TouchMove({static_cast<float>(x), 700});
      f.game.h.Step();
    }
    f.game.h.TouchUp({640, 700});
    f.game.h.Step();
    EXPECT_TRUE(hint.Dragged());
    EXPECT_FALSE(hint.group->ActiveSelf());
  }
  // Not on the second level. (One scene at a time: the first is gone.)
  FeedbackGame second;
  // Set before StartLevel, which would otherwise begin the first level and show the hint.
  second.game.levels->CurrentLevel = 2;
  second.game.levels->StartLevel();
  second.game.h.Step(3);
  EXPECT_FALSE(second.feedback.hint->IsShown());
  EXPECT_FALSE(second.feedback.hint->group->ActiveSelf());
}

TEST(FeedbackFlow, TheSoundSwitchSilencesTheMusicAtOnceAndBringsItBack) {
  GameLoop game;
  haulhold::MusicPlayer& music = haulhold::BuildMusicPlayer(*game.sound, haulhold::ArtLibrary::Of(game.h.scene()), {});
  game.Boot();
  game.h.Step();
  ASSERT_EQ(music.bgm.size(), 3u);
  ASSERT_NE(music.CurrentTrack(), nullptr) << "music from the main menu on";
  EXPECT_TRUE(music.CurrentTrack()->IsPlaying());
  game.sound->ToggleSounds();
  // No frame runs between the switch and this check, so the silence has to come from the toggle
  // itself. The five frames after it show that no track starts again.
  for (const auto& track : music.bgm) EXPECT_FALSE(track->IsPlaying()) << "silent at once";
  game.h.Step(5);
  for (const auto& track : music.bgm) EXPECT_FALSE(track->IsPlaying());
  game.sound->ToggleSounds();
  // Unlike the silencing, the return needs a frame before a track plays. Which of the three it is
  // does not matter here.
  game.h.Step();
  ASSERT_NE(music.CurrentTrack(), nullptr);
  EXPECT_TRUE(music.CurrentTrack()->IsPlaying()) << "back the next frame";
}

}  // namespace
