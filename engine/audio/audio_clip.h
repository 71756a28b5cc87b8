#pragma once
// A sound made in code: interleaved samples, one or two channels, at a sampling
// frequency. Clips are shared and never change once made, so a backend can upload
// each one once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Samples in [-1, 1], interleaved by channel. A bad clip (no samples, channels other
  // than 1 or 2, a frequency of 0 or less, a sample count that is not a whole number of
  // frames) is refused with one line naming it: the result is null.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                 int frequency);
  // The same from 16-bit PCM.
  static std::shared_ptr<const AudioClip> Create(std::string name, const std::vector<int16_t>& samples,
                                                 int channels, int frequency);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  // Samples per second of each channel.
  int Frequency() const { return frequency_; }
  // Samples per channel (frames).
  int Samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds.
  float Length() const { return static_cast<float>(LengthSeconds()); }
  double LengthSeconds() const { return static_cast<double>(Samples()) / frequency_; }
  // Interleaved, Samples() × Channels() values.
  const std::vector<float>& Data() const { return data_; }
  // The same as 16-bit PCM, what a sound card is given.
  std::vector<int16_t> ToPcm16() const;

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
      : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency) {}

  std::string name_;
  std::vector<float> data_;
  int channels_;
  int frequency_;
};

}  // namespace engine
