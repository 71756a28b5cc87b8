#pragma once
// Short vibration patterns by preset, played through a backend: a game controller's
// rumble on the desktop, or the recording backend that tests read.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

std::string_view ToString(HapticType type);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type) = 0;
};

// Keeps every preset played, in order, and logs each at debug level.
class RecordingHaptics : public HapticsBackend {
 public:
  void Play(HapticType type) override;
  const std::vector<HapticType>& Played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<HapticType> played_;
};

class Haptics : public SceneModule {
 public:
  explicit Haptics(Scene& scene);

  void Play(HapticType type) { backend_->Play(type); }
  // A null backend is refused with a log line; the current one stays.
  void SetBackend(std::unique_ptr<HapticsBackend> backend);
  HapticsBackend& Backend() { return *backend_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine
