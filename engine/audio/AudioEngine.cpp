// Effects play on SDL_mixer channels (one effect per channel, ids never reused); music is one
// Mix_Music decoded from memory. Without a device the same bookkeeping runs with no sound.
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "PeakLimiter.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kSampleRate = 44100;
constexpr int kSpeakers = 2;

// The mix is summed in float (which SDL does not clip), then limited below full scale.
void limitMix(void* limiter, Uint8* stream, int bytes) {
  // SDL gives a size in bytes; one stereo frame is two 4-byte floats, so 8192 bytes are 1024
  // frames. This runs on the audio thread, so the limiter has to stay alive while the hook is set.
  static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<float*>(stream),
                                              bytes / int(sizeof(float) * kSpeakers), kSpeakers);
}
// This flag and the next are read in the AudioEngine constructor, so a change has no effect on an
// instance that already exists.
bool gDeviceAllowed = true;
bool gDeviceDeferred = false;
AudioEngine* gInstance = nullptr;

// `paused` and `suspended` are separate reasons for silence. The pause and resume methods touch
// the channel only when the other reason is absent, so ending one does not undo the other.
struct Effect {
  int channel = -1;  // -1 without a device
  bool loop = false;
  std::string path;  // kept for a loop asked for before the device opened
  float pan = 0, gain = 1;
  bool paused = false;     // paused by the game
  bool suspended = false;  // silenced by the platform
};

}  // namespace

// Holds the sound state for both modes. With a device, channels and the decoded music back it;
// without one, the effect map and the music state still answer the queries.
struct AudioEngine::Impl {
  bool device = false;
  std::map<std::string, Mix_Chunk*> chunks;  // by full path
  // Filled by both chunkFor and startMusic, which give up on a listed path without reading it
  // again.
  std::set<std::string> badFiles;            // full paths that failed to decode, logged once
  std::map<unsigned, Effect> effects;        // started and not yet known to be over
  // The id of the effect last started on each channel, 0 for none. Ids start at 1, so 0 matches no
  // effect.
  int channelOwner[kChannels] = {};
  unsigned nextId = 1;

  enum class Music { Stopped, Playing, Paused };
  Music music = Music::Stopped;
  bool musicLoop = false;
  // Set while the music is silenced by suspend, apart from the game's own pause, which is in
  // `music`.
  bool musicSuspended = false;
  std::string musicPath;
  Data musicData;  // Mix_Music reads from this buffer while it plays
  Mix_Music* mixMusic = nullptr;

  bool suspended = false;
  std::unique_ptr<PeakLimiter> limiter;

  bool deferred = false;  // the device is still to be opened by openDeferredDevice

  void openDevice();
  void closeDevice();
  // Starts `chunk` on a free channel at `pan` and `gain`; -1 when none is free.
  int startOnChannel(Mix_Chunk* chunk, const std::string& file, bool loop, float pan, float gain);
  // Loads (unless loaded) and starts `path` as the music, paused while suspended; false, logged, when it
  // cannot.
  bool startMusic(const std::string& path, bool loop);
  Mix_Chunk* chunkFor(const std::string& path);
  void forgetFinished();
  void freeMusic();
};

// Opens in stages, and a failed stage undoes the earlier ones and leaves `device` false, so the
// engine goes on silently. Missing MP3 support is only logged, since other formats can still play.
void AudioEngine::Impl::openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarn("audio", "no audio device (%s); sound is off", SDL_GetError());
    return;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    logWarn("audio", "MP3 decoding unavailable: %s", Mix_GetError());
  if (Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, kSpeakers, 1024) != 0) {
    logWarn("audio", "cannot open the audio device (%s); sound is off", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  int rate = kSampleRate, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Uses the rate reported by the mixer and not the one asked for, as the limiter's release time
  // depends on it. It must exist before the hook below is given its address.
  limiter = std::make_unique<PeakLimiter>(rate);
  // SDL converts the float mix to what the device takes; the format asked for is the one mixed in.
  if (format == AUDIO_F32SYS && channels == kSpeakers) {
    // limitMix reads the stream as stereo floats, so it is hooked in only when the mix really has
    // that layout.
    Mix_SetPostMix(limitMix, limiter.get());
  } else {
    logWarn("audio", "the mix is not in stereo float (format %#x, %d channels); loud overlaps may clip",
            format, channels);
  }
  device = true;
}

// Playback stops before the chunks and music are freed, and these are freed before the mixer
// closes. The hook is removed while the limiter still exists. With no device, only the containers
// are emptied.
void AudioEngine::Impl::closeDevice() {
  if (device) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (auto& entry : chunks) Mix_FreeChunk(entry.second);
  chunks.clear();
  freeMusic();
  if (device) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = false;
  }
}

// Returns the decoded sound for a full path, loading it on first use. The map owns the chunk:
// callers borrow it until unloadEffect or closeDevice frees it.
Mix_Chunk* AudioEngine::Impl::chunkFor(const std::string& path) {
  auto found = chunks.find(path);
  if (found != chunks.end()) return found->second;
  if (badFiles.count(path)) return nullptr;
  // The file bytes can go at the end of this call because the chunk holds its own decoded samples;
  // music differs, as it reads from its buffer while playing. The final 1 in the load call makes
  // the mixer free the SDL_RWops wrapper.
  Data data = FileUtils::getInstance()->getDataFromFile(path);
  Mix_Chunk* chunk = nullptr;
  if (!data.empty())
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
  if (!chunk) {
    logError("audio", "cannot decode '%s': %s", path.c_str(), data.empty() ? "empty file" : Mix_GetError());
    badFiles.insert(path);
    return nullptr;
  }
  chunks[path] = chunk;
  return chunk;
}

// Drops effects that ended by themselves; methods that look up or walk effects call it first. A
// playing channel is not enough, because channels are reused: if effect 7 ended on channel 3 and
// effect 9 now plays there, the owner is 9 and 7 is dropped. Mix_Playing stays true for a paused
// channel, so paused effects are kept. Without a device nothing ends by itself.
void AudioEngine::Impl::forgetFinished() {
  if (!device) return;
  for (auto it = effects.begin(); it != effects.end();) {
    const int channel = it->second.channel;
    const bool alive = channelOwner[channel] == static_cast<int>(it->first) && Mix_Playing(channel);
    it = alive ? std::next(it) : effects.erase(it);
  }
}

// The music object goes before its buffer, since it reads from it. shrink_to_fit asks for the
// memory back, which clear alone does not do.
void AudioEngine::Impl::freeMusic() {
  if (mixMusic) {
    Mix_HaltMusic();
    Mix_FreeMusic(mixMusic);
    mixMusic = nullptr;
  }
  musicData.clear();
  musicData.shrink_to_fit();
  musicPath.clear();
}

int AudioEngine::Impl::startOnChannel(Mix_Chunk* chunk, const std::string& file, bool loop, float pan,
                                      float gain) {
  // The mixer picks the first free channel. Here the count is of extra repeats, so 0 plays once;
  // Mix_PlayMusic counts whole plays, so startMusic passes 1.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // The upper bound protects channelOwner, which has kChannels entries.
  if (channel < 0 || channel >= kChannels) {
    logWarn("audio", "no free channel for '%s'", file.c_str());
    if (channel >= 0) Mix_HaltChannel(channel);
    return -1;
  }
  const float clampedGain = std::clamp(gain, 0.0f, 1.0f);
  // Set on every start, because a channel keeps the volume of the sound before it. A gain of 0.5
  // gives 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(clampedGain * MIX_MAX_VOLUME)));
  // Pan: -1 is all left, 1 all right; the centre keeps both sides at full level.
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // A pan of -0.5 gives left 255 and right 128: the near side stays full and only the far side
  // drops.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
  return channel;
}

bool AudioEngine::Impl::startMusic(const std::string& path, bool loop) {
  // The same path is played again from the loaded music, without reading the file. Otherwise the
  // old music goes first, so a failed load leaves no music at all.
  if (path != musicPath || !mixMusic) {
    freeMusic();
    if (badFiles.count(path)) return false;
    musicData = FileUtils::getInstance()->getDataFromFile(path);
    if (!musicData.empty())
      mixMusic = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicData.data(), static_cast<int>(musicData.size())), 1);
    if (!mixMusic) {
      logError("audio", "cannot decode music '%s': %s", path.c_str(),
               musicData.empty() ? "empty file" : Mix_GetError());
      badFiles.insert(path);
      freeMusic();
      return false;
    }
    musicPath = path;
  }
  if (Mix_PlayMusic(mixMusic, loop ? -1 : 1) != 0) {
    logError("audio", "cannot play music '%s': %s", path.c_str(), Mix_GetError());
    return false;
  }
  // Music started during a suspension is paused at once and marked, so that resume will start it.
  musicSuspended = suspended;
  if (suspended) Mix_PauseMusic();
  return true;
}

// Must be called before the first getInstance, or after end and before the next one.
void AudioEngine::setDeviceAllowed(bool allowed) { gDeviceAllowed = allowed; }

void AudioEngine::setDeviceDeferred(bool deferred) { gDeviceDeferred = deferred; }

AudioEngine* AudioEngine::getInstance() {
  if (!gInstance) gInstance = new AudioEngine();
  return gInstance;
}

// A later getInstance makes a fresh engine and reads the device flags again.
void AudioEngine::end() {
  delete gInstance;
  gInstance = nullptr;
}

AudioEngine::AudioEngine() : impl_(new Impl) {
  if (gDeviceAllowed && gDeviceDeferred)
    impl_->deferred = true;
  else if (gDeviceAllowed)
    impl_->openDevice();
  else
    logInfo("audio", "audio device turned off; sound is silent");
  // Sounds that play now: the effects still going and the music.
  live::setSource(live::Kind::Sounds, [this] {
    impl_->forgetFinished();
    return static_cast<long>(impl_->effects.size()) + (isBackgroundMusicPlaying() ? 1 : 0);
  });
}

AudioEngine::~AudioEngine() {
  live::setSource(live::Kind::Sounds, nullptr);
  impl_->closeDevice();
}

bool AudioEngine::hasDevice() const { return impl_->device; }

// Opens the device put off at construction and starts what should be heard by now: the tracked
// loops with their stored pan and gain, then the music. It acts once; if opening fails, the engine
// stays silent.
void AudioEngine::openDeferredDevice() {
  Impl& d = *impl_;
  if (!d.deferred) return;
  d.deferred = false;
  d.openDevice();
  if (!d.device) return;
  for (auto& entry : d.effects) {
    Effect& effect = entry.second;
    Mix_Chunk* chunk = effect.path.empty() ? nullptr : d.chunkFor(effect.path);
    effect.channel = chunk ? d.startOnChannel(chunk, effect.path, true, effect.pan, effect.gain) : -1;
    if (effect.channel < 0) continue;
    d.channelOwner[effect.channel] = static_cast<int>(entry.first);
    if (effect.paused || d.suspended) Mix_Pause(effect.channel);
  }
  if (d.music == Impl::Music::Stopped || d.musicPath.empty()) return;
  // A copy is needed: startMusic takes its path by reference and calls freeMusic, which clears
  // musicPath, so passing the member would leave it with an empty name.
  const std::string path = d.musicPath;
  if (!d.startMusic(path, d.musicLoop)) {
    d.music = Impl::Music::Stopped;
    return;
  }
  // During a suspension startMusic has already paused it.
  if (d.music == Impl::Music::Paused && !d.suspended) Mix_PauseMusic();
}

// Returns kInvalidId when the file is missing or, with a device, cannot be decoded or finds no
// free channel. Otherwise it returns a new id, even when silent.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) return kInvalidId;  // FileUtils logged the missing name
  Effect effect;
  effect.loop = loop;
  if (impl_->device) {
    Mix_Chunk* chunk = impl_->chunkFor(path);
    if (!chunk) return kInvalidId;
    const int channel = impl_->startOnChannel(chunk, file, loop, pan, gain);
    if (channel < 0) return kInvalidId;
    effect.channel = channel;
    if (impl_->suspended) {
      Mix_Pause(channel);
      effect.suspended = true;
    }
  } else if (loop && impl_->deferred) {
    // Only loops are kept for later, since a one-shot would be out of place once the device opens.
    effect.path = path, effect.pan = pan, effect.gain = gain;
  }
  const unsigned id = impl_->nextId++;
  if (impl_->nextId == kInvalidId) impl_->nextId = 1;
  // Silent one-shot effects are over at once; only loops need tracking until stopped.
  if (!impl_->device && !loop) return id;
  // Runs before the new effect enters the map. An older effect whose channel was just taken loses
  // its ownership in the next line and is dropped by the next call.
  impl_->forgetFinished();
  if (effect.channel >= 0) impl_->channelOwner[effect.channel] = static_cast<int>(id);
  impl_->effects[id] = effect;
  return id;
}

// An unknown or finished id is ignored. Cleaning first matters: a stale entry could name a channel
// that now plays another effect, and halting it would cut off the wrong sound.
void AudioEngine::stopEffect(unsigned id) {
  impl_->forgetFinished();
  auto found = impl_->effects.find(id);
  if (found == impl_->effects.end()) return;
  if (found->second.channel >= 0) {
    Mix_HaltChannel(found->second.channel);
    impl_->channelOwner[found->second.channel] = 0;
  }
  impl_->effects.erase(found);
}

void AudioEngine::stopAllEffects() {
  if (impl_->device) Mix_HaltChannel(-1);
  std::fill(std::begin(impl_->channelOwner), std::end(impl_->channelOwner), 0);
  impl_->effects.clear();
}

void AudioEngine::pauseAllEffects() {
  impl_->forgetFinished();
  for (auto& entry : impl_->effects) {
    Effect& effect = entry.second;
    if (effect.paused) continue;
    effect.paused = true;
    // A suspended channel is already silent; setting the flag is enough to keep it so when resume
    // comes.
    if (effect.channel >= 0 && !effect.suspended) Mix_Pause(effect.channel);
  }
}

void AudioEngine::resumeAllEffects() {
  impl_->forgetFinished();
  for (auto& entry : impl_->effects) {
    Effect& effect = entry.second;
    if (!effect.paused) continue;
    effect.paused = false;
    // During a suspension only the flag changes, and resume then restarts the channel.
    if (effect.channel >= 0 && !effect.suspended) Mix_Resume(effect.channel);
  }
}

void AudioEngine::preloadEffect(const std::string& file) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (!path.empty() && impl_->device) impl_->chunkFor(path);
}

// The chunk is shared by all the effects playing it, so their channels are halted and their
// entries erased before the memory is freed.
void AudioEngine::unloadEffect(const std::string& file) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  auto found = impl_->chunks.find(path);
  if (found == impl_->chunks.end()) return;
  for (auto it = impl_->effects.begin(); it != impl_->effects.end();) {
    const int channel = it->second.channel;
    if (channel >= 0 && Mix_GetChunk(channel) == found->second) {
      Mix_HaltChannel(channel);
      impl_->channelOwner[channel] = 0;
      it = impl_->effects.erase(it);
    } else {
      ++it;
    }
  }
  Mix_FreeChunk(found->second);
  impl_->chunks.erase(found);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
  impl_->forgetFinished();
  return impl_->effects.count(id) != 0;
}

bool AudioEngine::isEffectLooping(unsigned id) const {
  impl_->forgetFinished();
  auto found = impl_->effects.find(id);
  return found != impl_->effects.end() && found->second.loop;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (path.empty()) {
    // A missing file still ends the current music but keeps it loaded.
    stopBackgroundMusic(false);
    return;
  }
  Impl& d = *impl_;
  if (d.device) {
    if (!d.startMusic(path, loop)) {
      d.music = Impl::Music::Stopped;
      return;
    }
  } else {
    // Kept so that openDeferredDevice can start it.
    d.musicPath = path;
  }
  d.musicLoop = loop;
  d.music = Impl::Music::Playing;
}

// Without releaseData the loaded music stays, and playing the same path again skips the load.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
  Impl& d = *impl_;
  if (d.device) Mix_HaltMusic();
  d.music = Impl::Music::Stopped;
  d.musicSuspended = false;
  if (releaseData) d.freeMusic();
}

void AudioEngine::pauseBackgroundMusic() {
  Impl& d = *impl_;
  if (!isBackgroundMusicPlaying()) return;
  if (d.device && !d.musicSuspended) Mix_PauseMusic();
  d.music = Impl::Music::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
  Impl& d = *impl_;
  if (d.music != Impl::Music::Paused) return;
  if (d.device && !d.musicSuspended) Mix_ResumeMusic();
  d.music = Impl::Music::Playing;
}

// Also updates the state: with a device, a piece that has run out turns from Playing to Stopped
// here. Paused music still counts as playing for the mixer, so a suspension does not look like the
// end.
bool AudioEngine::isBackgroundMusicPlaying() const {
  Impl& d = *impl_;
  // Music that was not looped ends by itself.
  if (d.device && d.music == Impl::Music::Playing && !Mix_PlayingMusic()) d.music = Impl::Music::Stopped;
  return d.music == Impl::Music::Playing;
}

// Silences everything for the platform without changing what the game asked for. A second call
// does nothing.
void AudioEngine::suspend() {
  Impl& d = *impl_;
  if (d.suspended) return;
  d.suspended = true;
  d.forgetFinished();
  for (auto& entry : d.effects) {
    Effect& effect = entry.second;
    if (effect.channel >= 0 && !effect.paused) Mix_Pause(effect.channel);
    effect.suspended = true;
  }
  if (isBackgroundMusicPlaying()) {
    if (d.device) Mix_PauseMusic();
    d.musicSuspended = true;
  }
}

// Restarts only what the game has not paused. An effect paused before or during the suspension
// loses its suspended mark here but stays silent until resumeAllEffects.
void AudioEngine::resume() {
  Impl& d = *impl_;
  if (!d.suspended) return;
  d.suspended = false;
  d.forgetFinished();
  for (auto& entry : d.effects) {
    Effect& effect = entry.second;
    if (effect.channel >= 0 && effect.suspended && !effect.paused) Mix_Resume(effect.channel);
    effect.suspended = false;
  }
  if (d.musicSuspended) {
    // If the game paused the music meanwhile, only the mark is cleared.
    if (d.device && d.music == Impl::Music::Playing) Mix_ResumeMusic();
    d.musicSuspended = false;
  }
}

}  // namespace engine
