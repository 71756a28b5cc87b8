/*
 * Owns the current backend and hands out the voice ids used on it. The ids, the master volume and
 * the list of prepared clips live here, not in the backend, so they survive a swap.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene) : SceneModule(scene), backend_(std::make_unique<NullAudioBackend>()) {
  // The step reads backend_ on each call, so it follows a swap without being registered again.
  scene.AddStep(Phase::Render, [this] { backend_->Update(this->scene().time().unscaledDeltaTime); });
}

bool AudioSystem::OpenDevice(const OpenAlOptions& options) {
  std::string error;
  std::unique_ptr<OpenAlBackend> backend = OpenAlBackend::Open(options, &error);
  if (!backend) {
    Log::Warning(Format("No sound device: {0} — the game runs silent.", error));
    return false;
  }
  Log::Info(Format("Sound device: {0}", backend->DeviceName()));
  SetBackend(std::move(backend));
  return true;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    Log::Error("AudioSystem.SetBackend: the backend is null; keeping the current one.");
    return;
  }
  // The old backend is destroyed here, with its voices. The new one then needs the volume and the
  // prepared clips handed over again.
  backend_ = std::move(backend);
  backend_->SetMasterGain(masterVolume_);
  std::erase_if(prepared_, [](const std::weak_ptr<const AudioClip>& c) { return c.expired(); });
  for (const auto& weak : prepared_)
    if (auto clip = weak.lock()) backend_->Prepare(clip);
}

void AudioSystem::Prepare(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  bool known = std::any_of(prepared_.begin(), prepared_.end(),
                           [&](const std::weak_ptr<const AudioClip>& c) { return c.lock() == clip; });
  // Kept weakly, so preparing a clip does not keep it alive.
  if (!known) prepared_.push_back(clip);
  backend_->Prepare(clip);
}

VoiceId AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double offset) {
  // Ids start at 1, leaving 0 to mean no voice, and a failed start uses one up too.
  VoiceId id = nextVoice_++;
  if (backend_->Start(id, std::move(clip), settings, offset)) return id;
  // Other refusals do not set the flag, so the one warning is kept for a full backend.
  if (!warnedBusy_ && backend_->AliveVoices() >= AudioBackend::kMaxVoices) {
    warnedBusy_ = true;
    Log::Warning(
        Format("Sound: all {0} voices are busy; sounds are dropped until one ends.", AudioBackend::kMaxVoices));
  }
  return 0;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = ClampUnit(volume);
  backend_->SetMasterGain(masterVolume_);
}

}  // namespace engine
