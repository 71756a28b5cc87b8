/*
 * Creates the feedback objects, adds their components and wires the pointers between them; the
 * behaviour itself lives in those components. BuildFeedback runs the helpers in order: first the
 * parts that hang on the HUD, if there is one, then the score labels and coins, which stand
 * outside it. The parts meet through pointers set here, such as the tower's link to the praise and
 * the coins' routes from a reward label to a gold label. Prefab builders capture sprites, material
 * and settings by value, because they can run after these functions have returned. The gauge and
 * emoji builders are independent and take a parent from the caller.
 */
#include "scene/windows/feedback_builder.h"

#include <memory>
#include <string>

#include "art/art_library.h"
#include "art/shop_sprites.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene/windows/window_kit.h"
#include "scene/windows/windows.h"
#include "ui/attractable_particle_system.h"
#include "ui/canvas_particles.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/drag_hint.h"
#include "ui/emoji.h"
#include "ui/finger.h"
#include "ui/hud.h"
#include "ui/payment_scores.h"
#include "ui/praise_texts.h"
#include "ui/progress_bar.h"
#include "ui/progress_bar_elements.h"
#include "ui/result_windows.h"
#include "ui/reward_coins.h"
#include "ui/score_text.h"
#include "ui/tap_on_time_view.h"
#include "ui/territory_leaderboard.h"
#include "ui/tower_progress.h"

namespace haulhold {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using windows::AddLabel;
using windows::AddPicture;
using windows::Child;
using windows::kShade;
using windows::Place;

namespace {

constexpr Color kTowerFill{1, 0.78f, 0.2f, 1};

// TowerProgress goes on the HUD object itself, while its pictures hang under Tower. Of Tower's 120
// units of height the bar takes 4 to 64 from the top and the steps 70 to 110, a gap of 6, so a
// taller bar needs a taller Tower or it runs into the steps.
TowerProgress& AddTowerProgress(GameObject& hud, ArtLibrary& art) {
  // Between the carried counters and the gold, which leave about 300 units on a phone.
  GameObject& top = Child(hud, "Tower", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -48}, {230, 120}});
  GameObject& barObject = Child(top, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 60}});
  AddPicture(barObject, "Back", Place::Stretch(), art.GetSprite("bar_back"), Color::white());
  GameObject& area = Child(barObject, "Area", Place::Stretch(8));
  // Both horizontal anchors lie on the left edge and the width is 0, so the bar starts empty. The
  // inset of 8 on Area keeps the fill within the back.
  engine::Image& fill =
      AddPicture(area, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, art.GetSprite("bar_fill"), kTowerFill);
  auto& bar = barObject.AddComponent<ProgressBar>();
  bar.fill = &fill;
  bar.type = ProgressBar::Type::Sliced;

  GameObject& stepsObject = Child(top, "Steps", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}});
  // Steps are 46 wide with 12 between them: four take 4 * 46 + 3 * 12 = 220 of the 230 units,
  // while five would need 278 and run past the sides.
  auto& row = stepsObject.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 12;
  row.childAlignment = TextAnchor::MiddleCenter;
  // Fetched once and captured by value, so the step's builder needs neither the art library nor
  // this function's locals when it runs.
  auto pill = art.GetSprite("pill");
  auto& steps = stepsObject.AddComponent<ProgressBarLevel>();
  // The container is the object that carries the layout group, so bars placed in it are spaced by
  // the row.
  steps.barsContainer = &stepsObject;
  steps.barPrefab = engine::MakePrefab("Step", [pill](GameObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({46, 22});
    engine::Image& image = AddPicture(root, "Base", Place::Stretch(), pill, Color::white());
    auto& step = root.AddComponent<ProgressBarLevelBar>();
    step.baseImage = &image;
    step.colorCompleted = kTowerFill;
    step.colorCurrent = Color::white();
    step.colorLocked = Color(0.1f, 0.1f, 0.2f, 0.5f);
  });

  auto& progress = hud.AddComponent<TowerProgress>();
  progress.bar = &bar;
  progress.steps = &steps;
  return progress;
}

// The component sits on the HUD and only points at the group, so hiding the group does not switch
// the component off. Words and colours are two independent lists, not pairs: the defaults hold six
// words and five colours.
PraiseTexts& AddPraise(GameObject& hud, ArtLibrary& art, const FeedbackSettings& settings) {
  GameObject& group = Child(hud, "Praise", Place::At({0.5f, 0.5f}, {0, 380}, {760, 170}));
  AddPicture(group, "Back", Place::Stretch(), art.GetSprite("pill"), kShade);
  // The word and its star take the colour; the dark pill keeps both readable on the island.
  engine::Image& star = AddPicture(group, "Star", Place::At({0, 0.5f}, {90, 4}, {120, 120}), art.GetSprite("star"),
                                   Color::white());
  // Stretched over the 760 wide pill less 120, then moved 50 to the right: the word gets 110 to
  // 750, with the wide margin on the star's side.
  engine::Text& word = AddLabel(group, "Word", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 4}, {-120, 0}}, "", 96, Color::white());
  auto& praise = hud.AddComponent<PraiseTexts>();
  praise.praiseGroup = &engine::RectTransform::Of(group);
  praise.decorationImage = &star;
  praise.praiseText = &word;
  praise.praiseTexts = settings.praiseWords;
  praise.colors = settings.praiseColors;
  return praise;
}

// DragHint goes on the holder and its pictures on Group below it, so Group can be hidden while the
// component stays active. The check that hintLevel is above 0 is made by BuildFeedback, not here.
DragHint& AddDragHint(GameObject& hud, ArtLibrary& art, const FeedbackSettings& settings) {
  GameObject& holder = Child(hud, "Hint", Place::Stretch());
  GameObject& group = Child(holder, "Group", Place::Stretch());
  // On a dark pill: the island's sand is pale.
  GameObject& caption = AddPicture(group, "Caption", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {640, 110}},
                                   art.GetSprite("pill"), kShade)
                            .gameObject();
  AddLabel(caption, "Text", Place::Stretch(), "DRAG TO MOVE", 64, Color::white());
  // The hand's fingertip is at the top, a third from its left: that point follows.
  GameObject& hand = AddPicture(group, "Finger", {{0, 0}, {0, 0}, {0.37f, 0.92f}, {540, 500}, {220, 220}},
                                art.GetSprite("hand_tap"), Color::white())
                         .gameObject();
  auto& finger = hand.AddComponent<Finger>();
  finger.isEnabled = false;
  auto& hint = holder.AddComponent<DragHint>();
  hint.finger = &finger;
  hint.group = &group;
  hint.level = settings.hintLevel;
  return hint;
}

// The builder keeps its own copy of the settings, so changing the caller's afterwards does not
// reach labels made from this prefab. A label has two children: a world-space canvas for the text
// and a plain sprite for the icon.
engine::PrefabRef ScoreLabelPrefab(ArtLibrary& art, const FeedbackSettings& settings) {
  auto material = art.GetMaterial("sprite");
  return engine::MakePrefab("ScoreText", [material, settings](GameObject& root) {
    root.transform().SetLocalScale(engine::Vector3::one() * settings.scoreStartScale);
    GameObject& label = root.scene().CreateObject("Label", &root.transform());
    // One canvas unit becomes 0.01 of the root's, so the 120 by 90 canvas measures 1.2 by 0.9, or
    // 0.96 by 0.72 at the default start scale of 0.8.
    label.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // With a central pivot the 1.2 wide canvas ends at x = 0.3. The text is right-aligned, so a
    // longer amount grows to the left, away from the icon at 0.45.
    label.transform().SetLocalPosition({-0.3f, 0, 0});
    label.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    engine::RectTransform::Of(label).SetSizeDelta({120, 90});
    engine::Text& text = AddLabel(label, "Text", Place::Stretch(), "+1", 80, Color::white(), TextAnchor::MiddleRight);
    GameObject& iconObject = root.scene().CreateObject("Icon", &root.transform());
    iconObject.transform().SetLocalPosition({0.45f, 0, 0});
    iconObject.transform().SetLocalScale({0.55f, 0.55f, 0.55f});
    // Only the material is set here. The picture has to come later, through the pointer that
    // ScoreText is given below.
    auto& icon = iconObject.AddComponent<engine::SpriteRenderer>();
    icon.SetSharedMaterial(material);
    auto& score = root.AddComponent<ScoreText>();
    score.text = &text;
    score.icon = &icon;
    score.moveUpDistance = settings.scoreRise;
    score.animTime = settings.scoreTime;
    score.scale = settings.scoreEndScale;
    // Opaque most of the way, then gone.
    score.animColorCureve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  });
}

// The gold label of the currency display that sits in `window`.
engine::RectTransform* GoldLabelIn(const UIWindow* window, CurrencyViewController* gold) {
  // Returns the first live label that has the window above it in the hierarchy. The result is null
  // when the window or the controller is missing, or when the window holds none of the
  // controller's labels.
  if (!window || !gold) return nullptr;
  for (const auto& label : gold->goldAmountTexts) {
    if (!label) continue;
    // Climbs from the label to the root of its hierarchy, so the depth of the counter inside the
    // window does not matter: a label two levels down matches on the third comparison.
    for (engine::Transform* t = &label->transform(); t; t = t->Parent())
      if (t == &window->transform()) return &label->rectTransform();
  }
  return nullptr;
}

// A particle system moves the coins and CanvasParticles draws them on the overlay. The system and
// its attractor are created at the scene's root, so destroying the overlay does not remove them.
RewardCoins& AddRewardCoins(engine::Scene& scene, GameObject& overlay, const BuiltWindows& windows, ArtLibrary& art,
                            const FeedbackSettings& settings, CurrencyViewController* gold) {
  // The coins live in the overlay's own space, where a unit is a screen pixel; the
  // world's camera is given nothing to see of them.
  GameObject& system = scene.CreateObject("RewardCoins");
  auto& ps = system.AddComponent<engine::ParticleSystem>();
  engine::MainModule& main = ps.Main();
  main.duration = 0.2f;
  main.loop = false;
  // With looping off as well, nothing is emitted until the system is told to play.
  main.playOnAwake = false;
  main.startLifetime = 4;
  // Pixels a second: during the default coinsDelay of 0.3 seconds a coin gets 150 to 300 pixels
  // away, if nothing slows it.
  main.startSpeed = {500, 1000};
  main.startSize = {54, 72};
  // Room for two overlapping bursts of up to 24 coins; a third would find only 16 places left.
  main.maxParticles = 64;
  // There is no steady flow, so the coins come in bursts only.
  ps.Emission().rateOverTime = 0;
  ps.Emission().bursts = {engine::Burst{0, 16, 24, 1, 0.01f}};
  ps.Shape().shape = engine::ParticleShape::Sphere;
  ps.Shape().radius = 20;
  ps.Attraction() = {9000, 2600, 40};
  // A material of its own, not one from the art library, because its alpha is set to 0 and others
  // sharing it would vanish too.
  auto unseen = std::make_shared<engine::Material>("particle");
  unseen->SetColor("_Color", Color(1, 1, 1, 0));
  ps.SetSharedMaterial(unseen);
  GameObject& attractor = scene.CreateObject("RewardCoinsAttractor");
  attractor.SetActive(false);
  auto& coins = system.AddComponent<AttractableParticleSystem>();
  coins.attractor = &attractor;
  coins.particlesCount = settings.rewardCoins;

  GameObject& view = Child(overlay, "Coins", Place::Stretch());
  auto& drawn = view.AddComponent<CanvasParticles>();
  drawn.particles = &ps;
  drawn.sprite = art.GetSprite("coin");

  auto& reward = view.AddComponent<RewardCoins>();
  reward.coins = &coins;
  reward.attractionDelay = settings.coinsDelay;
  // A source is added only when the window exists and has its reward label, so the list may end up
  // with none, one or two. Each ties a window to the label the coins leave from and the gold label
  // they head for; the latter is null if that window has no counter.
  if (windows.completed && windows.completed->rewardText)
    reward.sources.push_back({windows.completed, &windows.completed->rewardText->rectTransform(),
                              GoldLabelIn(windows.completed, gold)});
  if (windows.chest && windows.chest->chestRewardText)
    reward.sources.push_back({windows.chest, &windows.chest->chestRewardText->rectTransform(),
                              GoldLabelIn(windows.chest, gold)});
  return reward;
}

}  // namespace

// What is not built stays null in the result. Without a HUD that means tower, praise, leaderboard
// and hint; the hint is also null when hintLevel is 0 or less. The scores, payments and coins are
// built on every call. The windows must exist beforehand, and a second call would add a second set
// of everything.
BuiltFeedback BuildFeedback(engine::Scene& scene, GameObject& overlay, const BuiltWindows& windows, ArtLibrary& art,
                            const FeedbackSettings& settings, CurrencyViewController* gold) {
  // BuildLeaderboard opens a scope of its own while this one is still open, so the scopes nest.
  engine::Scene::BuildScope scope(scene);
  BuiltFeedback built;
  if (windows.hud) {
    GameObject& hud = windows.hud->gameObject();
    built.tower = &AddTowerProgress(hud, art);
    // The HUD's own bar is the tower's.
    windows.hud->progressBar = built.tower->bar;
    built.praise = &AddPraise(hud, art, settings);
    // Linked here because neither helper sees the other's component.
    built.tower->praise = built.praise;
    built.leaderboard = &BuildLeaderboard(hud, art, settings.leaderboard);
    if (settings.hintLevel > 0) built.hint = &AddDragHint(hud, art, settings);
  }
  // One object at the scene's root carries both the spawner and PaymentScores, so hiding the HUD
  // leaves them active.
  GameObject& scores = scene.CreateObject("ScoreTexts");
  built.scores = &scores.AddComponent<ScoreTextSpawner>();
  built.scores->scoreTextPrefab = ScoreLabelPrefab(art, settings);
  built.payments = &scores.AddComponent<PaymentScores>();
  built.coins = &AddRewardCoins(scene, overlay, windows, art, settings, gold);
  return built;
}

// The root is 120 units taller than the band to make room for the arrow's path: the default 720 by
// 72 gauge gets a root of 720 by 192, and it is the root, not the band, that is placed at the
// given position.
TapOnTimeView& BuildTapOnTimeGauge(GameObject& parent, ArtLibrary& art, Vector2 position, const GaugeSettings& settings) {
  engine::Scene::BuildScope scope(parent.scene());
  GameObject& root = Child(parent, "TapOnTime", Place::At({0.5f, 0.5f}, position, settings.size + Vector2{0, 120}));
  AddPicture(root, "Band", Place::At({0.5f, 0}, {0, 0}, settings.size), art.GetSprite("gauge_back"), Color::white());
  // The two markers are empty objects that give the ends of the arrow's path. At the default size
  // they are anchored 112 units above the root's bottom and 30 in from each side, so 660 apart;
  // they follow settings.size.
  GameObject& start = Child(root, "Start", Place::At({0, 0}, {30, settings.size.y + 40}, {10, 10}));
  GameObject& stop = Child(root, "Stop", Place::At({1, 0}, {-30, settings.size.y + 40}, {10, 10}));
  engine::Image& arrow = AddPicture(root, "Arrow", Place::At({0.5f, 0.5f}, {}, {84, 84}), art.GetSprite("gauge_arrow"),
                                    Color::white());
  auto& view = root.AddComponent<TapOnTimeView>();
  view.arrow = &arrow;
  view.arcStart = &start;
  view.arcStop = &stop;
  view.speed = settings.speed;
  view.arcHeight = settings.arcHeight;
  return view;
}

// The component goes on the picture's own object, so destroying that object removes both.
Emoji& BuildEmoji(GameObject& parent, ArtLibrary& art, Vector2 position, float size) {
  engine::Scene::BuildScope scope(parent.scene());
  engine::Image& image = AddPicture(parent, "Emoji", Place::At({0.5f, 0.5f}, position, {size, size}),
                                    art.GetSprite("emoji_0"), Color::white());
  auto& emoji = image.gameObject().AddComponent<Emoji>();
  // Index i holds emoji_i, so index 3 is emoji_3, and index 0 is the picture already shown. The
  // art library must have a sprite for each number below kEmojiCount.
  for (int i = 0; i < kEmojiCount; ++i) emoji.sprites.push_back(art.GetSprite(engine::Format("emoji_{0}", i)));
  return emoji;
}

}  // namespace haulhold
