// Sound effects and background music. Files are asset names resolved through FileUtils.
// Without an audio device (none found, or turned off for headless runs) the engine stays silent
// but keeps the same bookkeeping: effects get ids, loops stay "playing" until stopped.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
 public:
  // Returned by playEffect when nothing could be started.
  static constexpr unsigned kInvalidId = 0xFFFFFFFFu;

  // Decides whether the device may be opened; call before the first getInstance (headless runs
  // pass false). Default: allowed.
  static void setDeviceAllowed(bool allowed);
  // With true, the instance made next opens no device until openDeferredDevice (a window opens it
  // after its first frame, so the device's start-up is off that frame's path). Default: false.
  static void setDeviceDeferred(bool deferred);
  // The process-wide engine, created (and the device opened) on first use. Engine thread only.
  static AudioEngine* getInstance();
  // Stops everything, frees all sound data, closes the device and deletes the instance.
  static void end();

  // Starts an effect; returns its id, or kInvalidId when the file is missing or unreadable.
  // pitch is accepted for compatibility and ignored; pan runs -1 (left) to 1 (right); gain 0 to 1.
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  // Stops one effect; unknown or finished ids are ignored.
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  // Loads an effect's data so the first play does not wait for the file.
  void preloadEffect(const std::string& file);
  // Frees a preloaded effect's data (stopping it where it plays).
  void unloadEffect(const std::string& file);
  // True while the effect sounds or is paused; a one-shot effect ends by itself.
  bool isEffectPlaying(unsigned id) const;
  bool isEffectLooping(unsigned id) const;

  // Replaces the music that plays (if any) with `file`.
  void playBackgroundMusic(const std::string& file, bool loop = true);
  // Stops the music; with releaseData its data is freed as well.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while music plays and is not paused.
  bool isBackgroundMusicPlaying() const;

  // Platform use (window minimised or unfocused): silences everything that sounds now and
  // brings back exactly that on resume, leaving what the game itself paused as it was.
  void suspend();
  void resume();

  // Opens the device put off by setDeviceDeferred, if allowed. The music and the looped effects asked
  // for before start sounding then; one-shot effects asked for before were silent and stay over.
  void openDeferredDevice();

  // True when sound really reaches a device.
  bool hasDevice() const;

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;
  ~AudioEngine();

 private:
  AudioEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
