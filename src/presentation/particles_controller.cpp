/*
 * Passes play and stop requests on to the whole confetti set, skipping empty slots; the two stops
 * differ only in the effect's call.
 */
#include "presentation/particles_controller.h"

#include "presentation/visual_effect.h"

namespace haulhold {

void ParticlesController::PlayConfetti() {
  for (const auto& effect : confetti)
    if (effect) effect->Play();
}

void ParticlesController::StopContetti() {
  for (const auto& effect : confetti)
    if (effect) effect->Stop();
}

void ParticlesController::StopContettiNow() {
  for (const auto& effect : confetti)
    if (effect) effect->StopNow();
}

}  // namespace haulhold
