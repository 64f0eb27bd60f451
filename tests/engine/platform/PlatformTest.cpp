// The desktop platform: command-line options, the headless runner and its screenshots, and the
// desktop view turning SDL events into touches, keys and application hooks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "InputLog.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/DesktopView.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/PlatformView.h"
#include "engine/platform/WindowRenderer.h"
#include "engine/render/LayerColor.h"

using namespace engine;

namespace {

// ---------- options ----------

// The flags a game declares, as the launcher does.
const std::vector<GameFlagSpec> kGameFlags = {
    {"autoplay", GameFlagSpec::Kind::Switch, "the game plays itself"},
    {"games", GameFlagSpec::Kind::Positive, "play N games, then leave"},
    {"seed", GameFlagSpec::Kind::Integer, "seed the game's random numbers with N"},
};

// Builds an argv like the one main receives. The program name is inserted before any pointer is
// taken, because the insert can move the strings and leave earlier pointers dangling. The argument
// list is a copy, so the parser gets writable characters without touching the caller's.
DesktopOptions parse(std::vector<std::string> args, std::string* error) {
  args.insert(args.begin(), "threeboards");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), error, kGameFlags);
}

TEST(DesktopOptionsTest, GoodCommandLines) {
  // Starts out filled so that the check below proves a good command line clears an old message.
  std::string error = "stale";
  DesktopOptions none = parse({}, &error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(none.headless);
  EXPECT_EQ(none.frames, 0);
  EXPECT_EQ(none.screenshotEvery, 60);
  EXPECT_TRUE(none.gameFlags.empty());

  // Mixes both spellings of a value, a separate word and the form with an equals sign, for engine
  // flags as well as game flags. The seed shows that an Integer flag takes a negative number.
  DesktopOptions all = parse({"--headless", "--frames", "120", "--screenshot", "/tmp/shots", "--every=30",
                              "--fullscreen", "--data-dir", "d", "--res", "r", "--log", "l.txt",
                              "--frame-stats", "f.txt", "--autoplay", "--games", "3", "--seed=-7"},
                             &error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(all.headless);
  EXPECT_EQ(all.frames, 120);
  EXPECT_EQ(all.screenshotDir, "/tmp/shots");
  EXPECT_EQ(all.screenshotEvery, 30);
  EXPECT_TRUE(all.fullscreen);
  EXPECT_EQ(all.dataDir, "d");
  EXPECT_EQ(all.resDir, "r");
  EXPECT_EQ(all.logFile, "l.txt");
  EXPECT_EQ(all.frameStatsFile, "f.txt");
  EXPECT_TRUE(all.hasGameFlag("autoplay"));
  // A switch that was given holds an empty value, so the fallback x is not used. The fallback
  // comes back only for a flag that is absent, as with missing below.
  EXPECT_EQ(all.gameFlag("autoplay", "x"), "");
  EXPECT_EQ(all.gameFlag("games"), "3");
  EXPECT_EQ(all.gameFlag("seed"), "-7");
  EXPECT_EQ(all.gameFlag("missing", "fallback"), "fallback");

  EXPECT_EQ(none.renderer, "auto");
  EXPECT_EQ(parse({"--renderer=software"}, &error).renderer, "software");
  EXPECT_TRUE(parse({"-h"}, &error).showHelp);
  EXPECT_EQ(parse({"--frames", "5", "--frames", "9"}, &error).frames, 9);  // the last one counts
}

// Each row breaks one rule. 99999999999 has the form of a whole number but does not fit a 32-bit
// int, and --every 10 is a good number refused only because --screenshot is absent. A single dash,
// as in -x, is reported as a stray argument and not as an unknown option.
TEST(DesktopOptionsTest, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"headless"}, "unexpected argument 'headless'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"--frames"}, "'--frames' needs a value"},
      {{"--frames", "ten"}, "positive whole number, not 'ten'"},
      {{"--frames", "0"}, "positive whole number, not '0'"},
      {{"--frames", "-3"}, "positive whole number"},
      {{"--frames", "5x"}, "positive whole number"},
      {{"--frames", "99999999999"}, "positive whole number"},
      {{"--every", "10"}, "'--every' needs '--screenshot DIR'"},
      {{"--screenshot", "s", "--every", "0"}, "positive whole number"},
      {{"--screenshot="}, "'--screenshot' needs a value"},
      {{"--headless=yes"}, "'--headless' takes no value"},
      {{"--games", "many"}, "'--games' needs a positive whole number, not 'many'"},
      {{"--games", "0"}, "'--games' needs a positive whole number, not '0'"},
      {{"--games=-2"}, "'--games' needs a positive whole number, not '-2'"},
      {{"--seed", "x"}, "'--seed' needs a whole number, not 'x'"},
      {{"--seed"}, "'--seed' needs a value"},
      {{"--renderer", "vulkan"}, "'--renderer' needs gl, software or auto, not 'vulkan'"},
  };
  for (const Case& c : cases) {
    // New for each row, so a message from the row before cannot satisfy this one.
    std::string error;
    DesktopOptions options = parse(c.args, &error);
    // A search and not a comparison, so a row may give just the telling part of the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": got '" << error << "'";
    // No row holds a valid --frames value, so the count must still be at its default. A refused
    // number such as 5x must not leave its 5 behind.
    EXPECT_EQ(options.frames, 0);
  }
}

// "auto" draws in software where the GPU's GL renderer is itself a software rasteriser.
TEST(WindowRendererTest, SoftwareRasterisersAreKnownByTheirGlNames) {
  // The word LLVM must not decide the answer: llvmpipe and the radeonsi driver both mention LLVM
  // 15.0.6, yet only the first draws in software.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(isSoftwareRasteriser(name), software) << name;
}

TEST(DesktopOptionsTest, UsageListsEveryFlag) {
  // The last three flags looked for come from kGameFlags, which shows that the usage text is built
  // from the declared list. The two that take a number appear with an N after their name.
  const std::string usage = desktopUsage("threeboards", kGameFlags);
  for (const char* flag :
       {"--headless", "--frames N", "--screenshot DIR", "--every K", "--fullscreen", "--data-dir DIR",
        "--res DIR", "--log FILE", "--autoplay", "--games N", "--seed N"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// ---------- shared helpers ----------

constexpr float kDesignW = 750, kDesignH = 1334;
// Red, green and blue differ and none is zero, so neither swapped channels nor a black strip can
// pass for the scene.
const Color4B kSceneColor(200, 40, 60, 255);

// Where a frame pixel lands in design space with the show-all fit, worked out independently.
Vec2 expectedDesign(const Size& frame, const Vec2& pixel) {
  // The smaller ratio wins so that the whole design fits. For a 480 by 800 frame the ratios are
  // 0.64 and 0.5997, so the scale is 0.5997, the design is 449.8 pixels wide, and left is about
  // 15.1 while bottom is 0.
  const float scale = std::min(frame.width / kDesignW, frame.height / kDesignH);
  const float left = (frame.width - kDesignW * scale) / 2, bottom = (frame.height - kDesignH * scale) / 2;
  // Pixel y runs down and design y runs up, hence the subtraction from the frame height. In the
  // 480 by 800 frame, pixel (240, 400) gives (375, 667), the middle of the design.
  return Vec2((pixel.x - left) / scale, (frame.height - pixel.y - bottom) / scale);
}

struct Pixel {
  Uint8 r, g, b, a;
};

// Reads one pixel whatever format the image was loaded in, by converting a copy first; the caller
// still owns the image. x and y must lie inside it.
Pixel pixelAt(SDL_Surface* image, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  // RGBA32 puts red, green, blue and alpha in that byte order on every machine. The pitch is the
  // length of a row in bytes and can be more than four times the width, so rows are stepped by it.
  const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  Pixel result{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return result;
}

// Tells whether the path can be opened for reading, so an unreadable file counts as missing. On
// Linux a folder opens this way too, and the log and data folder tests below count on that.
bool fileExists(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Only makes up a path, with the tick count to tell runs apart and a slash at the end so that file
// names can be appended. Nothing is created: a test that needs the folder to exist runs mkdir
// itself.
std::string freshDir(const std::string& name) {
  const std::string dir =
      std::string(::testing::TempDir()) + "platform-" + name + "-" + std::to_string(SDL_GetTicks64()) + "/";
  return dir;
}

// A small application: a view from the platform, the design fit of the game and one coloured scene.
class ColourApp : public Application {
 public:
  // Set to false, the launch fails before a view or a scene is made.
  bool launches = true;
  int backgrounds = 0, foregrounds = 0;
  bool applicationDidFinishLaunching() override {
    if (!launches) return false;
    Director* director = Director::getInstance();
    // The view has to be handed over first, because the next line reaches it through the director.
    director->setView(createPlatformView("test", Rect(0, 0, 480, 800), 1.0f));
    director->getView()->setDesignResolutionSize(kDesignW, kDesignH, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kSceneColor));
    // Runs before the scene starts, so what a test schedules here is in place from the first
    // frame.
    if (addToScene) addToScene(scene);
    director->runWithScene(scene);
    return true;
  }
  // Optional hook for a test to add to the scene; while it is empty the scene holds only the
  // colour layer.
  std::function<void(Scene*)> addToScene;
  void applicationDidEnterBackground() override { ++backgrounds; }
  void applicationWillEnterForeground() override { ++foregrounds; }
};

// ---------- the headless runner ----------

TEST(DesktopRunnerTest, HeadlessFramesWriteScreenshotsAndLeaveThroughTheExitFlow) {
  const std::string dir = freshDir("shots");
  DesktopOptions options;
  options.headless = true;
  options.frames = 120;
  // Neither this folder nor its parent is created by the test, so the run has to make both levels
  // for the images to be found.
  options.screenshotDir = dir + "nested";
  options.screenshotEvery = 60;
  int exits = 0;
  unsigned long framesAtExit = 0;
  // With a hook set, ending the run is the hook's task, so it calls end() itself. The frame count
  // is taken here, while the director is still at work, and not after the run has returned.
  options.onCloseRequested = [&] {
    ++exits;
    framesAtExit = Director::getInstance()->getTotalFrames();
    Director::getInstance()->end();
  };
  ColourApp app;
  EXPECT_EQ(runDesktop(app, options), 0);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(framesAtExit, 120u);  // one tick per frame, exactly
  EXPECT_EQ(currentDesktopOptions(), nullptr);

  // With a picture every 60 frames and 120 frames in all, 60 and 120 are written. Frame 30 is no
  // multiple of 60, and 180 lies past the end.
  EXPECT_FALSE(fileExists(options.screenshotDir + "/frame-000030.png"));
  EXPECT_FALSE(fileExists(options.screenshotDir + "/frame-000180.png"));
  for (const char* name : {"frame-000060.png", "frame-000120.png"}) {
    SCOPED_TRACE(name);
    SDL_Surface* image = IMG_Load((options.screenshotDir + "/" + name).c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 480);
    EXPECT_EQ(image->h, 800);
    const Pixel middle = pixelAt(image, 240, 400);
    EXPECT_EQ(middle.r, kSceneColor.r);
    EXPECT_EQ(middle.g, kSceneColor.g);
    EXPECT_EQ(middle.b, kSceneColor.b);
    // The frame is taller than the design area is wide: strips on the left and right stay black.
    for (int x : {1, 478}) {
      // The fitted design leaves about 15 pixels free on each side, so columns 1 and 478 both fall
      // inside the strips.
      const Pixel strip = pixelAt(image, x, 400);
      // The channels are unsigned, so a sum of zero means that each of them is zero.
      EXPECT_EQ(strip.r + strip.g + strip.b, 0) << "x " << x;
    }
    SDL_FreeSurface(image);
  }
}

// Runs the same app through each way a run can finish and checks the exit code, the number of
// frames and the calls to the hook. A hook that does not end the director must not keep the runner
// going for ever: after the 10 frames asked for, it has to stop somewhere between 100 and 200.
TEST(DesktopRunnerTest, EndingsOfARun) {
  struct Case {
    const char* name;
    bool launches;
    int hookBehaviour;  // 0 no hook, 1 hook ends the director, 2 hook leaves it running
    int expectedCode;
    unsigned long minFrames, maxFrames;
  };
  const Case cases[] = {
      {"default exit ends the director", true, 0, 0, 10, 10},
      {"hook ends the director", true, 1, 0, 10, 10},
      {"hook that never ends is cut short", true, 2, 0, 100, 200},
      {"failed launch", false, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopOptions options;
    options.headless = true;
    options.frames = 10;
    int hookCalls = 0;
    // Left unset for behaviour 0, so that the runner's own default ending is what gets tested.
    if (c.hookBehaviour != 0)
      options.onCloseRequested = [&] {
        ++hookCalls;
        if (c.hookBehaviour == 1) Director::getInstance()->end();
      };
    unsigned long lastFrames = 0;
    // The frame count is read from the line the runner logs at the end. sscanf returns 1 only when
    // the number was read, so other platform lines leave lastFrames alone, and a run that logs no
    // such line counts as 0.
    const int sink = addLogSink([&](LogLevel, const std::string& module, const std::string& text) {
      unsigned long frames = 0;
      if (module == "platform" && std::sscanf(text.c_str(), "run ended after %lu frames", &frames) == 1)
        lastFrames = frames;
    });
    ColourApp app;
    app.launches = c.launches;
    EXPECT_EQ(runDesktop(app, options), c.expectedCode);
    // The sink holds a reference to lastFrames, which lives for one round of the loop, so it must
    // be taken off before the round ends.
    removeLogSink(sink);
    EXPECT_GE(lastFrames, c.minFrames);
    EXPECT_LE(lastFrames, c.maxFrames);
    // The hook is called once even when it leaves the director running, so the extra frames bring
    // no second call. A failed launch makes no call although its row sets a hook.
    EXPECT_EQ(hookCalls, c.launches && c.hookBehaviour != 0 ? 1 : 0);
  }
}

TEST(FrameStatsTest, SummaryOfFrameTimes) {
  struct Case {
    const char* name;
    std::vector<double> milliseconds;
    double p50, p99, max;
    std::size_t over;
  };
  std::vector<double> oneToHundred;
  for (int ms = 1; ms <= 100; ++ms) oneToHundred.push_back(ms);
  // The percentiles are values that occur in the data, picked by rank. In the stall row the sorted
  // times are 2, 2, 2, 2, 40: the third is the median and the fifth is the 99th percentile. In the
  // 1 to 100 row, 17 to 100 lie over the 16.7 ms budget, which makes 84.
  const Case cases[] = {
      {"no frames", {}, 0, 0, 0, 0},
      {"one frame", {5}, 5, 5, 5, 0},
      {"1 to 100 ms", oneToHundred, 50, 99, 100, 84},
      {"one stall among quick frames", {2, 2, 2, 40, 2}, 2, 40, 40, 1},
      {"exactly the budget is not over it", {16.7, 16.8}, 16.7, 16.8, 16.8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameStats stats;
    // Times go in as seconds and the summary comes out in milliseconds, so 16.7 is added as
    // 0.0167.
    for (double ms : c.milliseconds) stats.add(ms / 1000.0);
    const FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, c.milliseconds.size());
    // The small tolerance takes up the rounding on the way through seconds. The count over budget
    // is compared exactly, so 16.7 must not round its way over the limit.
    EXPECT_NEAR(s.p50Ms, c.p50, 1e-3);
    EXPECT_NEAR(s.p99Ms, c.p99, 1e-3);
    EXPECT_NEAR(s.maxMs, c.max, 1e-3);
    EXPECT_EQ(s.overBudget, c.over);
  }
}

// Covers both outcomes of writing the summary: a file that starts with the number of frames, and a
// path that cannot be opened, which must not change the exit code.
TEST(DesktopRunnerTest, FrameStatsFileHoldsTheRunsFrames) {
  const std::string dir = freshDir("frame-stats");
  // The folder is made here because the second half of the test relies on the run not making a
  // missing parent folder for this file.
  ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
  DesktopOptions options;
  options.headless = true;
  options.frames = 30;
  options.frameStatsFile = dir + "stats.txt";
  ColourApp app;
  EXPECT_EQ(runDesktop(app, options), 0);
  const std::string stats = FileUtils::getInstance()->getStringFromFile(options.frameStatsFile);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // file begins.
  EXPECT_EQ(stats.rfind("frames 30\np50-ms ", 0), 0u) << stats;
  EXPECT_NE(stats.find("\nover-16.7ms "), std::string::npos) << stats;

  // A file that cannot be written is a log line; the run itself went well.
  std::string logged;
  // Keeps just the platform lines, so the message has to come from that module.
  const int sink = addLogSink([&](LogLevel, const std::string& module, const std::string& text) {
    if (module == "platform") logged += text + "\n";
  });
  options.frameStatsFile = dir + "no-such-dir/stats.txt";
  ColourApp again;
  EXPECT_EQ(runDesktop(again, options), 0);
  removeLogSink(sink);
  EXPECT_NE(logged.find("cannot write frame stats to '" + options.frameStatsFile + "'"), std::string::npos);
  // Drops the shared instance, so the next test starts with a new one and not with what these runs
  // set up.
  FileUtils::destroyInstance();
}

TEST(DesktopRunnerTest, DirectoriesAndLogFileFromTheOptions) {
  const std::string base = freshDir("paths");
  DesktopOptions options;
  options.headless = true;
  options.frames = 2;
  // Two levels that do not exist yet. Only base is made below, for the log file, so the run itself
  // has to create these.
  options.dataDir = base + "data/deep";
  options.resDir = THREEBOARDS_TEST_DATA;
  options.logFile = base + "run.log";
  ASSERT_EQ(system(("mkdir -p '" + base + "'").c_str()), 0);
  ColourApp app;
  EXPECT_EQ(runDesktop(app, options), 0);
  // Detaches run.log before it is read back, and keeps later tests from logging into it.
  setLogFile("");
  // The options were given without a closing slash; the paths come back with one, ready for a file
  // name to be appended.
  EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), options.dataDir + "/");
  EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), std::string(THREEBOARDS_TEST_DATA) + "/");
  // The added dot makes this succeed only for a folder; a plain file of that name would fail to
  // open.
  EXPECT_TRUE(fileExists(options.dataDir + "/."));
  const std::string log = FileUtils::getInstance()->getStringFromFile(options.logFile);
  EXPECT_NE(log.find("run ended after 2 frames"), std::string::npos);
  FileUtils::destroyInstance();

  // A content root that is not there stops the run before anything starts.
  options.resDir = base + "nothing-here";
  // This run is expected to stop early, so the log file of the first run is not asked for again.
  options.logFile.clear();
  ColourApp unused;
  // Exit code 1, the same as for a failed launch.
  EXPECT_EQ(runDesktop(unused, options), 1);
  FileUtils::destroyInstance();
}

// A log that cannot be opened or written must be reported once and must not spoil the run. With
// /dev/full each line fails, yet a single error is wanted and not one for every line.
TEST(DesktopRunnerTest, ALogFileThatCannotBeTakenOrWrittenSaysSo) {
  const std::string base = freshDir("badlog");
  ASSERT_EQ(system(("mkdir -p '" + base + "'").c_str()), 0);
  // A full device takes the file but refuses every line; a folder is no file at all.
  const struct {
    std::string file;
    const char* line;
  } cases[] = {{"/dev/full", "cannot write the log file '/dev/full'"}, {base, "cannot open log file"}};
  for (const auto& c : cases) {
    // /dev/full is not there on every system, and its row is passed over where it is absent. The
    // folder row still runs, since a folder can be opened for reading.
    if (!fileExists(c.file)) continue;
    int said = 0;
    const int sink = addLogSink([&](LogLevel level, const std::string&, const std::string& text) {
      // Adds one for each Error line that holds the wanted text. The level is part of the test:
      // the same words at a lower level do not count.
      said += level == LogLevel::Error && text.find(c.line) != std::string::npos;
    });
    DesktopOptions options;
    options.headless = true;
    options.frames = 2;
    options.logFile = c.file;
    ColourApp app;
    EXPECT_EQ(runDesktop(app, options), 0) << c.file;
    setLogFile("");
    removeLogSink(sink);
    FileUtils::destroyInstance();
    EXPECT_EQ(said, 1) << c.file;
  }
}

TEST(DesktopRunnerTest, WindowEventsReachTheApplicationHooks) {
  // The scene pushes window events as the ticks go by; the runner must route them to the app.
  ColourApp app;
  int ticks = 0;
  app.addToScene = [&ticks](Scene* scene) {
    scene->schedule(
        [&ticks](float) {
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          // Focus goes at tick 3 and the window is minimised at 4, which together are one move to
          // the background. The restore at 6 leaves it without focus, so the foreground comes only
          // at 7. Tick 9 quits, and other ticks push nothing.
          switch (++ticks) {
            case 3:
              e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
              break;
            case 4:
              e.window.event = SDL_WINDOWEVENT_MINIMIZED;
              break;
            case 6:
              e.window.event = SDL_WINDOWEVENT_RESTORED;
              break;
            case 7:
              e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
              break;
            case 9:
              e.type = SDL_QUIT;
              break;
            default:
              return;
          }
          // SDL copies the event into its queue, so the local one may go out of scope here.
          SDL_PushEvent(&e);
        },
        0, "push");
  };
  DesktopOptions options;
  options.headless = true;
  // Only an upper limit: the quit at tick 9 is meant to end the run long before it.
  options.frames = 100;
  int exits = 0;
  options.onCloseRequested = [&] {
    ++exits;
    Director::getInstance()->end();
  };
  EXPECT_EQ(runDesktop(app, options), 0);
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_EQ(app.foregrounds, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(ticks, 9);  // the quit ended the run before the next tick
}

// ---------- the desktop view ----------

class DesktopViewTest : public ::testing::Test, protected InputLog {
 protected:
  // Sets up SDL, a window, and a director with an empty scene that has drawn one frame. SDL must
  // be running before the window is created, and the director needs the view before a scene can
  // run in it.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    view = DesktopView::createWindowed("view test", Size(480, 800), false);
    ASSERT_NE(view, nullptr);
    Director* director = Director::getInstance();
    director->setView(view);
    view->setDesignResolutionSize(kDesignW, kDesignH, ResolutionPolicy::ShowAll);
    director->runWithScene(Scene::create());
    director->tick();
    // Creating and first drawing a window leaves events of SDL's own in the queue. They are
    // dropped so that the first poll of a test sees just what the test pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // Comes last so that nothing from the set-up is recorded and the logs start empty.
    listen(director, view);
  }
  // The director goes first, then the pooled objects, and SDL last, since windows and renderers
  // have to be released while the video subsystem is still up.
  void TearDown() override {
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  Uint32 windowId() const {
    // The view's window is the only one.
    SDL_Window* window = SDL_GetWindowFromID(1);
    // SDL keeps counting its window numbers up, so after earlier tests the window need not be
    // number 1. The search stops at 63, and 0 is returned when there is none.
    for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
    return window ? SDL_GetWindowID(window) : 0;
  }
  // Queues one event and has the view handle it at once, so a test can look at the logs as soon as
  // a helper returns. SDL answers 1 for an event that was queued and 0 for one that a filter
  // dropped, which counts as a failure here.
  void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    view->pollEvents();
  }
  // x and y are window pixels counted from the top left, as SDL reports them.
  void mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // Unlike the mouse, a finger's place is given as a share of the window, from 0 to 1 on each
  // axis.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = windowId();
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  // The scancode is looked up from the key symbol, so the event agrees with itself whichever of
  // the two the view reads.
  void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId();
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  void window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = what;
    push(e);
  }
  // Checks one record against a place in frame pixels, which expectedDesign converts without
  // asking the view. The assertion on the index leaves this helper before it could read past the
  // end of the log.
  void expectTouch(size_t index, const char* phase, int id, const Vec2& pixel) {
    ASSERT_LT(index, touchLog.size());
    const TouchRecord& r = touchLog[index];
    EXPECT_EQ(r.phase, phase);
    EXPECT_EQ(r.id, id);
    const Vec2 want = expectedDesign(view->getFrameSize(), pixel);
    EXPECT_NEAR(r.location.x, want.x, 0.5f) << phase;
    EXPECT_NEAR(r.location.y, want.y, 0.5f) << phase;
  }

  DesktopView* view = nullptr;
};

TEST_F(DesktopViewTest, FrameFollowsTheDrawableSizeThroughResizes) {
  SDL_Window* window = SDL_GetWindowFromID(windowId());
  // Asks the renderer anew on each call, so after a resize it gives the new size.
  auto drawable = [window] {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
  };
  EXPECT_EQ(view->getFrameSize(), drawable());
  EXPECT_GT(drawable().width, 0);

  // A wide window: the strips move to the sides and touches follow the new fit.
  SDL_SetWindowSize(window, 1000, 500);
  view->pollEvents();
  ASSERT_EQ(view->getFrameSize(), drawable());
  ASSERT_EQ(view->getFrameSize(), Size(1000, 500));
  // In a 1000 by 500 frame the scale is 0.3748 and the left strip is about 359.4 pixels wide, so
  // pixel (500, 250) lands on (375, 667). With the strip of the old fit, x would be far off.
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250);
  ASSERT_EQ(touchLog.size(), 1u);
  expectTouch(0, "began", 0, Vec2(500, 250));
}

TEST_F(DesktopViewTest, AWindowWithoutAGpuIsCompositedOnTheCpuThroughResizes) {
  // The off-screen driver's window has no GPU: its software renderer draws into the window's surface.
  ASSERT_TRUE(view->getRenderer()->compositesOnCpu());
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(kSceneColor));
  // The new scene is shown by the ticks below, so no picture is read before one of them.
  Director::getInstance()->replaceScene(scene);
  SDL_Window* window = SDL_GetWindowFromID(windowId());
  // Wide, then tall, then back to the first size, so the window's surface is replaced in both
  // directions.
  const struct { int w, h; } sizes[] = {{480, 800}, {1000, 500}, {300, 900}, {480, 800}};
  for (const auto& size : sizes) {
    SDL_SetWindowSize(window, size.w, size.h);
    // The view must learn the new size before the tick draws, or the frame would still be laid out
    // for the old one.
    view->pollEvents();
    Director::getInstance()->tick();
    std::vector<std::uint8_t> rgba;
    // The pixels come back as four bytes each, in rows without padding, which the index sums below
    // rely on.
    ASSERT_TRUE(view->getRenderer()->readPixels(0, 0, size.w, size.h, rgba)) << size.w << "x" << size.h;
    // The scene fills the fitted middle; the strips beside or above it stay black.
    const std::uint8_t* middle = &rgba[(size_t(size.h / 2) * size_t(size.w) + size_t(size.w / 2)) * 4];
    EXPECT_EQ(middle[0], kSceneColor.r) << size.w << "x" << size.h;
    EXPECT_EQ(middle[2], kSceneColor.b) << size.w << "x" << size.h;
    // The last pixel of the last row is a corner whichever way the rows run, and the strips are
    // the same on opposite sides.
    const std::uint8_t* corner = &rgba[(size_t(size.h - 1) * size_t(size.w) + size_t(size.w - 1)) * 4];
    // Compares the shapes without dividing. 1000 by 500 gives 800000 against 240000, so its corner
    // is checked; 480 by 800 gives equal products and is left out.
    if (size.w * 800 != size.h * 480) {
      EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << size.w << "x" << size.h;
    }
  }
}

TEST_F(DesktopViewTest, ALostDrawingDeviceIsRecoveredFrom) {
  std::string logs;
  // The module is joined to the message, so the search below also demands that the line comes from
  // render.
  const int sink = addLogSink([&logs](LogLevel, const std::string& module, const std::string& message) {
    logs += module + ": " + message + "\n";
  });
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  push(reset);
  removeLogSink(sink);
  EXPECT_NE(logs.find("render: the drawing device was reset"), std::string::npos) << logs;
}

// The left button acts as a finger with number 0: motion counts only while it is held, and the
// right button makes no touch at all.
TEST_F(DesktopViewTest, LeftMouseButtonIsTouchZeroInDesignSpace) {
  mouseMotion(10, 10);  // no button held: nothing
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
  EXPECT_TRUE(touchLog.empty());

  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 100);
  mouseMotion(300, 700);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 790);
  ASSERT_EQ(touchLog.size(), 3u);
  expectTouch(0, "began", 0, Vec2(240, 100));
  // Pixel (300, 700) in the 480 by 800 frame is about (475, 166.8) in design points: near the
  // bottom of the window means a small y.
  expectTouch(1, "moved", 0, Vec2(300, 700));
  // No motion led to (20, 790), so the end of a touch must carry the place of the release itself
  // and not that of the last move.
  expectTouch(2, "ended", 0, Vec2(20, 790));
  // The design centre is the frame's centre.
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 400);
  ASSERT_EQ(touchLog.size(), 4u);
  EXPECT_NEAR(touchLog[3].location.x, kDesignW / 2, 0.5f);
  EXPECT_NEAR(touchLog[3].location.y, kDesignH / 2, 1.0f);
}

// The wheel reaches the game with the pointer's place in design points; a flipped ("natural")
// wheel is turned back so the list still follows the fingers.
TEST_F(DesktopViewTest, MouseWheelReachesTheGameAtThePointer) {
  // Each entry holds the pointer's place first and the amount of scroll second.
  std::vector<std::pair<Vec2, Vec2>> turns;
  auto* wheel = EventListenerMouse::create();
  wheel->onMouseScroll = [&turns](EventMouseScroll* e) {
    turns.emplace_back(e->getLocation(), e->getScroll());
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(wheel, 1);
  for (Uint32 direction : {Uint32{SDL_MOUSEWHEEL_NORMAL}, Uint32{SDL_MOUSEWHEEL_FLIPPED}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId();
    // SDL reports a turn both as whole steps and as a float; the two are kept equal so that it
    // does not matter which one is read.
    e.wheel.y = 2;
    e.wheel.preciseY = 2.0f;
    e.wheel.direction = direction;
    e.wheel.mouseX = 240;
    e.wheel.mouseY = 400;
    push(e);
  }
  // The listener writes into the local turns, and the director lives on until TearDown, so it has
  // to be removed within the test.
  Director::getInstance()->getEventDispatcher()->removeEventListener(wheel);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[0].first.x, kDesignW / 2, 0.5f);
  EXPECT_NEAR(turns[0].first.y, kDesignH / 2, 1.0f);
  EXPECT_EQ(turns[0].second, Vec2(0, 2));
  // The same two steps with the flipped mark must arrive with the sign turned round.
  EXPECT_EQ(turns[1].second, Vec2(0, -2));
}

TEST_F(DesktopViewTest, FingersAreTheirOwnTouches) {
  finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
  finger(SDL_FINGERMOTION, 77, 0.6f, 0.3f);
  finger(SDL_FINGERUP, 91, 0.1f, 0.9f);
  finger(SDL_FINGERMOTION, 12345, 0.2f, 0.2f);  // a finger never put down: ignored
  finger(SDL_FINGERUP, 77, 0.6f, 0.3f);
  const Size frame = view->getFrameSize();
  // Turns a finger's share of the window into the frame pixels that expectTouch wants: (0.5, 0.25)
  // in a 480 by 800 frame is (240, 200).
  auto px = [&](float x, float y) { return Vec2(x * frame.width, y * frame.height); };
  ASSERT_EQ(touchLog.size(), 5u);
  // The numbers the view gives to fingers are its own choice, so they are read from the log. They
  // must not be 0, which is the mouse's touch, and must differ from each other, and each has to
  // stay with its finger to the end.
  const int first = touchLog[0].id, second = touchLog[1].id;
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(first, second);
  expectTouch(0, "began", first, px(0.5f, 0.25f));
  expectTouch(1, "began", second, px(0.1f, 0.9f));
  expectTouch(2, "moved", first, px(0.6f, 0.3f));
  expectTouch(3, "ended", second, px(0.1f, 0.9f));
  expectTouch(4, "ended", first, px(0.6f, 0.3f));
}

// Escape and the phone's back key both arrive as Back, while F11 and Alt with Enter are kept by
// the view. The two shortcuts are pressed in turn, so the second undoes the first and the window
// ends as it began.
TEST_F(DesktopViewTest, KeysReachTheGameExceptTheFullscreenSwitch) {
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_AC_BACK);
  key(SDL_KEYDOWN, SDLK_F1);
  const std::vector<std::pair<KeyCode, bool>> expected = {
      {KeyCode::Back, true}, {KeyCode::Back, false}, {KeyCode::Back, true}, {KeyCode::F1, true}};
  EXPECT_EQ(keyLog, expected);

  keyLog.clear();
  const bool wasFullscreen = view->isFullscreen();
  key(SDL_KEYDOWN, SDLK_F11);
  key(SDL_KEYUP, SDLK_F11);
  const bool afterF11 = view->isFullscreen();
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  // Let go without Alt in the event: the release of a swallowed Enter must be swallowed too, or
  // the game would see a key come up that never went down.
  key(SDL_KEYUP, SDLK_RETURN);
  EXPECT_TRUE(keyLog.empty());
  EXPECT_NE(afterF11, wasFullscreen);
  EXPECT_EQ(view->isFullscreen(), wasFullscreen);
  // A plain Enter still reaches the game.
  key(SDL_KEYDOWN, SDLK_RETURN);
  // The outer parentheses keep the macro from taking the commas inside the braces as separate
  // arguments.
  EXPECT_EQ(keyLog, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Enter, true}}));
}

// An X server with no window manager grants no full screen, yet SDL reports the switch as made
// and lays the frame out for the whole screen in a window that keeps its size. F11 must leave the
// window, its frame and its letterbox as they were, and a second F11 too. Runs for real under the
// "platform_fullscreen_without_wm" test (Xvfb alone); elsewhere it is skipped.
TEST_F(DesktopViewTest, F11WithoutAWindowManagerStaysWindowedWithItsLetterbox) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") {
    // With this variable set, a wrong video driver is a failure and not a skip, so a run meant for
    // X11 cannot pass without testing anything.
    if (SDL_getenv("THREEBOARDS_REQUIRE_X11")) FAIL() << "not on X11: " << (driver ? driver : "no driver");
    GTEST_SKIP() << "needs an X server without a window manager";
  }
  SDL_Window* window = SDL_GetWindowFromID(windowId());
  // 480 / 750 is 0.64 and 800 / 1334 is about 0.5997, so the height decides the scale.
  const float scale = std::min(480.0f / kDesignW, 800.0f / kDesignH);
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    SDL_Delay(300);  // what the X server answers, if anything
    // Takes in whatever size or state events arrived during the wait, so the checks see the
    // settled state.
    view->pollEvents();
    EXPECT_FALSE(view->isFullscreen());
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(view->getFrameSize(), Size(480, 800));
    EXPECT_FLOAT_EQ(view->getScaleX(), scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), scale);
  }
}

TEST_F(DesktopViewTest, BackgroundAndForegroundOncePerTransition) {
  struct Case {
    const char* name;
    std::vector<Uint8> events;
    int backgrounds, foregrounds;
  };
  // The app is in the background while the window is minimised or without focus, and returns only
  // when neither holds. In the third row the focus loss counts once, the minimise adds nothing,
  // the restore is not enough, and the regained focus brings the one foreground.
  const Case cases[] = {
      {"minimise then restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, 1, 1},
      {"focus lost then gained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, 1, 1},
      {"minimise with focus loss, restore with focus",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
        SDL_WINDOWEVENT_FOCUS_GAINED},
       1,
       1},
      {"restored but still unfocused",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
       1,
       0},
      {"repeated focus loss", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST}, 1, 0},
      {"focus gained while running", {SDL_WINDOWEVENT_FOCUS_GAINED}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The restoring events at the end of a round can raise the foreground count, so both counts
    // start again from zero.
    backgrounds = foregrounds = 0;
    for (Uint8 e : c.events) window(e);
    EXPECT_EQ(backgrounds, c.backgrounds);
    EXPECT_EQ(foregrounds, c.foregrounds);
    // Back to running for the next case.
    window(SDL_WINDOWEVENT_RESTORED);
    // Focus alone would not bring back a minimised window, nor a restore an unfocused one, so both
    // events are sent whatever the row left behind.
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(view->isInBackground());
  }
}

TEST_F(DesktopViewTest, LeavingTheWindowMidDragCancelsTheTouch) {
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
  // The button is still down at this point, so the view has to finish the touch on its own.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(touchLog.size(), 2u);
  EXPECT_EQ(touchLog[1].phase, "cancelled");
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);  // the release finds no touch
  EXPECT_EQ(touchLog.size(), 2u);
}

TEST_F(DesktopViewTest, CloseGoesToTheHookAndWindowedScreenshotsWork) {
  // The window's close button and SDL's quit come as different events but lead to the same hook,
  // which is why two calls are counted.
  window(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(view->isOpen());  // the hook decides; the view stays

  const std::string path = freshDir("window") + "shot.png";
  // Cuts the path at its last slash to get the folder, which must exist before the picture is
  // written.
  std::string dir = path.substr(0, path.rfind('/'));
  ASSERT_EQ(system(("mkdir -p '" + dir + "'").c_str()), 0);
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(kSceneColor));
  Director::getInstance()->replaceScene(scene);
  // Only a request: the picture is taken during the tick below, which also brings in the coloured
  // scene.
  view->requestScreenshot(path);
  Director::getInstance()->tick();
  SDL_Surface* image = IMG_Load(path.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, static_cast<int>(view->getFrameSize().width));
  const Pixel middle = pixelAt(image, image->w / 2, image->h / 2);
  EXPECT_EQ(middle.r, kSceneColor.r);
  EXPECT_EQ(middle.b, kSceneColor.b);
  SDL_FreeSurface(image);

  // Unlike a request to close, this does shut the view, and isOpen() can still be asked
  // afterwards.
  view->end();
  EXPECT_FALSE(view->isOpen());
}

}  // namespace
