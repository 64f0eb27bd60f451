// Draws screens as the game itself builds them, for the gallery: the task tips open at the start
// of a game, the task ladder and the help page, each reached with the taps a player makes.
// usage: game_shots <res-root> <out-dir>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AchievementData.h"
#include "BSKGameScene.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "engine/engine.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 750, kH = 1334;

class Shots {
 public:
  Shots(SDL_Surface* surface, SDL_Renderer* sdl) : surface_(surface), renderer_(sdl) {
    AffineTransform flip;
    flip.d = -1;
    flip.ty = kH;
    renderer_.setDesignToPixel(flip);
    director_ = Director::getInstance();
    view_ = View::createWithFrameSize(Size(kW, kH));
    view_->setDesignResolutionSize(kW, kH, ResolutionPolicy::ShowAll);
    director_->setView(view_);
  }

  // A fresh game scene at appellation `level` (no task done yet), run for `seconds`.
  void launch(int level, bool withCover, float seconds) {
    PlayerData::getInstance()->setData(2, level);
    PlayerData::getInstance()->setData(3, 0);
    Scene* scene = BSKGameScene::createScene(withCover);
    if (director_->getRunningScene()) {
      director_->replaceScene(scene);
    } else {
      director_->runWithScene(scene);
    }
    run(seconds);
  }

  void run(float seconds) {
    for (int frame = 0; frame < int(seconds * 60.0f + 0.5f); ++frame) director_->tick();
  }

  // A finger's tap on the node named `name` in the running scene; false when there is none.
  bool tap(const char* name) {
    Node* node = GameTool::findUINode(director_->getRunningScene(), name);
    if (!node) {
      std::fprintf(stderr, "game_shots: no '%s' to tap\n", name);
      return false;
    }
    const Vec2 pixel = view_->designToFramePixel(
        node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    view_->handleTouchesBegin({0}, {pixel});
    view_->handleTouchesEnd({0}, {pixel});
    return true;
  }

  bool save(const std::string& path) {
    renderer_.clear(Color4B(0, 0, 0, 255));
    director_->getRunningScene()->visit(&renderer_, AffineTransform::IDENTITY);
    renderer_.flush();
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
      std::fprintf(stderr, "game_shots: cannot write %s: %s\n", path.c_str(), IMG_GetError());
      return false;
    }
    return true;
  }

 private:
  SDL_Surface* surface_;
  Renderer renderer_;
  Director* director_ = nullptr;
  View* view_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: game_shots <res-root> <out-dir>\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string out = std::string(argv[2]) + "/";
  const std::filesystem::path data = std::filesystem::path(out) / "game-shots-data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  FileUtils* files = FileUtils::getInstance();
  files->setResourceRoot(argv[1]);
  files->addSearchPath("res");
  files->setWritablePath(data.string() + "/");
  PlayerData::getInstance()->setData(6, 1);  // both tutorials seen
  PlayerData::getInstance()->setData(7, 1);
  GameTool::seedRandom(1);

  SDL_Init(SDL_INIT_VIDEO);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  bool ok = sdl != nullptr;
  if (ok) {
    auto shots = std::make_unique<Shots>(surface, sdl);
    // Four tips open beside the column, the clock and the wind to their right.
    shots->launch(6, false, 0.8f);
    ok &= shots->save(out + "game_Tips.png");
    // The ladder of the last level, and of one whose targets are 1.
    for (int level : {14, 2}) {
      shots->launch(level, true, 0.1f);
      ok &= shots->tap("Button_Achieve");
      shots->run(0.5f);
      ok &= shots->save(out + "game_Tasks" + std::to_string(level) + ".png");
    }
    shots->launch(6, false, 4.0f);
    ok &= shots->tap("Button_Help");
    shots->run(0.5f);
    ok &= shots->save(out + "game_Help.png");
    shots.reset();
    Director::destroyInstance();
    AchievementData::purge();
    PlayerData::purge();
    AutoreleasePool::getInstance().clear();
    SDL_DestroyRenderer(sdl);
  }
  SDL_FreeSurface(surface);
  SDL_Quit();
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
