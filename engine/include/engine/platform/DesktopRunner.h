// The desktop launcher: command-line options and the frame loop that drives an Application.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace engine {

struct DesktopOptions {
  bool headless = false;          // --headless: no window shown, no audio device
  int frames = 0;                 // --frames N: leave after N frames (0: run until closed)
  std::string screenshotDir;      // --screenshot DIR: write PNG frames there
  int screenshotEvery = 60;       // --every K: one screenshot every K frames
  bool fullscreen = false;        // --fullscreen: start in desktop fullscreen
  std::string dataDir;            // --data-dir DIR: the writable directory
  std::string resDir;             // --res DIR: the content root
  std::string logFile;            // --log FILE: copy of the log lines
  std::string frameStatsFile;     // --frame-stats FILE: frame-time summary written at the end
  std::string renderer = "auto";  // --renderer gl|software|auto: what a window draws with
  bool showHelp = false;          // --help
  // Flags the game declared and reads itself: name without "--" to value ("" for switches).
  std::map<std::string, std::string> gameFlags;
  // The game's exit flow, run when the window is closed or --frames ran out.
  // Default (empty): the director ends.
  std::function<void()> onCloseRequested;
  // Run once on the engine thread after the first frame is shown (start-up that may wait for it).
  std::function<void()> onFirstFrameShown;

  bool hasGameFlag(const std::string& name) const { return gameFlags.count(name) != 0; }
  // The flag's value, or `fallback` when it was not given.
  std::string gameFlag(const std::string& name, const std::string& fallback = "") const;
};

// A flag the game accepts beyond the launcher's own.
struct GameFlagSpec {
  // Integer: any whole number; Positive: a whole number of at least 1.
  enum class Kind { Switch, Integer, Positive, Text };
  std::string name;  // without "--"
  Kind kind;
  std::string help;
};

// Reads argv (argv[0] is the program), accepting the launcher's flags and `gameFlags`. On a bad
// command line returns defaults with *error set to a one-line explanation; *error is cleared on success.
DesktopOptions parseDesktopOptions(int argc, char** argv, std::string* error,
                                   const std::vector<GameFlagSpec>& gameFlags = {});
// The usage text for `program`: the launcher's flags, then `gameFlags`.
std::string desktopUsage(const std::string& program, const std::vector<GameFlagSpec>& gameFlags = {});

// The first of `relativePaths` (each taken from the program's own directory, as /proc/self/exe
// names it) that exists and is a directory (`wantDirectory`) or a regular file; "" when none does.
// Every path tried is appended to `*tried` when given, for a message naming where it looked.
std::string findBesideProgram(const std::vector<std::string>& relativePaths, bool wantDirectory,
                              std::vector<std::string>* tried = nullptr);

// Sets up log, files, SDL and audio from `options`, launches `app`, runs frames until the director
// ends or the view closes, then shuts the director, audio and SDL down. Returns the process exit
// code (0, or 1 when the launch failed). Call once per process run, from the main thread.
int runDesktop(Application& app, const DesktopOptions& options);

// The options of the run in progress (null outside runDesktop).
const DesktopOptions* currentDesktopOptions();

}  // namespace engine
