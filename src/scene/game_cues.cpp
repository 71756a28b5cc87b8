/*
 * Turns changes in the game's state into looks, camera moves and vibration. Two components poll in
 * LateUpdate, compare the theme index or level with the one they last handled, and act once per
 * change, while ResultCues waits for the window-open event.
 */
#include "scene/game_cues.h"

#include "art/art_library.h"
#include "audio/vibration_controller.h"
#include "camera/camera_agent.h"
#include "engine/core/game_object.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "presentation/colors_controller.h"
#include "ui/result_windows.h"
#include "ui/ui_window.h"

namespace haulhold {

void ArtThemeFollower::LateUpdate() {
  const ColorsController* colors = ColorsController::Instance();
  if (!colors || colors->currentThemeIndex == applied_) return;
  // Stored before the range check, so an index outside artThemes is passed over once rather than
  // retried every frame. As applied_ starts at -1, a first index of 0 counts as a change.
  applied_ = colors->currentThemeIndex;
  if (applied_ < 0 || applied_ >= static_cast<int>(artThemes.size())) return;
  ArtLibrary::Of(scene()).ApplyTheme(artThemes[static_cast<size_t>(applied_)]);
}

void CameraCut::LateUpdate() {
  const LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  CameraAgent* agent = camera.Get();
  if (!level || level == cutFor_.Get() || !agent || !agent->target) return;
  // Remembered only after every check has passed, so a level that appears before the camera has a
  // target is still cut to on a later frame.
  cutFor_ = level;
  agent->transform().SetPosition(agent->target->transform().Position() + agent->positionOffset);
}

void ResultCues::Awake() { UIWindow::OnOpen().Add(this, &ResultCues::OnWindowOpened); }

void ResultCues::OnDestroy() { UIWindow::OnOpen().Remove(this, &ResultCues::OnWindowOpened); }

void ResultCues::OnWindowOpened(engine::Component* window) {
  VibrationController* vibration = VibrationController::Instance();
  if (window == CompletedWindow::Instance()) {
    if (StarsView* view = stars.Get()) {
      view->ResetStars();
      view->ShowStars(1);
    }
    if (vibration) vibration->TriggerSuccess();
  } else if (window == GameOverWindow::Instance()) {
    if (vibration) vibration->TriggerFailure();
  }
}

}  // namespace haulhold
