#pragma once
// The whole game loop on the headless harness: the save library, the controllers in
// start-up order (the level number's and the catalogue's handlers before GameManager's),
// the player, the overlay with every window (built as the game builds them), the
// fireworks, the sound manager and the vibration controller, on a data folder that a
// second GameLoop can reuse (a restart).
//
// Templates are small code-built levels named "t0", "t1", ... (catalogue place i is
// template "ti"); themes are numbered by their fog's red channel (theme k: k / 10).
#include <string>
#include <vector>

#include "audio/settings_window.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/text.h"
#include "art/art_library.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/game_manager.h"
#include "presentation/colors_controller.h"
#include "save/kovo.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"
#include "scene/windows/windows.h"
#include "tests/support/level_fixture.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/hud.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_controller.h"
#include "ui/ui.h"

namespace hh_test {

struct LoopOptions {
  int templates = 3;
  int themes = 3;
  bool enableChest = true;
  bool enableBonusLevel = true;
  float delayAfterLevelComplete = 0.5f;
  float animTime = 0.25f;
  // The completed window's shop layout every Nth level; off unless a test asks for it.
  int shopEachNthLevel = 0;
};

inline haulhold::ColorTheme NumberedTheme(int k) {
  const float r = static_cast<float>(k) / 10;
  return {{r, 0, 0, 1}, {r, 0, 0, 1}, {r, 0, 0, 1}, {r, 0, 0, 1}, {r, 0, 0, 1}};
}

inline LevelPlan LoopTemplate(int i) {
  LevelPlan plan;
  plan.Named("t" + std::to_string(i));
  plan.spawnAt = {static_cast<float>(i), 0, -6};
  // The player's tower, one wood from its last level.
  plan.Add(Lot("home", {6, 0, 0}, {FractionType::Blue}, {{}, {{Currency::Wood, 1}}, {}}).OpenOnStart().Tower({0.2f, 0.4f, 1}));
  return plan;
}

// A harness on this data folder.
inline HarnessConfig OnFolder(const std::filesystem::path& folder) {
  HarnessConfig config;
  config.dataFolder = folder;
  return config;
}

struct GameLoop {
  explicit GameLoop(HarnessConfig config = {}, LoopOptions options = {}) : h(config) {
    engine::Scene& scene = h.scene();
    haulhold::SaveUtility::SetPreferences(&scene.Module<engine::Storage>().Preferences());
    haulhold::ArtLibrary& art = haulhold::ArtLibrary::Of(scene);
    scene.CreateObject("Kovo").AddComponent<Halvory::Kovo::KovoInitializer>();

    engine::GameObject& controllers = scene.CreateObject("Controllers");
    auto& fractions = controllers.AddComponent<haulhold::FractionsController>();
    fractions.fractionsColors = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 0.5f, 0}, {0.5f, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    fractions.layers = 1u << kTerritoryLayer;
    auto& resources = controllers.AddComponent<haulhold::ResourcesController>();
    resources.resoucesPackSmallPrefab = PackPrefab("SmallPack", {{1, 0, 0}});
    resources.resoucesPackMediumPrefab = PackPrefab("MediumPack", {{1, 0, 0}});
    resources.resoucesPackBigPrefab = PackPrefab("BigPack", {{1, 0, 0}});
    view = &controllers.AddComponent<haulhold::CurrencyViewController>();
    for (const char* name : {"wood", "stone", "brick"})
      view->currencySprites.push_back(engine::Sprite::Create({.name = name}));
    generator = &controllers.AddComponent<haulhold::LevelsGenerator>();
    for (int i = 0; i < options.templates; ++i) generator->startingLevelPrefabs.push_back(LevelPrefab(LoopTemplate(i)));
    levels = &controllers.AddComponent<haulhold::LevelController>();
    levels->enableChest = options.enableChest;
    levels->enableBonusLevel = options.enableBonusLevel;
    levels->delayAfterLevelComplete = options.delayAfterLevelComplete;
    wallet = &controllers.AddComponent<haulhold::CurrencyController>();
    shop = &controllers.AddComponent<haulhold::ShopController>();
    colors = &controllers.AddComponent<haulhold::ColorsController>();
    for (int k = 0; k < options.themes; ++k) colors->themes.push_back(NumberedTheme(k));
    colors->skyBoxMaterial = art.GetMaterial("sky");
    colors->waterMaterial = art.GetMaterial("water");
    engine::GameObject& smokeObject = scene.CreateObject("Smoke");
    smokeObject.AddComponent<engine::ParticleSystem>().Main().playOnAwake = false;
    auto& particles = controllers.AddComponent<haulhold::ParticlesController>();
    particles.smokePs = &smokeObject.AddComponent<haulhold::VisualEffect>();

    TestPlayer made = AddPlayer(scene);
    player = made.player;
    playerController = made.controller;

    engine::GameObject& events = scene.CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::StandaloneInputModule>();

    haulhold::Overlay overlay = haulhold::BuildOverlay(scene, art, {});
    ui = overlay.ui;
    haulhold::WindowSettings settings;
    settings.animTime = options.animTime;
    settings.shop.shopEachNthLevel = options.shopEachNthLevel;
    windows = haulhold::BuildWindows(*overlay.windows, art, settings, view);
    particles.fireworks = &haulhold::BuildFireworks(scene, art, {}, nullptr);
    sound = &haulhold::BuildSoundManager(scene, art);
    vibration = &scene.CreateObject("Vibration").AddComponent<haulhold::VibrationController>();
    scene.CreateObject("GameManager").AddComponent<haulhold::GameManager>();
    scene.CreateObject("KovoPuller").AddComponent<Halvory::Kovo::KovoPuller>();
  }

  // The first frame: the save is pulled and the first level prepared.
  void Boot() { h.Step(); }
  // Ends the game as a quit does: what is unsaved is written.
  void Quit() { h.scene().Quit(); }

  engine::Vector2 CentreOf(const engine::Component& c) const {
    return engine::RectTransform::Of(c.gameObject()).ScreenRect().center();
  }
  // A tap on the button's base, where a finger would touch it.
  void Tap(const haulhold::HyperCasualButton& button) { h.Tap(CentreOf(*button.baseRect)); }
  // Steps until the window is open and its animation is over.
  bool UntilOpen(const haulhold::UIWindow& window, int frames = 200) {
    return h.StepUntil([&] { return window.IsOpen() && window.canvasGroup->alpha == 1; }, frames);
  }
  // Which template the live level was made from.
  std::string LiveTemplate() const {
    haulhold::Level* level = generator->CurrentLevel();
    return level ? level->gameObject().Name() : "";
  }
  float ThemeFog() { return h.scene().Module<engine::RenderSettings>().fogColor.r; }
  // Wins the live level as its tower would, then claims through the windows: the
  // completed window, and the chest (opened and claimed) when one follows.
  void WinAndClaim() {
    levels->StartLevel();
    levels->CompleteLevel();
    UntilOpen(*windows.completed);
    Tap(*windows.completed->claimButton);
    h.StepUntil([&] { return windows.mainMenu->IsOpen() || windows.chest->IsOpen(); }, 400);
    if (windows.chest->IsOpen()) {
      UntilOpen(*windows.chest);
      Tap(*windows.chest->openButton);
      h.StepUntil([&] { return windows.chest->claimButton->gameObject().ActiveSelf(); }, 100);
      Tap(*windows.chest->claimButton);
      h.StepUntil([&] { return windows.mainMenu->IsOpen(); }, 400);
    }
    UntilOpen(*windows.mainMenu);
  }
  void LoseAndGoOn() {
    levels->StartLevel();
    levels->LooseLevel();
    UntilOpen(*windows.gameOver);
    Tap(*windows.gameOver->nextButton);
    UntilOpen(*windows.mainMenu);
  }

  SceneHarness h;
  haulhold::CurrencyViewController* view;
  haulhold::LevelsGenerator* generator;
  haulhold::LevelController* levels;
  haulhold::CurrencyController* wallet;
  haulhold::ShopController* shop;
  haulhold::ColorsController* colors;
  haulhold::Player* player;
  haulhold::PlayerController* playerController;
  haulhold::UI* ui;
  haulhold::BuiltWindows windows;
  haulhold::SoundManager* sound;
  haulhold::VibrationController* vibration;
};

}  // namespace hh_test
