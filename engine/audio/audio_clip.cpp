#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
const char* Problem(size_t count, int channels, int frequency) {
  if (channels != 1 && channels != 2) return "it needs 1 or 2 channels";
  if (frequency <= 0) return "its frequency is not above 0";
  if (count == 0) return "it has no samples";
  if (count % static_cast<size_t>(channels) != 0) return "its sample count is not a whole number of frames";
  return nullptr;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency) {
  if (const char* problem = Problem(samples.size(), channels, frequency)) {
    Log::Error(Format("AudioClip '{0}' refused: {1} (channels {2}, frequency {3}, {4} samples).", name, problem,
                      channels, frequency, samples.size()));
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, const std::vector<int16_t>& samples,
                                                   int channels, int frequency) {
  std::vector<float> data(samples.size());
  std::transform(samples.begin(), samples.end(), data.begin(), [](int16_t s) { return s / 32768.0f; });
  return Create(std::move(name), std::move(data), channels, frequency);
}

std::vector<int16_t> AudioClip::ToPcm16() const {
  std::vector<int16_t> out(data_.size());
  std::transform(data_.begin(), data_.end(), out.begin(), [](float s) {
    float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
  });
  return out;
}

}  // namespace engine
