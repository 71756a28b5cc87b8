/*
 * Plays voices through OpenAL on a sound card, or on a loopback device that mixes into memory on
 * request. Each clip gets one cached buffer, and each voice borrows a source from a pool that
 * grows up to kMaxVoices. OpenAL ends voices by itself, so Update must run regularly to collect
 * finished sources and the buffers of dead clips. OpenAL calls act on the current context, so each
 * public method that talks to a source or buffer selects its own first.
 */
#include "engine/audio/openal_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device tests listen through; the browser's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define HH_AL_LOOPBACK 1
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Sends stderr to /dev/null while it lives (the library opens devices synchronously).
class QuietStderr {
 public:
  // The flush sends text already buffered to the real stderr before the switch. Without a saved
  // descriptor there would be no way back, so the redirect is skipped. The switch covers the whole
  // process, including other threads' output.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Flushed while still redirected, so that leftover complaints do not appear once stderr is
    // back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  // A copy would restore and close the same descriptor a second time.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

// The OpenAL handles and the helpers working on them. BufferFor, TakeSource, Release, Apply and
// SourceState expect the caller to have made the context current; Alive does it itself.
struct OpenAlBackend::State {
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;  // the address alone may be reused by a later clip
    ALuint name = 0;
  };
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  std::string deviceName;
#ifdef HH_AL_LOOPBACK
  LPALCRENDERSAMPLESSOFT render = nullptr;
#endif
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::unordered_map<VoiceId, Voice> voices;
  std::vector<ALuint> idle;
  // Sources made so far. Between calls each of them is either held by a voice or idle, which is
  // what lets the destructor free them all through the idle list.
  int generated = 0;

  // Several backends may live in one process (tests); OpenAL talks to the current context.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ALint SourceState(ALuint source) const {
    // A failed query leaves this value alone, so the voice then reads as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  // Being in the map is not enough: a voice that reached its end stays there until Update collects
  // it. The pointer is good only until the entry is erased.
  const Voice* Alive(VoiceId id) const {
    auto it = voices.find(id);
    if (it == voices.end()) return nullptr;
    MakeCurrent();
    ALint state = SourceState(it->second.source);
    return state == AL_PLAYING || state == AL_PAUSED ? &it->second : nullptr;
  }

  // Returns the clip's cached buffer or uploads a new one, and 0 when the upload fails. A failure
  // is not cached, so the next call tries again.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      // A dead clip locks to null and cannot match, which exposes an address reused by a new clip.
      // No voice can be using the stale buffer, since a voice keeps its clip alive.
      if (it->second.clip.lock() == clip) return it->second.name;
      alDeleteBuffers(1, &it->second.name);
      buffers.erase(it);
    }
    // OpenAL holds an error until it is read, so an old one is cleared here to keep it from being
    // blamed on this upload.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    // This makes a deferred clip's samples, which is the cost that Prepare moves ahead of the
    // first play.
    std::vector<int16_t> pcm = clip->ToPcm16();
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1000 stereo frames are 2000 values, or 4000 bytes. OpenAL copies the
    // data, so the vector may go afterwards.
    alBufferData(name, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->Frequency());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      Log::Error(Format("Sound: the clip '{0}' could not be uploaded ({1}).", clip->Name(), alGetString(error)));
      alDeleteBuffers(1, &name);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, name};
    return name;
  }

  // Idle sources are reused before new ones are made. Returns 0 when the pool is at its limit or
  // the device gives no more.
  ALuint TakeSource() {
    if (!idle.empty()) {
      ALuint s = idle.back();
      idle.pop_back();
      return s;
    }
    if (generated >= kMaxVoices) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++generated;
    // The game's sound is not placed in space: every voice sits on the listener.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
  }

  // The stop must come first, because OpenAL refuses to change the buffer of a playing or paused
  // source. Detaching it is what allows the buffer to be deleted later.
  void Release(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    idle.push_back(source);
  }

  static void Apply(ALuint source, const VoiceSettings& s) {
    alSourcef(source, AL_GAIN, ClampUnit(s.gain));
    alSourcef(source, AL_PITCH, s.pitch > 0 ? s.pitch : 0.0f);
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  }

  // OpenAL takes offsets inside the buffer only.
  static float Offset(const AudioClip& clip, double seconds, bool loop) {
    double length = clip.LengthSeconds();
    // Written this way round so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    if (seconds < length) return static_cast<float>(seconds);
    // For a 2 second clip, 3 seconds becomes 1 when looping. Otherwise the last frame is used,
    // 88199 / 44100 for 88200 frames, so the voice ends almost at once.
    if (loop) return static_cast<float>(std::fmod(seconds, length));
    return static_cast<float>((clip.Samples() - 1) / static_cast<double>(clip.Frequency()));
  }
};

// State has no destructor that releases OpenAL objects, so each failure after the device opens
// must close it by hand. Once the backend is constructed, its destructor takes over.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const OpenAlOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<OpenAlBackend> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  auto state = std::make_unique<State>();
  // A null name asks OpenAL for its default device.
  const ALCchar* name = options.device.empty() ? nullptr : options.device.c_str();
  std::string shown = options.device.empty() ? std::string("the default output") : "'" + options.device + "'";
  std::vector<ALCint> attributes;

  if (options.loopback) {
#ifndef HH_AL_LOOPBACK
    return fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
      return fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
    // Extension functions are looked up at run time, and each pointer is checked before use.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    state->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !supported || !state->render)
      return fail("this OpenAL lacks the loopback functions (ALC_SOFT_loopback)");
    state->device = openLoopback(name);
    if (!state->device) return fail("the loopback device did not open");
    if (!supported(state->device, options.frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      alcCloseDevice(state->device);
      return fail(Format("the loopback device cannot mix stereo floats at {0} Hz", options.frequency));
    }
    // Plain stereo panning, no head-related filtering, so what a test hears is predictable.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, options.frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    state->loopback = true;
#endif
  } else {
    {
      // The sound libraries print their own complaints about a missing device; the
      // player gets our one line instead.
      QuietStderr quiet;
      // The enclosing block ends right after this call, so stderr is restored before anything else
      // is reported.
      state->device = alcOpenDevice(name);
    }
    if (!state->device) return fail(Format("{0} did not open", shown));
  }

  state->context = alcCreateContext(state->device, attributes.empty() ? nullptr : attributes.data());
  if (!state->context) {
    alcCloseDevice(state->device);
    return fail(Format("{0} opened but gave no context", shown));
  }
  alcMakeContextCurrent(state->context);
  // Turns off attenuation by distance, leaving loudness to the gains.
  alDistanceModel(AL_NONE);
  const ALCchar* specifier = nullptr;
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
    specifier = alcGetString(state->device, ALC_ALL_DEVICES_SPECIFIER);
  // Falls back to the basic device name when the fuller one is not available.
  if (!specifier) specifier = alcGetString(state->device, ALC_DEVICE_SPECIFIER);
  state->deviceName = specifier ? specifier : "OpenAL";
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The order matters: releasing the voices detaches their buffers and puts every source on the idle
// list, then sources go before buffers, since a buffer in use cannot be deleted. The context must
// stop being current before it is destroyed, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
  State& s = *state_;
  s.MakeCurrent();
  for (auto& [id, voice] : s.voices) s.Release(voice.source);
  s.voices.clear();
  if (!s.idle.empty()) alDeleteSources(static_cast<ALsizei>(s.idle.size()), s.idle.data());
  for (auto& [clip, buffer] : s.buffers) alDeleteBuffers(1, &buffer.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
}

const std::string& OpenAlBackend::DeviceName() const { return state_->deviceName; }

bool OpenAlBackend::IsLoopback() const { return state_->loopback; }

int OpenAlBackend::BufferCount() const { return static_cast<int>(state_->buffers.size()); }

// Mixes the next `frames` frames and returns them as interleaved stereo, the format Open asked
// for: 256 frames give 512 floats.
std::vector<float> OpenAlBackend::RenderSamples(int frames) {
  if (!state_->loopback) {
    Log::Error("Sound: RenderSamples needs the loopback device; a sound card mixes by itself.");
    return {};
  }
  if (frames <= 0) return {};
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  state_->MakeCurrent();
#ifdef HH_AL_LOOPBACK
  state_->render(state_->device, out.data(), frames);
#endif
  return out;
}

void OpenAlBackend::Prepare(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return;
  state_->MakeCurrent();
  // The result can be ignored: a failed upload has been logged, and Start tries it again.
  state_->BufferFor(clip);
}

bool OpenAlBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                          double offset) {
  State& s = *state_;
  // Ended voices count here until Update collects them.
  if (!clip || static_cast<int>(s.voices.size()) >= kMaxVoices) return false;
  s.MakeCurrent();
  // The buffer comes first, so a clip that cannot be uploaded takes no source from the pool.
  ALuint buffer = s.BufferFor(clip);
  if (!buffer) return false;
  ALuint source = s.TakeSource();
  if (!source) return false;
  alGetError();
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  State::Apply(source, settings);
  alSourcef(source, AL_SEC_OFFSET, State::Offset(*clip, offset, settings.loop));
  alSourcePlay(source);
  // One check covers all the calls since the error was cleared, because OpenAL keeps the first
  // error. The source then goes back to the pool instead of being lost.
  if (ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::Error(Format("Sound: the clip '{0}' did not start ({1}).", clip->Name(), alGetString(error)));
    s.Release(source);
    return false;
  }
  s.voices[id] = State::Voice{source, std::move(clip)};
  return true;
}

void OpenAlBackend::Configure(VoiceId id, const VoiceSettings& settings) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  State::Apply(it->second.source, settings);
}

void OpenAlBackend::Seek(VoiceId id, double seconds) {
  if (const State::Voice* v = state_->Alive(id)) {
    ALint loop = AL_FALSE;
    // The voice does not record its loop flag, so it is read back from the source to decide
    // between wrapping and clamping.
    alGetSourcei(v->source, AL_LOOPING, &loop);
    alSourcef(v->source, AL_SEC_OFFSET, State::Offset(*v->clip, seconds, loop == AL_TRUE));
  }
}

void OpenAlBackend::SetPaused(VoiceId id, bool paused) {
  if (const State::Voice* v = state_->Alive(id)) {
    // The state is checked because alSourcePlay on a source already playing would restart it from
    // the beginning.
    ALint now = state_->SourceState(v->source);
    if (paused && now == AL_PLAYING) alSourcePause(v->source);
    if (!paused && now == AL_PAUSED) alSourcePlay(v->source);
  }
}

void OpenAlBackend::Stop(VoiceId id) {
  // Looks in the map and not through Alive, so stopping an ended voice still returns its source at
  // once.
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  state_->Release(it->second.source);
  state_->voices.erase(it);
}

bool OpenAlBackend::IsAlive(VoiceId id) const { return state_->Alive(id) != nullptr; }

double OpenAlBackend::Position(VoiceId id) const {
  const State::Voice* v = state_->Alive(id);
  if (!v) return 0;
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

int OpenAlBackend::AliveVoices() const {
  int n = 0;
  for (const auto& [id, voice] : state_->voices) n += IsAlive(id) ? 1 : 0;
  return n;
}

void OpenAlBackend::SetMasterGain(float gain) {
  state_->MakeCurrent();
  alListenerf(AL_GAIN, ClampUnit(gain));
}

// The frame time is unused because the device keeps its own time. Voices go before buffers:
// erasing a voice may drop the last hold on its clip, whose buffer can then be freed in the same
// call.
void OpenAlBackend::Update(double) {
  State& s = *state_;
  s.MakeCurrent();
  // Voices that reached their end go back to the pool.
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    ALint state = s.SourceState(it->second.source);
    if (state == AL_PLAYING || state == AL_PAUSED) {
      ++it;
      continue;
    }
    s.Release(it->second.source);
    it = s.voices.erase(it);
  }
  // A clip nobody holds any more gives its buffer back; no voice can be using it.
  for (auto it = s.buffers.begin(); it != s.buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = s.buffers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
