/*
 * Prepares the surroundings every fuzz target runs in: SDL drivers that need no screen or sound
 * card, a unique temporary folder, and the engine's paths and log level. setUpEnvironment has to
 * come first, because it fills the one folder string that the file writers put in front of each
 * name. Trouble with those files goes through harnessFault, which aborts, so it is not mistaken
 * for input that the engine merely refuses.
 */
#include "FuzzSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"

namespace fuzz {

namespace {

std::string& scratch() {
  static std::string dir;
  return dir;
}

[[noreturn]] void harnessFault(const std::string& what) {
  std::fprintf(stderr, "fuzz harness: %s\n", what.c_str());
  std::abort();
}

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch(), ignored);
}

}  // namespace

void setUpEnvironment() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Memory-backed when the machine has it: the save and data targets write files every run.
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/threeboards-fuzz-XXXXXX"
                                                                  : "/tmp/threeboards-fuzz-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) harnessFault("cannot make a scratch folder from " + pattern);
  scratch() = pattern + "/";
  // Registered after scratch() has built its static string: exit handlers run in reverse order, so
  // the folder is removed while the string still exists.
  std::atexit(removeScratch);
  setenv("THREEBOARDS_DATA_DIR", scratch().c_str(), 1);
  engine::FileUtils::getInstance()->addSearchPath(scratch(), true);
  engine::FileUtils::getInstance()->setWritablePath(scratch());
  engine::setLogLevel(std::getenv("THREEBOARDS_FUZZ_LOG") ? engine::LogLevel::Info : engine::LogLevel::Error);
}

const std::string& scratchDir() { return scratch(); }

std::string writeScratchFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = scratch() + name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) harnessFault("cannot write " + path.string());
  return path.string();
}

void writeScratchPng(const std::string& name, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) harnessFault(std::string("cannot make a picture: ") + SDL_GetError());
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
  // The empty write creates the parent folders and yields the full path; IMG_SavePNG then replaces
  // the empty file.
  const std::string path = writeScratchFile(name, "");
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) harnessFault("cannot save " + path + ": " + IMG_GetError());
}

engine::Scene* runScene(engine::View* view) {
  engine::Director* director = engine::Director::getInstance();
  director->setView(view);
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  director->tick();
  return scene;
}

}  // namespace fuzz
