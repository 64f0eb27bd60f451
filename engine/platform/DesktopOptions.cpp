// Command-line options of the desktop program.
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/platform/DesktopRunner.h"

namespace engine {

namespace {

// None takes no value, Positive takes 1 to INT_MAX, and Text takes whatever is not empty.
enum class ValueKind { None, Positive, Text };

struct LauncherFlag {
  const char* name;
  ValueKind kind;
  const char* help;
};

// Drives both the parser and the usage text. A new row also needs a branch in applyLauncherFlag,
// or the option is accepted without effect, and a Text row is shown with DIR unless valueName
// knows it.
const LauncherFlag kLauncherFlags[] = {
    {"headless", ValueKind::None, "run without a window or an audio device"},
    {"frames", ValueKind::Positive, "run N frames, then leave through the game's exit"},
    {"screenshot", ValueKind::Text, "write PNG frames to DIR (frame-000120.png)"},
    {"every", ValueKind::Positive, "with --screenshot: one frame in K (default 60)"},
    {"fullscreen", ValueKind::None, "start in desktop fullscreen (F11 or Alt+Enter toggles)"},
    {"data-dir", ValueKind::Text, "the writable directory"},
    {"res", ValueKind::Text, "the content root"},
    {"log", ValueKind::Text, "copy the log lines to FILE"},
    {"frame-stats", ValueKind::Text, "write frame times (p50, p99, max, slow frames) to FILE"},
    {"renderer", ValueKind::Text,
     "gl, software or auto (default: software where the GPU rasterises in software)"},
    {"help", ValueKind::None, "show this text"},
};

// Accepts a decimal number that fills the whole text: "-5" passes, "12.5" and "7x" do not, because
// parsing stops before the end. The value may be written even when the result is false.
bool parseInteger(const std::string& text, long long* value) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so an old error would look like a new
  // one.
  errno = 0;
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

const char* valueName(ValueKind kind, const std::string& flag) {
  if (kind == ValueKind::Positive) return flag == "every" ? "K" : "N";
  if (flag == "log" || flag == "frame-stats") return "FILE";
  if (flag == "renderer") return "KIND";
  return "DIR";
}

// Expects a value that has already been checked; number is 0 for options that are not Positive.
void applyLauncherFlag(const std::string& name, const std::string& value, int number,
                       DesktopOptions& options) {
  if (name == "headless")
    options.headless = true;
  else if (name == "frames")
    options.frames = number;
  else if (name == "screenshot")
    options.screenshotDir = value;
  else if (name == "every")
    options.screenshotEvery = number;
  else if (name == "fullscreen")
    options.fullscreen = true;
  else if (name == "data-dir")
    options.dataDir = value;
  else if (name == "res")
    options.resDir = value;
  else if (name == "log")
    options.logFile = value;
  else if (name == "frame-stats")
    options.frameStatsFile = value;
  else if (name == "renderer")
    options.renderer = value;
  else if (name == "help")
    options.showHelp = true;
}

}  // namespace

// The fallback is used only when the option was not given. Values come back as typed, so a number
// still has to be converted by the caller.
std::string DesktopOptions::gameFlag(const std::string& name, const std::string& fallback) const {
  auto found = gameFlags.find(name);
  return found == gameFlags.end() ? fallback : found->second;
}

// Stops at the first problem and then returns default options, so nothing half parsed gets out.
// The problem goes to error when that is not null; an empty text there means success.
DesktopOptions parseDesktopOptions(int argc, char** argv, std::string* error,
                                   const std::vector<GameFlagSpec>& gameFlags) {
  DesktopOptions options;
  std::string problem;
  bool everyGiven = false;
  for (int i = 1; i < argc && problem.empty(); ++i) {
    std::string arg = argv[i];
    if (arg == "-h") arg = "--help";
    // The length test also refuses a bare "--", which would leave no name.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      problem = "unexpected argument '" + arg + "'";
      break;
    }
    // Both "--name value" and "--name=value".
    std::string name = arg.substr(2);
    std::string inlineValue;
    // Split at the first equals sign, so "--log=a=b" gives the name "log" and the value "a=b".
    const bool hasInline = name.find('=') != std::string::npos;
    if (hasInline) {
      inlineValue = name.substr(name.find('=') + 1);
      name = name.substr(0, name.find('='));
    }

    const LauncherFlag* launcher = nullptr;
    for (const LauncherFlag& flag : kLauncherFlags)
      if (name == flag.name) launcher = &flag;
    const GameFlagSpec* game = nullptr;
    for (const GameFlagSpec& flag : gameFlags)
      if (name == flag.name) game = &flag;
    if (!launcher && !game) {
      problem = "unknown option '--" + name + "'";
      break;
    }

    // If a game flag has the same name as a launcher option, the launcher's meaning wins here and
    // below.
    const bool takesValue =
        launcher ? launcher->kind != ValueKind::None : game->kind != GameFlagSpec::Kind::Switch;
    std::string value;
    if (!takesValue) {
      if (hasInline) {
        problem = "option '--" + name + "' takes no value";
        break;
      }
    } else if (hasInline) {
      value = inlineValue;
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, which lets an Integer game flag receive
      // "-5"; advancing i keeps it from being read as an option.
      value = argv[++i];
    } else {
      problem = "option '--" + name + "' needs a value";
      break;
    }
    // Catches "--log=" as well as an empty separate argument.
    if (takesValue && value.empty()) {
      problem = "option '--" + name + "' needs a value";
      break;
    }

    if (launcher) {
      long long number = 0;
      // The number is compared only once it has parsed. The upper bound makes the later cast to
      // int exact: "0" and "2147483648" are both refused.
      if (launcher->kind == ValueKind::Positive &&
          (!parseInteger(value, &number) || number < 1 || number > INT_MAX)) {
        problem = "option '--" + name + "' needs a positive whole number, not '" + value + "'";
        break;
      }
      // Remembered apart, since the options themselves do not record whether the interval was
      // given.
      if (name == "every") everyGiven = true;
      if (name == "renderer" && value != "gl" && value != "software" && value != "auto") {
        problem = "option '--renderer' needs gl, software or auto, not '" + value + "'";
        break;
      }
      applyLauncherFlag(name, value, static_cast<int>(number), options);
    } else {
      long long number = 0;
      // Integer flags may be negative and need only fit a long long; the number serves as a check
      // and is then dropped.
      if (game->kind == GameFlagSpec::Kind::Integer && !parseInteger(value, &number)) {
        problem = "option '--" + name + "' needs a whole number, not '" + value + "'";
        break;
      }
      if (game->kind == GameFlagSpec::Kind::Positive &&
          (!parseInteger(value, &number) || number < 1 || number > INT_MAX)) {
        problem = "option '--" + name + "' needs a positive whole number, not '" + value + "'";
        break;
      }
      // A repeated flag replaces the earlier value. A switch is stored without text, so its
      // presence in the map is what counts.
      options.gameFlags[name] = value;
    }
  }
  // Checked after the loop, so "--every" may come before "--screenshot".
  if (problem.empty() && everyGiven && options.screenshotDir.empty())
    problem = "option '--every' needs '--screenshot DIR'";

  if (error) *error = problem;
  return problem.empty() ? options : DesktopOptions();
}

std::string desktopUsage(const std::string& program, const std::vector<GameFlagSpec>& gameFlags) {
  std::ostringstream out;
  out << "usage: " << program << " [options]\n";
  auto line = [&out](const std::string& flag, const std::string& help) {
    // Pads the flag to 22 columns: "--frames N" has 10 characters and gets 12 spaces, while one of
    // 22 or more still gets a single space.
    out << "  " << flag << std::string(flag.size() < 22 ? 22 - flag.size() : 1, ' ') << help << '\n';
  };
  for (const LauncherFlag& flag : kLauncherFlags) {
    std::string text = std::string("--") + flag.name;
    if (flag.kind != ValueKind::None) text += std::string(" ") + valueName(flag.kind, flag.name);
    line(text, flag.help);
  }
  for (const GameFlagSpec& flag : gameFlags) {
    std::string text = "--" + flag.name;
    if (flag.kind == GameFlagSpec::Kind::Integer || flag.kind == GameFlagSpec::Kind::Positive) text += " N";
    if (flag.kind == GameFlagSpec::Kind::Text) text += " VALUE";
    line(text, flag.help);
  }
  return out.str();
}

// Tries the paths in order and returns the first that exists as the wanted kind, or an empty text.
// If given, tried receives each path looked at, the match included, so a caller can report where
// it searched.
std::string findBesideProgram(const std::vector<std::string>& relativePaths, bool wantDirectory,
                              std::vector<std::string>* tried) {
  // SDL allocates this text, so it is copied and freed at once. It ends with a separator, which is
  // why the relative path can simply be appended.
  char* base = SDL_GetBasePath();
  if (!base) return "";
  const std::string programDir = base;
  SDL_free(base);
  for (const std::string& relative : relativePaths) {
    // Folds ".." by text alone, without asking the disk: "/opt/game/bin/" with "../res" becomes
    // "/opt/game/res".
    const std::string path = std::filesystem::path(programDir + relative).lexically_normal().string();
    if (tried) tried->push_back(path);
    struct stat info;
    // stat follows symbolic links, so a link to a directory counts as a directory.
    if (stat(path.c_str(), &info) == 0 && (wantDirectory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)))
      return path;
  }
  return "";
}

}  // namespace engine
