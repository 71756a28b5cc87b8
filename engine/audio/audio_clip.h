#pragma once
// A sound made in code: interleaved samples, one or two channels, at a sampling
// frequency. Clips are shared and never change once made, so a backend can upload
// each one once.
//
// A clip may also be made deferred: its name, format and length at once, its samples
// by a function the first time anything reads them. Sources and the null backend need
// only the length, so a run without a sound device never makes them.
#include <cstdint>
#include <functional>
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
  // `frames` frames whose samples `make` gives when first read. Refused as above. Should
  // `make` give another count, one line names the clip and the samples are cut or padded
  // with silence: the clip's length never changes under a playing source.
  static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int frames, int channels, int frequency,
                                                         std::function<std::vector<float>()> make);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  // Samples per second of each channel.
  int Frequency() const { return frequency_; }
  // Samples per channel (frames).
  int Samples() const { return frames_; }
  // Seconds.
  float Length() const { return static_cast<float>(LengthSeconds()); }
  double LengthSeconds() const { return static_cast<double>(Samples()) / frequency_; }
  // Interleaved, Samples() × Channels() values; a deferred clip makes them here.
  const std::vector<float>& Data() const;
  // The samples exist: never made deferred, or read since.
  bool IsLoaded() const { return !make_; }
  // The same as 16-bit PCM, what a sound card is given.
  std::vector<int16_t> ToPcm16() const;

 private:
  AudioClip(std::string name, std::vector<float> data, int frames, int channels, int frequency)
      : name_(std::move(name)), data_(std::move(data)), frames_(frames), channels_(channels), frequency_(frequency) {}

  std::string name_;
  // Made on the first read of a deferred clip (clips live on the engine's one thread).
  mutable std::vector<float> data_;
  mutable std::function<std::vector<float>()> make_;
  int frames_;
  int channels_;
  int frequency_;
};

}  // namespace engine
