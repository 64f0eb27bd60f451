// Draws screens as the game itself builds them, for the gallery: the task tips open at the start
// of a game, the task ladder and the help page, each reached with the taps a player makes; then
// every screen again in each shipped language, into <out-dir>/lang/<code>/.
// usage: game_shots <res-root> <out-dir>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AchievementData.h"
#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKGameScene.h"
#include "GameTool.h"
#include "Languages.h"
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

  // A finger's tap on the node named `name` under `root` (the running scene when null); false when
  // there is none.
  bool tap(const char* name, Node* root = nullptr) {
    Node* node = GameTool::findUINode(root ? root : director_->getRunningScene(), name);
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

  // The game layer of the running scene, or null.
  BSKGameScene* game() const { return BSKGameScene::findIn(director_->getRunningScene()); }

  // The first layer of type T in the running scene, or null.
  template <class T>
  T* screen() const {
    for (Node* child : director_->getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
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

// Every screen as a player reaches it, built afresh in each shipped language: a page of the
// gallery per language is made of them.
bool shootLanguages(Shots& shots, const std::string& out) {
  struct Screen {
    const char* name;
    bool withCover;
    float seconds;  // of the scene before the screen opens: a game's tips stand open for a second
    std::function<bool()> open;
  };
  auto onCover = [&shots](const char* button) {
    return [&shots, button] { return shots.tap(button, shots.screen<BSKCoverLayer>()); };
  };
  auto onGame = [&shots](const char* button) {
    return [&shots, button] { return shots.tap(button, shots.game()); };
  };
  auto over = [&shots] {
    if (!shots.game()) return false;
    shots.game()->scoreChange(35);
    shots.game()->gameoverCallback();
    shots.run(0.5f);
    return shots.screen<BSKGameReviveLayer>() != nullptr;
  };
  auto summary = [&shots, over] {
    if (!over() || !shots.tap("Button_Back", shots.screen<BSKGameReviveLayer>())) return false;
    shots.run(0.7f);  // the summary's entrance
    return shots.screen<BSKGameOverLayer>() != nullptr;
  };
  const std::vector<Screen> screens = {
      {"cover", true, 0.1f, [] { return true; }},
      {"about", true, 0.1f, onCover("Button_About")},
      {"shop", true, 0.1f, onCover("Button_Shop")},
      {"tasks", true, 0.1f, onCover("Button_Achieve")},
      {"gift-pack", true, 0.1f, onCover("Button_Present")},
      {"game", false, 0.8f, [] { return true; }},
      {"help", false, 4.0f, onGame("Button_Help")},
      {"pause", false, 4.0f, onGame("Button_Pause")},
      {"revive-offer", false, 4.0f, over},
      {"summary", false, 4.0f, summary},
      {"share", false, 4.0f,
       [&shots, summary] {
         return summary() && shots.tap("Button_Share", shots.screen<BSKGameOverLayer>());
       }},
  };
  bool ok = true;
  Languages::chooseAtLaunch();
  for (const Languages::Language& language : Languages::all()) {
    const std::filesystem::path folder = std::filesystem::path(out) / "lang" / language.code;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Languages::choose(language.code);
    int index = 0;
    for (const Screen& screen : screens) {
      shots.launch(6, screen.withCover, screen.seconds);
      const bool opened = screen.open();
      if (!opened) std::fprintf(stderr, "game_shots: %s: the %s did not open\n", language.code, screen.name);
      shots.run(0.5f);
      char file[64];
      std::snprintf(file, sizeof file, "%02d-%s.png", index++, screen.name);
      ok &= opened && shots.save((folder / file).string());
    }
  }
  return ok;
}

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
    ok &= shootLanguages(*shots, out);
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
