#pragma once
// Clips made in the test and measures of what the loopback device mixed.
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hh_test {

constexpr int kRate = 44100;

// A mono sine wave.
inline std::shared_ptr<const engine::AudioClip> Tone(double hz, double seconds, float amplitude = 0.5f,
                                                     std::string name = "tone") {
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * kRate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
  return engine::AudioClip::Create(std::move(name), std::move(samples), 1, kRate);
}

// Interleaved stereo as the loopback renders it; frames [from, to) of the left channel.
inline double Rms(const std::vector<float>& stereo, size_t from, size_t to) {
  double sum = 0;
  for (size_t f = from; f < to; ++f) sum += double(stereo[2 * f]) * stereo[2 * f];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

inline float Peak(const std::vector<float>& stereo) {
  float peak = 0;
  for (float s : stereo) peak = std::max(peak, std::abs(s));
  return peak;
}

// The first and one past the last frame that is not silent; {0, 0} when all is silent.
struct Span {
  size_t first = 0, end = 0;
  double Seconds() const { return double(end - first) / kRate; }
};
inline Span Audible(const std::vector<float>& stereo, float threshold = 1e-3f) {
  Span span;
  bool found = false;
  for (size_t f = 0; 2 * f < stereo.size(); ++f) {
    if (std::abs(stereo[2 * f]) <= threshold && std::abs(stereo[2 * f + 1]) <= threshold) continue;
    if (!found) span.first = f, found = true;
    span.end = f + 1;
  }
  return span;
}

// Cycles per second of the left channel over `span`, by its sign changes.
inline double Frequency(const std::vector<float>& stereo, Span span) {
  int changes = 0;
  for (size_t f = span.first + 1; f < span.end; ++f)
    if ((stereo[2 * f] >= 0) != (stereo[2 * (f - 1)] >= 0)) ++changes;
  return span.end > span.first ? changes / 2.0 / span.Seconds() : 0;
}

}  // namespace hh_test
