/*
 * Assembles the playable scene in one pass: it matches the data's names against the art, creates
 * the objects step by step and copies the settings into the components that use them. Pieces made
 * early feed later steps: the currency view goes to the windows and the feedback, the player to
 * the camera, and the camera to the fireworks. Creation order is part of the behaviour, since
 * event handlers and per-frame steps depend on it, so a new object has to go into the step that
 * fits what it needs and what listens to it.
 */
#include "scene/game_scene.h"

#include <algorithm>

#include "art/art_library.h"
#include "art/materials.h"
#include "audio/sound_effect.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "camera/camera_agent.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/storage/storage_module.h"
#include "game/buildings/currency_controller.h"
#include "game/characters/player.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "presentation/colors_controller.h"
#include "presentation/particles_controller.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"
#include "save/save_utility.h"
#include "scene/autopilot.h"
#include "scene/game_cues.h"
#include "scene/game_session.h"
#include "scene/level_builder.h"
#include "scene/scene_parts.h"
#include "scene/windows/feedback_builder.h"
#include "scene/windows/looks_wearer.h"
#include "scene/windows/music_builder.h"
#include "scene/windows/windows.h"
#include "ui/currency_view_controller.h"
#include "ui/result_windows.h"
#include "ui/shop_controller.h"

namespace haulhold {

namespace {

IntRange Range(WholeRange r) { return {r.min, r.max}; }

// Flattens several settings sections into the one struct BuildWindows takes. The sources are not
// one to one: the shop's prices and interval come from the shop section, but its loopTime and
// spinTime come from the slot section, and the chest's range from the rewards.
WindowSettings Windows(const GameSettings& s) {
  const WindowTimings& w = s.windows;
  WindowSettings out;
  out.animTime = w.animTime;
  out.buttonScale = {w.pressedScale, w.popScale};
  out.pressedColor = w.colors.pressed;
  out.inactiveColor = w.colors.inactive;
  out.shakePower = w.shakePower;
  out.panelColor = w.colors.panel;
  out.titleColor = w.colors.title;
  out.labelColor = w.colors.label;
  out.primaryColor = w.colors.primary;
  out.secondaryColor = w.colors.secondary;
  out.warningColor = w.colors.warning;
  out.chestReward = Range(s.rewards.chest);
  out.starThresholds = s.stars;
  out.shop.shopEachNthLevel = s.shop.eachNthLevel;
  out.shop.firstPrice = s.shop.firstPrice;
  out.shop.priceStep = s.shop.priceStep;
  out.shop.loopTime = s.slot.loopTime;
  out.shop.spinTime = s.slot.spinTime;
  return out;
}

// The art's theme of each name, in the data's order; every theme of the art when the
// data names none. -1 for a name the art does not have.
std::vector<int> ArtThemeIndices(const std::vector<std::string>& names) {
  const std::vector<ArtTheme>& themes = ArtThemes();
  std::vector<int> out;
  if (names.empty()) {
    for (size_t i = 0; i < themes.size(); ++i) out.push_back(static_cast<int>(i));
    return out;
  }
  for (const std::string& name : names) {
    // The position found becomes the index, so with art themes A, B and C the names C, A give {2,
    // 0}. The result has one entry per name, including the -1 entries, which lets the caller
    // report the place of a bad name.
    auto it = std::find_if(themes.begin(), themes.end(), [&](const ArtTheme& t) { return name == t.name; });
    out.push_back(it == themes.end() ? -1 : static_cast<int>(it - themes.begin()));
  }
  return out;
}

// The braces fill ColorTheme by position, so this order must stay in step with the order of its
// members.
ColorTheme FiveColours(const ArtTheme& t) {
  return {t.bgUpperColor, t.bgLowerColor, t.waterUpperColor, t.waterLowerColor, t.fogColor};
}

// Replaces an effect's clips with those the data names. An absent effect counts as success and its
// names are not looked up. At the first unknown name it fails with the data path in the error,
// leaving the clips found so far in the effect.
bool SetClips(SoundEffect* effect, const ArtLibrary& art, const std::vector<std::string>& names, const char* field,
              std::string& error) {
  if (!effect) return true;
  effect->sounds.clear();
  for (const std::string& name : names) {
    auto clip = art.GetClip(name);
    if (!clip) {
      error = "game.json: /sounds/" + std::string(field) + ": the art has no sound '" + name + "'";
      return false;
    }
    effect->sounds.push_back(std::move(clip));
  }
  return true;
}

}  // namespace

// The template and theme checks come before anything is created, so those failures add no objects
// to the scene. The sound check has to wait until the sound manager exists, so a false from there
// leaves a partly built scene behind, which the caller should not go on to run.
bool BuildGameScene(engine::Scene& scene, const GameData& game, const GameSceneOptions& options, std::string& error) {
  const GameSettings& settings = game.settings;
  if (game.starting.empty()) {
    error = "the catalogue has no starting template";
    return false;
  }
  const std::vector<int> artThemes = ArtThemeIndices(settings.themes);
  for (size_t i = 0; i < artThemes.size(); ++i)
    if (artThemes[i] < 0) {
      // Reading settings.themes[i] is in range because -1 arises only when the data names themes,
      // and then both lists have the same length.
      error = "game.json: /themes/" + std::to_string(i) + ": the art has no colour theme '" + settings.themes[i] + "'";
      return false;
    }

  ArtLibrary& art = ArtLibrary::Of(scene);
  art.ApplyRenderSettings();
  // The save code is given the address of the storage module's preferences, not a copy, and gets
  // it before the initializer is created. A scene without that module skips the call.
  if (auto* storage = scene.FindModule<engine::Storage>()) SaveUtility::SetPreferences(&storage->Preferences());
  LevelBuilder builder(art, settings);

  // 1. The save library, before anything that keeps progress subscribes to it.
  scene.CreateObject("Kovo").AddComponent<Halvory::Kovo::KovoInitializer>();
  // 2. The pointer.
  AddPointer(scene);

  // 3. The controllers: the level flow and the catalogue first.
  LevelControllers level = AddLevelControllers(scene, settings, builder);
  LevelController& flow = *level.flow;
  flow.enableChest = settings.flow.enableChest;
  flow.showChestEachNthLevel = settings.flow.showChestEachNthLevel;
  flow.enableBonusLevel = settings.flow.enableBonusLevel;
  flow.bonusLevelEachNthLevel = settings.flow.bonusLevelEachNthLevel;
  flow.delayAfterLevelComplete = settings.flow.delayAfterLevelComplete;
  for (const LevelData& data : game.starting) level.generator->startingLevelPrefabs.push_back(builder.LevelPrefab(data));
  for (const LevelData& data : game.random) level.generator->randomLevelPrefabs.push_back(builder.LevelPrefab(data));
  level.currencyView->textAnimationTime = settings.windows.countTime;

  engine::GameObject& controllers = *level.object;
  auto& wallet = controllers.AddComponent<CurrencyController>();
  auto& shop = controllers.AddComponent<ShopController>();
  shop.levelReward = Range(settings.rewards.level);
  shop.adRewardMultiplier = Range(settings.rewards.adMultiplier);
  auto& colors = controllers.AddComponent<ColorsController>();
  // Pushed in the same order as artThemes, so one index means the same theme in both lists.
  // ArtThemeFollower uses the controller's currentThemeIndex directly on its own list and would
  // apply the wrong art if the two orders differed. The cast is valid because negative entries
  // were refused above.
  for (int index : artThemes) colors.themes.push_back(FiveColours(ArtThemes()[static_cast<size_t>(index)]));
  colors.skyBoxMaterial = art.GetMaterial("sky");
  colors.waterMaterial = art.GetMaterial("water");
  controllers.AddComponent<ArtThemeFollower>().artThemes = artThemes;

  // 4. The player and the camera.
  Player& player = AddPlayer(scene, settings, builder);
  player.gameObject().AddComponent<WornLook>();
  CameraAgent& camera = AddGameCamera(scene, player.gameObject());
  scene.CreateObject("CameraCut").AddComponent<CameraCut>().camera = &camera;

  // 5. The overlay and its windows, the effects, sound and vibration.
  OverlaySettings overlaySettings;
  overlaySettings.dimmerColor = settings.windows.colors.dimmer;
  Overlay overlay = BuildOverlay(scene, art, overlaySettings);
  BuiltWindows windows = BuildWindows(*overlay.windows, art, Windows(settings), level.currencyView);
  FeedbackSettings feedback;
  feedback.praiseWords = settings.praise.words;
  feedback.praiseColors = settings.praise.colors;
  BuildFeedback(scene, *overlay.windows, windows, art, feedback, level.currencyView);
  FireworksSettings fireworks;
  fireworks.count = settings.fireworks.count;
  fireworks.delay = settings.fireworks.delay;
  fireworks.distanceFromCamera = settings.fireworks.distanceFromCamera;
  fireworks.worldRadius = settings.fireworks.worldRadius;
  // The particles controller was made with the level controllers, but its fireworks need the
  // overlay step's art and the camera's component, so the link is filled in only now.
  level.particles->fireworks =
      &BuildFireworks(scene, art, fireworks, camera.gameObject().GetComponent<engine::Camera>());
  (void)wallet;
  SoundManager& sound = BuildSoundManager(scene, art);
  BuildMusicPlayer(sound, art, {});
  // The checks short-circuit, so the error describes the first list that fails and later lists are
  // left as the sound manager built them.
  if (!SetClips(sound.levelComplete.Get(), art, settings.sounds.levelComplete, "levelComplete", error) ||
      !SetClips(sound.coins.Get(), art, settings.sounds.coins, "coins", error) ||
      !SetClips(sound.fireworks.Get(), art, settings.sounds.fireworks, "fireworks", error))
    return false;
  scene.CreateObject("Vibration").AddComponent<VibrationController>().delay = settings.vibrationDelay;
  auto& cues = scene.CreateObject("ResultCues").AddComponent<ResultCues>();
  cues.stars = windows.completed->gameObject().GetComponentInChildren<StarsView>(true);

  // 6. Start-up's own handler, last of the default save's listeners.
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  // 7. The pull, before the puller's first frame.
  scene.CreateObject("KovoPuller").AddComponent<Halvory::Kovo::KovoPuller>();

  // 8. The session, and who plays.
  auto& session = scene.CreateObject("GameSession").AddComponent<GameSession>();
  // Starting names go first and random ones after, because GameSession looks a name up by the
  // generator's index. With two starting and three random templates, place 2 is the first random
  // one.
  for (const auto* list : {&game.starting, &game.random})
    for (const LevelData& data : *list) session.templateNames.push_back(data.name);
  session.levelsToPlay = options.levels;
  if (options.autopilot) scene.CreateObject("Autopilot").AddComponent<Autopilot>();
  return true;
}

}  // namespace haulhold
