/*
 * Builds clips from float or 16-bit samples, or from a function that is run later, and converts
 * them back to 16-bit PCM. Every factory passes Refused before a clip is constructed, so an
 * existing clip has 1 or 2 channels, a positive frequency and at least one frame. Data is the one
 * place a deferred clip's samples are made, and ToPcm16 reads through it, so converting a deferred
 * clip makes them too.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The channel check comes first because the last test divides by the channel count: 7 samples on 2
// channels are refused, and 0 channels never reach the modulo.
const char* Problem(size_t count, int channels, int frequency) {
  if (channels != 1 && channels != 2) return "it needs 1 or 2 channels";
  if (frequency <= 0) return "its frequency is not above 0";
  if (count == 0) return "it has no samples";
  if (count % static_cast<size_t>(channels) != 0) return "its sample count is not a whole number of frames";
  return nullptr;
}

bool Refused(const std::string& name, size_t count, int channels, int frequency) {
  const char* problem = Problem(count, channels, frequency);
  if (problem)
    Log::Error(Format("AudioClip '{0}' refused: {1} (channels {2}, frequency {3}, {4} samples).", name, problem,
                      channels, frequency, count));
  return problem != nullptr;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency) {
  if (Refused(name, samples.size(), channels, frequency)) return nullptr;
  int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), std::move(samples), frames, channels, frequency));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, const std::vector<int16_t>& samples,
                                                   int channels, int frequency) {
  std::vector<float> data(samples.size());
  // -32768 becomes -1 and 16384 becomes 0.5. Dividing by a power of two is exact here, so ToPcm16
  // gives the same integers back.
  std::transform(samples.begin(), samples.end(), data.begin(), [](int16_t s) { return s / 32768.0f; });
  return Create(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int frames, int channels, int frequency,
                                                           std::function<std::vector<float>()> make) {
  // Negative values must not reach the size_t casts, where they would wrap to huge counts. With -5
  // frames the count is 0, and the clip is refused for having no samples.
  size_t count = frames > 0 && channels > 0 ? static_cast<size_t>(frames) * static_cast<size_t>(channels) : 0;
  if (Refused(name, count, channels, frequency)) return nullptr;
  if (!make) {
    Log::Error(Format("AudioClip '{0}' refused: it has nothing to make its samples.", name));
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, frames, channels, frequency));
  clip->make_ = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::Data() const {
  if (make_) {
    // Taken out first: whatever happens inside, it runs once.
    auto make = std::move(make_);
    // A moved-from std::function has an unspecified state, and IsLoaded tests this one, so it is
    // emptied explicitly.
    make_ = nullptr;
    data_ = make();
    size_t count = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    if (data_.size() != count) {
      Log::Error(Format("AudioClip '{0}': made {1} samples for its {2}; the rest is cut or silent.", name_,
                        data_.size(), count));
      data_.resize(count, 0.0f);
    }
  }
  return data_;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
  const std::vector<float>& data = Data();
  std::vector<int16_t> out(data.size());
  std::transform(data.begin(), data.end(), out.begin(), [](float s) {
    // NaN and infinities become silence. Full scale is clamped again after scaling: 1.0 gives
    // 32768, one above the int16_t range, and is stored as 32767.
    float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
  });
  return out;
}

}  // namespace engine
