// The audio engine with SDL's dummy audio driver, and with the device turned off (headless).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"

using engine::AudioEngine;

namespace {

struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() {
    id = engine::addLogSink(
        [this](engine::LogLevel level, const std::string& module, const std::string& text) {
          if (level >= engine::LogLevel::Warn) lines.push_back(module + ": " + text);
        });
  }
  ~LogCapture() { engine::removeLogSink(id); }
};

// Runs its tests once per bool parameter: true lets the engine open a device, false keeps it
// headless. Apart from the device check and the broken-file case, the expectations are the same in
// both modes, so ids, states and counts must hold even when nothing can sound.
class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
    // The permission has to be set before getInstance(), because the engine it applies to is the
    // one obtained there.
    AudioEngine::setDeviceAllowed(GetParam());
    audio = AudioEngine::getInstance();
  }
  void TearDown() override {
    AudioEngine::end();
    // The permission is static and outlives the engine, so it is put back to true here;
    // AudioDeviceTest does not set it and still expects a device.
    AudioEngine::setDeviceAllowed(true);
    engine::FileUtils::destroyInstance();
  }
  AudioEngine* audio = nullptr;
};

TEST_P(AudioTest, DeviceOpensOnlyWhenAllowed) { EXPECT_EQ(audio->hasDevice(), GetParam()); }

TEST_P(AudioTest, LoopingEffectsKeepDistinctIdsUntilStopped) {
  const unsigned a = audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  const unsigned b = audio->playEffect("tone.mp3", true, 1.0f, -1.0f, 0.5f);
  const unsigned c = audio->playEffect("tone.mp3", true, 1.0f, 1.0f, 0.0f);
  ASSERT_NE(a, AudioEngine::kInvalidId);
  ASSERT_NE(b, AudioEngine::kInvalidId);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  for (unsigned id : {a, b, c}) {
    EXPECT_TRUE(audio->isEffectPlaying(id));
    EXPECT_TRUE(audio->isEffectLooping(id));
  }

  audio->stopEffect(b);
  EXPECT_TRUE(audio->isEffectPlaying(a));
  EXPECT_FALSE(audio->isEffectPlaying(b));
  EXPECT_TRUE(audio->isEffectPlaying(c));
  audio->stopEffect(b);  // twice, and an unknown id: ignored
  audio->stopEffect(424242);

  audio->pauseAllEffects();
  EXPECT_TRUE(audio->isEffectPlaying(a));  // paused effects still count
  audio->resumeAllEffects();
  EXPECT_TRUE(audio->isEffectPlaying(c));

  audio->stopAllEffects();
  EXPECT_FALSE(audio->isEffectPlaying(a));
  EXPECT_FALSE(audio->isEffectPlaying(c));
  // A new effect after stopping everything gets a fresh id, never an old one.
  const unsigned d = audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  EXPECT_NE(d, a);
  EXPECT_NE(d, c);
}

TEST_P(AudioTest, LiveSoundCountHoldsLoopsAndMusicUntilStopped) {
  // The count can be read without an engine, which the last check needs after end(). It must start
  // at 0, or sounds left by an earlier test would distort the totals below.
  const long silent = engine::live::count(engine::live::Kind::Sounds);
  EXPECT_EQ(silent, 0);
  const unsigned loop = audio->playEffect("tone.mp3", true);
  audio->playBackgroundMusic("tone.mp3");
  // One looping effect and one music track make 2, in headless mode as well.
  EXPECT_EQ(engine::live::count(engine::live::Kind::Sounds), 2);
  audio->stopEffect(loop);
  audio->stopBackgroundMusic();
  EXPECT_EQ(engine::live::count(engine::live::Kind::Sounds), 0);
  // This loop is still running when end() is called, so end() itself has to give its count back.
  // TearDown then calls end() a second time, which must also work.
  audio->playEffect("tone.mp3", true);
  AudioEngine::end();
  audio = nullptr;
  EXPECT_EQ(engine::live::count(engine::live::Kind::Sounds), 0);  // nothing plays once the engine is gone
}

TEST_P(AudioTest, MissingOrBrokenFilesFailQuietlyWithOneLogLine) {
  struct Case {
    const char* file;
    const char* logged;
  };
  for (const Case& c : {Case{"audio/nothere.mp3", "nothere.mp3"}, Case{"broken.mp3", "broken.mp3"}}) {
    SCOPED_TRACE(c.file);
    // A fresh capture per file keeps the mentions of one case out of the next.
    LogCapture log;
    const unsigned first = audio->playEffect(c.file, false, 1.0f, 0.0f, 1.0f);
    const unsigned second = audio->playEffect(c.file, true, 1.0f, 0.0f, 1.0f);
    audio->preloadEffect(c.file);
    audio->playBackgroundMusic(c.file, true);
    // Without a device a file that exists is never decoded, so only the missing one fails.
    const bool fails = GetParam() || std::string(c.file) == "audio/nothere.mp3";
    if (!fails) continue;
    EXPECT_EQ(first, AudioEngine::kInvalidId);
    EXPECT_EQ(second, AudioEngine::kInvalidId);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    int mentions = 0;
    // Adds 1 for a line that names the file and 0 otherwise. Four requests were made above (two
    // effects, a preload and the music), so one warning per request would give 4 and break the
    // upper limit.
    for (const std::string& line : log.lines) mentions += line.find(c.logged) != std::string::npos;
    EXPECT_GE(mentions, 1);
    EXPECT_LE(mentions, 2);  // the effect and the music each say it at most once
  }
}

// Paused music reports "not playing", unlike a paused effect, which still counts as playing. After
// a stop there is nothing left to resume, so only a new play call brings the music back, whichever
// flag the stop was given.
TEST_P(AudioTest, BackgroundMusicStates) {
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic("tone.mp3", true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(false);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();  // resuming stopped music does not start it
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic("tone.mp3", false);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic(true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, AudioTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DummyDevice" : "NoDevice";
                         });

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
    audio = AudioEngine::getInstance();
    // A fatal failure in SetUp makes gtest skip the test body, so no test waits on a mixer that
    // did not open; TearDown still runs.
    ASSERT_TRUE(audio->hasDevice()) << "the dummy audio driver should open";
    // The mixer stamps a pause with SDL's clock, and a stamp of 0 (the first millisecond
    // after start-up) reads as "not paused".
    while (SDL_GetTicks() < 2) SDL_Delay(1);
  }
  void TearDown() override {
    AudioEngine::end();
    engine::FileUtils::destroyInstance();
  }
  // Polls `done` up to 300 times, 10 ms apart, so a sound that does not end costs about 3 seconds
  // instead of a hang. The closing call decides the result, so `done` is asked once more after it
  // was true and must give the same answer again.
  static bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) SDL_Delay(10);
    return done();
  }
  AudioEngine* audio = nullptr;
};

TEST_F(AudioDeviceTest, OneShotEffectsAndUnloopedMusicEndByThemselves) {
  const unsigned id = audio->playEffect("tone.mp3", false, 1.0f, 0.0f, 1.0f);
  ASSERT_NE(id, AudioEngine::kInvalidId);
  EXPECT_FALSE(audio->isEffectLooping(id));
  EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(id); }));
  audio->playBackgroundMusic("tone.mp3", false);
  EXPECT_TRUE(waitUntil([&] { return !audio->isBackgroundMusicPlaying(); }));
}

TEST_F(AudioDeviceTest, SuspendAndResumeLeaveTheGamesOwnPauseAlone) {
  const unsigned paused = audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  audio->pauseAllEffects();
  const unsigned sounding = audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  audio->playBackgroundMusic("tone.mp3", true);
  audio->pauseBackgroundMusic();
  EXPECT_EQ(Mix_Paused(-1), 1);

  audio->suspend();
  EXPECT_EQ(Mix_Paused(-1), 2);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio->resume();
  EXPECT_EQ(Mix_Paused(-1), 1);     // only the game's paused effect stays paused
  EXPECT_EQ(Mix_PausedMusic(), 1);  // and the game's paused music too
  EXPECT_TRUE(audio->isEffectPlaying(paused));
  EXPECT_TRUE(audio->isEffectPlaying(sounding));

  audio->resumeBackgroundMusic();
  audio->suspend();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio->resume();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// A window opens the device after its first frame: what was asked for before then sounds once it
// opens, as the game left it (looped, paused), and one-shots asked for before stay over.
TEST(AudioDeferredTest, LoopsAndMusicAskedForBeforeTheDeviceSoundOnceItOpens) {
  engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
  AudioEngine::setDeviceDeferred(true);
  AudioEngine* audio = AudioEngine::getInstance();
  EXPECT_FALSE(audio->hasDevice());
  const unsigned paused = audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  audio->pauseAllEffects();
  const unsigned sounding = audio->playEffect("tone.mp3", true, 1.0f, 0.5f, 0.5f);
  const unsigned once = audio->playEffect("tone.mp3", false, 1.0f, 0.0f, 1.0f);
  audio->playBackgroundMusic("tone.mp3", true);

  // A pause stamped in SDL's first millisecond reads as none (see AudioDeviceTest).
  while (SDL_GetTicks() < 2) SDL_Delay(1);
  audio->openDeferredDevice();
  ASSERT_TRUE(audio->hasDevice());
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_TRUE(audio->isEffectPlaying(paused));
  EXPECT_TRUE(audio->isEffectPlaying(sounding));
  EXPECT_FALSE(audio->isEffectPlaying(once));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopEffect(sounding);
  EXPECT_EQ(Mix_Playing(-1), 1);

  AudioEngine::end();
  AudioEngine::setDeviceDeferred(false);
  engine::FileUtils::destroyInstance();
}

// The busiest overlap (music and several loud effects at full gain) written by SDL's disk driver:
// the sum stays below full scale, and it is limited, not turned down, so it is still loud.
TEST(AudioMixTest, OverlappingSoundsStayBelowFullScale) {
  const std::filesystem::path written =
      std::filesystem::temp_directory_path() / ("threeboards-mix-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", written.c_str(), 1);
  engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_TEST_DATA);
  AudioEngine* audio = AudioEngine::getInstance();
  ASSERT_TRUE(audio->hasDevice()) << "the disk audio driver should open";
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  // Each tone alone peaks near a quarter of full scale; six together pass it.
  audio->playBackgroundMusic("tone.mp3", true);
  for (int i = 0; i < 5; ++i) audio->playEffect("tone.mp3", true, 1.0f, 0.0f, 1.0f);
  SDL_Delay(400);
  AudioEngine::end();
  engine::FileUtils::destroyInstance();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::ifstream in(written, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(written);
  double peak = 0;
  std::size_t samples = 0;
  if (format == AUDIO_F32SYS) {
    samples = bytes.size() / sizeof(float);
    for (std::size_t i = 0; i < samples; ++i) {
      float v;
      std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
      peak = std::max(peak, std::fabs(double(v)));
    }
  } else {
    ASSERT_EQ(format, AUDIO_S16SYS);
    samples = bytes.size() / sizeof(std::int16_t);
    for (std::size_t i = 0; i < samples; ++i) {
      std::int16_t v;
      std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
      peak = std::max(peak, std::fabs(double(v)) / 32768.0);
    }
  }
  ASSERT_GT(samples, std::size_t(rate / 10)) << "the disk driver wrote the mix";
  EXPECT_LT(peak, 0.99) << "the mix reaches full scale";
  EXPECT_GT(peak, 0.9) << "the mix is turned down rather than limited";
}

}  // namespace
