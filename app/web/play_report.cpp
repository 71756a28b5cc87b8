/*
 * Polls the game's state once a frame and logs what has changed. Update runs three independent
 * checks, each comparing the present state with members kept from earlier frames. The windows,
 * controllers and player are looked up anew every frame and may be absent, so each check tests for
 * null before using them.
 */
#include "app/web/play_report.h"

#include <cmath>

#include "audio/settings_window.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/buildings/currency_controller.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"

namespace haulhold::web {

namespace {

constexpr float kMoving = 0.5f;     // units a second: walking, not drifting
constexpr float kStandsFor = 0.25f;  // seconds without moving: standing

// The centre of a button in device pixels from the screen's top left, as the page
// counts them; "nowhere" when it is not on the screen.
std::string Where(const engine::Ref<HyperCasualButton>& button, const engine::Screen& screen) {
  const engine::RectTransform* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !button->gameObject().ActiveInHierarchy()) return "nowhere";
  const engine::Vector2 centre = rect->ScreenRect().center();
  // The rectangle's y counts up from the bottom, so it is flipped: on a screen 1920 high, a centre
  // at y = 1800 is reported as 120.
  return engine::Format("({0}, {1})", std::lround(centre.x), std::lround(screen.height - centre.y));
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void PlayReport::Update() {
  ReportWindows();
  ReportLevel();
  ReportCharacter();
}

void PlayReport::ReportWindows() {
  const engine::Screen& screen = scene().screen();
  std::string line;
  // Tested before the main menu, so the settings window is the one reported when both are open.
  if (const SettingsWindow* settings = SettingsWindow::Instance(); settings && settings->IsOpen()) {
    const SoundManager* sound = SoundManager::Instance();
    const VibrationController* vibration = VibrationController::Instance();
    line = engine::Format(
        "Play: the settings window: sound {0}, vibration {1}; the sound switch at {2}, the vibration switch at {3}, "
        "close at {4}",
        OnOff(sound && sound->IsSoundEnabled), OnOff(vibration && vibration->IsVibroEnabled),
        Where(settings->soundsButton, screen), Where(settings->vibroButton, screen),
        Where(settings->closeButton, screen));
  } else if (const MainMenu* menu = MainMenu::Instance(); menu && menu->IsOpen()) {
    const LevelController* level = LevelController::Instance();
    const CurrencyController* wallet = CurrencyController::Instance();
    line = engine::Format("Play: the main menu at level {0} with {1} gold; TAP TO PLAY at {2}, settings at {3}",
                          level ? level->CurrentLevel : 0, wallet ? wallet->GoldAmount() : 0,
                          Where(menu->tapToPlayButton, screen), Where(menu->settingsButton, screen));
  }
  // Added before the comparison below, so a change of screen size also counts as a new line.
  if (!line.empty()) line += engine::Format(" (device pixels from the top left of {0} x {1}).", screen.width, screen.height);
  // Compares with the previous frame, so it must precede the update of seen_. A line that changes
  // each frame is held back until two frames agree. An empty line settles too and replaces
  // printed_, which lets the same window be reported again when it reopens.
  const bool settled = line == seen_;
  seen_ = line;
  if (!settled || line == printed_) return;
  printed_ = line;
  if (!line.empty()) engine::Log::Info(line);
}

void PlayReport::ReportLevel() {
  const LevelController* level = LevelController::Instance();
  const bool on = level && level->IsOnLevel;
  if (on && !onLevel_) engine::Log::Info(engine::Format("Play: level {0} begins.", level->CurrentLevel));
  onLevel_ = on;
}

void PlayReport::ReportCharacter() {
  PlayerController* controller = PlayerController::Inctance();
  Character* player = controller ? controller->Player() : nullptr;
  if (!player) return;
  const engine::Vector3 at = player->transform().Position();
  const float dt = static_cast<float>(time().deltaTime);
  // The first sighting only sets the starting point; otherwise the distance from last_'s initial
  // value would look like a step.
  if (!placed_) {
    placed_ = true;
    last_ = at;
  }
  // Height is left out, so moving straight up or down does not count as walking.
  const float moved = std::hypot(at.x - last_.x, at.z - last_.z);
  last_ = at;
  // A frame with no elapsed time cannot be divided by; it falls to the branch below and adds
  // nothing to still_.
  if (dt > 0 && moved / dt > kMoving) {
    still_ = 0;
    if (!walking_) engine::Log::Info(engine::Format("Play: the character sets off from ({0:F1}, {1:F1}).", at.x, at.z));
    walking_ = true;
  } else if (walking_ && (still_ += dt) >= kStandsFor) {
    // Reached only when slow frames in a row add up to kStandsFor, since a fast one resets still_:
    // at 0.1 s a frame, the third (0.3 s) gets here. Shorter stops go unreported.
    walking_ = false;
    engine::Log::Info(engine::Format("Play: the character stands at ({0:F1}, {1:F1}).", at.x, at.z));
  }
  if (const Backpack* backpack = player->ResourcesModule().Backpack()) {
    const int carried = backpack->CurrentItemsCount();
    // carried_ starts at 0, so a backpack that is empty from the start logs nothing.
    if (carried != carried_) engine::Log::Info(engine::Format("Play: the backpack holds {0} items.", carried));
    carried_ = carried;
  }
}

}  // namespace haulhold::web
