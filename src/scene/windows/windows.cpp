#include "scene/windows/windows.h"

#include "art/art_library.h"
#include "audio/settings_window.h"
#include "audio/sound_effect.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/buildings/price_tag_item.h"
#include "scene/windows/shop_window_builder.h"
#include "scene/windows/window_kit.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/hud.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_window.h"
#include "ui/ui.h"

namespace haulhold {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using windows::AddButton;
using windows::AddLabel;
using windows::AddPicture;
using windows::ButtonLook;
using windows::Child;
using windows::Place;

namespace {

constexpr Color kShade{0.08f, 0.07f, 0.2f, 0.55f};
constexpr Color kChestWood{0.62f, 0.38f, 0.2f, 1};
constexpr Color kChestBand{0.98f, 0.78f, 0.25f, 1};

// The window's centred panel.
GameObject& AddPanel(GameObject& root, ArtLibrary& art, const WindowSettings& settings, Vector2 size) {
  return AddPicture(root, "Panel", Place::At({0.5f, 0.5f}, {0, 0}, size), art.GetSprite("panel"), settings.panelColor)
      .gameObject();
}

// The gold counter in the top right corner of the screen: a dark pill, the coin and the amount.
void AddGoldCounter(GameObject& root, ArtLibrary& art, CurrencyViewController* gold) {
  GameObject& counter =
      AddPicture(root, "Gold", {{1, 1}, {1, 1}, {1, 1}, {-36, -48}, {380, 110}}, art.GetSprite("pill"), kShade)
          .gameObject();
  AddPicture(counter, "Coin", Place::At({0, 0.5f}, {62, 0}, {88, 88}), art.GetSprite("coin"), Color::white());
  engine::Text& amount = AddLabel(counter, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-150, 0}}, "0", 60,
                                  Color::white(), TextAnchor::MiddleCenter);
  if (gold) gold->goldAmountTexts.emplace_back(&amount);
}

template <class W>
W& AddWindow(GameObject& root, const WindowSettings& settings, bool closeOnStart) {
  W& window = root.AddComponent<W>();
  window.animTime = settings.animTime;
  window.closeOnStart = closeOnStart;
  return window;
}

// One carried-items counter of the HUD: hidden as a whole while it shows 0.
PriceTagItem& AddBackpackCounter(GameObject& column, ArtLibrary& art, CurrencyType type) {
  static const char* const kNames[] = {"Wood", "Stone", "Brick"};
  GameObject& counter = Child(column, kNames[static_cast<int>(type)], Place::At({0, 1}, {}, {300, 100}));
  AddPicture(counter, "Back", Place::Stretch(), art.GetSprite("pill"), kShade);
  auto& item = counter.AddComponent<PriceTagItem>();
  item.rectTransform = &engine::RectTransform::Of(counter);
  item.image = &AddPicture(counter, "Icon", Place::At({0, 0.5f}, {56, 0}, {78, 78}), art.CurrencySprite(type),
                           Color::white());
  // The amount's parent is the counter itself: a count of 0 hides all of it.
  item.text = &AddLabel(counter, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {46, 0}, {-120, 0}}, "0", 58,
                        Color::white(), TextAnchor::MiddleCenter);
  return item;
}

ButtonLook Look(std::string caption, Color color, int fontSize, bool shake = false,
                std::shared_ptr<const engine::Sprite> icon = nullptr, const char* sprite = "button") {
  ButtonLook look;
  look.caption = std::move(caption);
  look.color = color;
  look.fontSize = fontSize;
  look.icon = std::move(icon);
  look.shakeIcon = shake;
  look.sprite = sprite;
  return look;
}

void SetShown(engine::Component& c, bool shown) { c.gameObject().SetActive(shown); }

}  // namespace

Overlay BuildOverlay(engine::Scene& scene, ArtLibrary& art, const OverlaySettings& settings) {
  engine::Scene::BuildScope scope(scene);
  GameObject& canvas = scene.CreateObject("Overlay");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
  canvas.AddComponent<engine::RectTransform>();
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 0.5f;

  GameObject& content = Child(canvas, "Content", Place::Stretch());
  engine::Image& dimmer = AddPicture(content, "Dimmer", Place::Stretch(), nullptr, settings.dimmerColor);
  // Taps behind a dimmed window reach nothing.
  dimmer.raycastTarget = true;
  GameObject& banner = AddPicture(canvas, "Banner", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, settings.bannerOffset}},
                                  art.GetSprite("panel"), kShade)
                           .gameObject();

  auto& ui = canvas.AddComponent<UI>();
  ui.useDimmer = settings.useDimmer;
  ui.backgroundDimmer = &dimmer;
  ui.showBannerOnStart = settings.showBannerOnStart;
  ui.bannerOffset = settings.bannerOffset;
  ui.content = &engine::RectTransform::Of(content);
  ui.banner = &engine::RectTransform::Of(banner);
  return {&ui, &content};
}

HUD& BuildHud(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings, CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "HUD");
  // Active but unseen until the first level starts: the HUD keeps the scene's state.
  root.GetComponent<engine::CanvasGroup>()->alpha = 0;
  root.transform().SetLocalScale(engine::Vector3::one() * UIWindow::kClosedScale);

  GameObject& column = Child(root, "Carried", {{0, 1}, {0, 1}, {0, 1}, {36, -48}, {300, 340}});
  auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = 16;
  PriceTagItem& wood = AddBackpackCounter(column, art, CurrencyType::Wood);
  PriceTagItem& stone = AddBackpackCounter(column, art, CurrencyType::Stone);
  PriceTagItem& brick = AddBackpackCounter(column, art, CurrencyType::Brick);
  AddGoldCounter(root, art, gold);
  engine::Text& level = AddLabel(root, "Level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {700, 100}}, "", 64,
                                 settings.labelColor);

  auto& hud = AddWindow<HUD>(root, settings, true);
  hud.levelText = &level;
  hud.backpackItemWood = &wood;
  hud.backpackItemStone = &stone;
  hud.backpackItemBrick = &brick;
  return hud;
}

MainMenu& BuildMainMenu(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                        CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "MainMenu");
  AddLabel(root, "Caption", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -200}, {800, 90}}, "LEVEL", 72, settings.labelColor);
  engine::Text& level = AddLabel(root, "Level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -290}, {800, 190}}, "1", 170,
                                 settings.labelColor);
  AddGoldCounter(root, art, gold);
  HyperCasualButton& settingsButton =
      AddButton(root, art, settings, "SettingsButton", {{0, 1}, {0, 1}, {0, 1}, {36, -48}, {300, 110}},
                Look("SETTINGS", settings.secondaryColor, 44));
  HyperCasualButton& play = AddButton(root, art, settings, "TapToPlay", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 220}, {640, 180}},
                                      Look("TAP TO PLAY", settings.primaryColor, 72, true));

  auto& menu = AddWindow<MainMenu>(root, settings, false);
  menu.levelText = &level;
  menu.tapToPlayButton = &play;
  menu.settingsButton = &settingsButton;
  return menu;
}

CompletedWindow& BuildCompletedWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                                      CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "CompletedWindow");
  AddGoldCounter(root, art, gold);
  GameObject& panel = AddPanel(root, art, settings, {860, 940});
  engine::Text& title = AddLabel(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {800, 120}}, "LEVEL 1",
                                 96, settings.titleColor);

  GameObject& reward = Child(panel, "Reward", Place::At({0.5f, 0.5f}, {0, 60}, {640, 200}));
  engine::Image& coin = AddPicture(reward, "Coin", Place::At({0, 0.5f}, {110, 0}, {170, 170}), art.GetSprite("coin"),
                                   Color::white());
  engine::Text& rewardText = AddLabel(reward, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {110, 0}, {-220, 0}}, "+0", 130,
                                      settings.titleColor);
  // Shown instead of the reward in the shop layout.
  GameObject& item = AddPicture(panel, "Item", Place::At({0.5f, 0.5f}, {0, 60}, {260, 260}), art.GetSprite("panel"),
                                settings.secondaryColor)
                         .gameObject();

  const Place main = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 190}, {600, 170}};
  const Place low = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 110}};
  HyperCasualButton& claim = AddButton(panel, art, settings, "Claim", main, Look("CLAIM", settings.primaryColor, 72, true));
  HyperCasualButton& multi =
      AddButton(panel, art, settings, "MultiReward", main, Look("Claim x2", settings.primaryColor, 64, true, art.GetSprite("coin")));
  HyperCasualButton& shop = AddButton(panel, art, settings, "Shop", main, Look("SHOP", settings.secondaryColor, 64));
  HyperCasualButton& next = AddButton(panel, art, settings, "Next", low, Look("NEXT", settings.secondaryColor, 48));

  auto& window = AddWindow<CompletedWindow>(root, settings, true);
  window.claimButton = &claim;
  window.multiRewardButton = &multi;
  window.multiRewardButtonMultiplier = multi.texts.empty() ? nullptr : multi.texts[0].Get();
  window.shopButton = &shop;
  window.nextButton = &next;
  window.rewardGroup = &engine::RectTransform::Of(reward);
  window.levelText = &title;
  window.rewardText = &rewardText;
  window.coin = &coin;
  window.itemGroup = &engine::RectTransform::Of(item);
  // The claim layout, as the level flow will choose.
  item.SetActive(false);
  SetShown(multi, false);
  SetShown(shop, false);
  SetShown(next, false);
  return window;
}

GameOverWindow& BuildGameOverWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "GameOverWindow");
  GameObject& panel = AddPanel(root, art, settings, {860, 760});
  AddLabel(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {800, 120}}, "LEVEL FAILED", 92,
           settings.warningColor);
  AddLabel(panel, "Hint", Place::At({0.5f, 0.5f}, {0, 70}, {780, 120}), "Your building fell", 56, settings.titleColor,
           TextAnchor::MiddleCenter, false);
  HyperCasualButton& continueButton = AddButton(panel, art, settings, "Continue",
                                                {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 330}, {560, 150}},
                                                Look("CONTINUE", settings.secondaryColor, 60));
  HyperCasualButton& next = AddButton(panel, art, settings, "Next", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {600, 170}},
                                      Look("NEXT", settings.primaryColor, 72, true));
  auto& window = AddWindow<GameOverWindow>(root, settings, true);
  window.continueButton = &continueButton;
  window.nextButton = &next;
  // No video to continue with.
  SetShown(continueButton, false);
  return window;
}

ChestWindow& BuildChestWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                              CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "ChestWindow");
  AddGoldCounter(root, art, gold);
  GameObject& panel = AddPanel(root, art, settings, {860, 960});
  AddLabel(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {800, 120}}, "CHEST", 96, settings.titleColor);

  // The chest: a plain box with its band and lock.
  GameObject& box = AddPicture(panel, "Chest", Place::At({0.5f, 0.5f}, {0, 0}, {340, 260}), art.GetSprite("panel"),
                               kChestWood)
                        .gameObject();
  AddPicture(box, "Band", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {0, 46}}, nullptr, kChestBand);
  AddPicture(box, "Lock", Place::At({0.5f, 0.5f}, {0, 30}, {70, 86}), art.GetSprite("panel"), kChestBand);
  auto& chest = box.AddComponent<Chest>();
  chest.reward = settings.chestReward;

  GameObject& reward = Child(panel, "Reward", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -180}, {600, 140}});
  AddPicture(reward, "Coin", Place::At({0, 0.5f}, {90, 0}, {120, 120}), art.GetSprite("coin"), Color::white());
  engine::Text& rewardText = AddLabel(reward, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {90, 0}, {-180, 0}}, "+0", 110,
                                      settings.titleColor);

  const Place main = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {600, 170}};
  HyperCasualButton& open = AddButton(panel, art, settings, "Open", main, Look("OPEN", settings.primaryColor, 72, true));
  HyperCasualButton& claim = AddButton(panel, art, settings, "Claim", main, Look("CLAIM", settings.primaryColor, 72, true));
  HyperCasualButton& next = AddButton(panel, art, settings, "Skip", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {420, 110}},
                                      Look("SKIP", settings.secondaryColor, 48));

  auto& window = AddWindow<ChestWindow>(root, settings, true);
  window.claimButton = &claim;
  window.openButton = &open;
  window.nextButton = &next;
  window.chest = &chest;
  window.rewardGroup = &engine::RectTransform::Of(reward);
  window.chestRewardText = &rewardText;
  reward.SetActive(false);
  SetShown(claim, false);
  return window;
}

SettingsWindow& BuildSettingsWindow(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings) {
  engine::Scene::BuildScope scope(overlay.scene());
  GameObject& root = windows::AddWindowRoot(overlay, "SettingsWindow");
  GameObject& panel = AddPanel(root, art, settings, {820, 760});
  AddLabel(panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {760, 110}}, "SETTINGS", 84, settings.titleColor);

  auto on = [&](const std::shared_ptr<const engine::Sprite>& s, const char* fallback) {
    return s ? s : art.GetSprite(fallback);
  };
  auto row = [&](const char* name, const char* caption, float y, std::shared_ptr<const engine::Sprite> icon) -> HyperCasualButton& {
    AddLabel(panel, std::string(name) + "Label", {{0, 1}, {0, 1}, {0, 0.5f}, {70, y}, {420, 110}}, caption, 60,
             settings.titleColor, TextAnchor::MiddleLeft);
    return AddButton(panel, art, settings, name, {{1, 1}, {1, 1}, {1, 0.5f}, {-70, y}, {150, 150}},
                     Look("", settings.secondaryColor, 48, false, std::move(icon), "button_round"));
  };
  HyperCasualButton& sounds = row("Sounds", "SOUND", -250, on(settings.soundsOn, "knob"));
  HyperCasualButton& vibro = row("Vibro", "VIBRATION", -430, on(settings.vibroOn, "knob"));
  HyperCasualButton& close = AddButton(panel, art, settings, "Close", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 70}, {460, 140}},
                                       Look("CLOSE", settings.primaryColor, 60));
  // The switches are the sound manager's and the vibration controller's.
  sounds.OnClickUp().AddPersistentListener([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleSounds();
  });
  vibro.OnClickUp().AddPersistentListener([] {
    if (VibrationController* vibration = VibrationController::Instance()) vibration->ToggleVibro();
  });

  auto& window = AddWindow<SettingsWindow>(root, settings, true);
  window.closeButton = &close;
  window.soundsButton = &sounds;
  window.vibroButton = &vibro;
  window.soundsOn = on(settings.soundsOn, "knob");
  window.soundsOff = on(settings.soundsOff, "ring");
  window.vibroOn = on(settings.vibroOn, "knob");
  window.vibroOff = on(settings.vibroOff, "ring");
  return window;
}

BuiltWindows BuildWindows(GameObject& overlay, ArtLibrary& art, const WindowSettings& settings,
                          CurrencyViewController* gold) {
  engine::Scene::BuildScope scope(overlay.scene());
  BuiltWindows built;
  built.hud = &BuildHud(overlay, art, settings, gold);
  built.mainMenu = &BuildMainMenu(overlay, art, settings, gold);
  built.completed = &BuildCompletedWindow(overlay, art, settings, gold);
  built.gameOver = &BuildGameOverWindow(overlay, art, settings);
  built.chest = &BuildChestWindow(overlay, art, settings, gold);
  BuiltShop shop = BuildShop(overlay, art, settings, gold);
  built.shop = shop.window;
  built.slot = shop.slot;
  built.unlocks = shop.unlocks;
  built.settings = &BuildSettingsWindow(overlay, art, settings);
  built.completed->shopLayoutEachNthLevel = settings.shop.shopEachNthLevel;
  DressShopLayout(*built.completed, art);
  AddShopEntry(*built.mainMenu, art, settings);
  return built;
}

Fireworks& BuildFireworks(engine::Scene& scene, ArtLibrary& art, const FireworksSettings& settings,
                          engine::Camera* camera) {
  engine::Scene::BuildScope scope(scene);
  GameObject& object = scene.CreateObject("Fireworks");
  auto& ps = object.AddComponent<engine::ParticleSystem>();
  engine::MainModule& main = ps.Main();
  main.duration = 1;
  main.loop = false;
  main.playOnAwake = false;
  main.startLifetime = {0.6f, 1.1f};
  main.startSpeed = {3.5f, 6.5f};
  main.startSize = {0.18f, 0.35f};
  main.startColor = {Color(1, 0.35f, 0.4f, 1), Color(1, 0.95f, 0.3f, 1)};
  main.gravityModifier = 0.35f;
  main.maxParticles = 400;
  ps.Emission().rateOverTime = 0;
  ps.Emission().bursts = {engine::Burst{0, 50, 70, 1, 0.01f}};
  ps.Shape().shape = engine::ParticleShape::Sphere;
  ps.Shape().radius = 0.2f;
  ps.ColorOverLifetime() = {true, Color::white(), Color(1, 1, 1, 0)};
  ps.SetSharedMaterial(art.GetMaterial("smoke"));

  auto& fireworks = object.AddComponent<Fireworks>();
  fireworks.delay = settings.delay;
  fireworks.camera = camera;
  fireworks.distanceFromCamera = settings.distanceFromCamera;
  fireworks.count = settings.count;
  fireworks.optinalRules = settings.rules;
  fireworks.viewportScale = settings.viewportScale;
  fireworks.viewportOffset = settings.viewportOffset;
  fireworks.worldRadius = settings.worldRadius;
  return fireworks;
}

SoundManager& BuildSoundManager(engine::Scene& scene, ArtLibrary& art) {
  engine::Scene::BuildScope scope(scene);
  GameObject& object = scene.CreateObject("SoundManager");
  auto& source = object.AddComponent<engine::AudioSource>();
  auto effect = [&](const char* name, const char* clip) {
    auto& e = scene.CreateObject(name, &object.transform()).AddComponent<SoundEffect>();
    e.sounds = {art.GetClip(clip)};
    return &e;
  };
  auto& manager = object.AddComponent<SoundManager>();
  manager.sfxAudioSource = &source;
  manager.levelComplete = effect("LevelComplete", "level_complete");
  manager.coins = effect("Coins", "coins");
  manager.fireworks = effect("Fireworks", "fireworks");
  return manager;
}

}  // namespace haulhold
