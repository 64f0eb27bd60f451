// Frames of 2,000 sprites from one sheet, mixed as a game frame is (most upright and still, some turning),
// drawn through our engine and through plain SDL (SDL_RenderCopy or SDL_RenderCopyEx per sprite, and one
// SDL_RenderGeometry call), timed side by side. Prints milliseconds per frame and the ratio engine / plain
// SDL, on the software renderer (composited on the CPU, as headless runs draw) and, where it exists, the
// OpenGL one (a hidden window; headless machines use the off-screen driver). The former scene, every sprite
// turning, stays as one line per renderer. Then the memory pictures hold on each renderer (PictureMemory).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PictureMemory.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kFramesInSheet = 4;

struct Placement {
  float x, y, rotation, scale;
  int frame;
  bool turning;
};

// The same positions, turns and sizes for every side, moved the same way each frame. One sprite in
// `turningEvery` turns; the others stay upright at whole pixels, as pictures of a screen do.
std::vector<Placement> makeScene(int width, int height, int turningEvery) {
  std::vector<Placement> scene;
  std::srand(7);
  for (int i = 0; i < kSprites; ++i) {
    const bool turning = i % turningEvery == 0;
    scene.push_back(Placement{
        float(std::rand() % width), float(std::rand() % height), turning ? float(std::rand() % 360) : 0.0f,
        turning ? 0.5f + float(std::rand() % 100) / 100.0f : 1.0f, i % kFramesInSheet, turning});
  }
  return scene;
}

void advance(std::vector<Placement>& scene) {
  for (Placement& p : scene)
    if (p.turning) p.rotation = std::fmod(p.rotation + 1.5f, 360.0f);
}

// A 128 x 32 sheet of four 32 x 32 frames with soft edges.
std::vector<std::uint8_t> sheetPixels() {
  std::vector<std::uint8_t> px(128 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 128; ++x) {
      int f = x / 32, lx = x % 32;
      float d = std::hypot(float(lx) - 15.5f, float(y) - 15.5f);
      std::uint8_t* p = &px[size_t(y * 128 + x) * 4];
      p[0] = std::uint8_t(64 * f + 60), p[1] = std::uint8_t(200 - 40 * f), p[2] = 128;
      p[3] = std::uint8_t(d < 14 ? 255 : d < 16 ? 128 : 0);
    }
  }
  return px;
}

struct Target {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
};

// Waits until the frame is really drawn: reading a pixel back makes a GPU driver finish.
void finish(SDL_Renderer* sdl) {
  std::uint32_t pixel;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class EngineSide {
 public:
  EngineSide(SDL_Renderer* sdl, SDL_Surface* frame, int height, const std::vector<Placement>& scene)
      : renderer_(sdl, frame), height_(height) {
    AffineTransform flip;
    flip.d = -1;
    flip.ty = float(height);
    renderer_.setDesignToPixel(flip);
    std::vector<std::uint8_t> px = sheetPixels();
    Texture2D* sheet = Texture2D::createWithPixels(px.data(), 128, 32);
    scene_ = Scene::create();
    scene_->retain();
    for (const Placement& p : scene) {
      SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, Rect(float(p.frame * 32), 0, 32, 32));
      Sprite* sprite = Sprite::createWithSpriteFrame(frame);
      scene_->addChild(sprite);
      sprites_.push_back(sprite);
    }
    AutoreleasePool::getInstance().clear();
  }
  ~EngineSide() { scene_->release(); }

  void frame(const std::vector<Placement>& scene) {
    for (size_t i = 0; i < sprites_.size(); ++i) {
      const Placement& p = scene[i];
      sprites_[i]->setPosition(p.x, float(height_) - p.y);
      sprites_[i]->setRotation(p.rotation);
      sprites_[i]->setScale(p.scale);
    }
    renderer_.clear(Color4B(0, 0, 0, 255));
    scene_->visit(&renderer_, AffineTransform::IDENTITY);
    renderer_.flush();
    finish(renderer_.getSDLRenderer());
  }
  int drawCalls() {
    renderer_.resetStats();
    scene_->visit(&renderer_, AffineTransform::IDENTITY);
    renderer_.flush();
    return renderer_.getDrawCalls();
  }

 private:
  Renderer renderer_;
  int height_;
  Scene* scene_ = nullptr;
  std::vector<Sprite*> sprites_;
};

class PlainSide {
 public:
  explicit PlainSide(SDL_Renderer* sdl) : sdl_(sdl) {
    std::vector<std::uint8_t> px = sheetPixels();
    texture_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 128, 32);
    SDL_UpdateTexture(texture_, nullptr, px.data(), 128 * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);  // the same filtering as the engine's textures
  }
  ~PlainSide() { SDL_DestroyTexture(texture_); }

  void geometryFrame(const std::vector<Placement>& scene) {
    vertices_.clear();
    indices_.clear();
    for (const Placement& p : scene) {
      float r = p.rotation * kPi / 180.0f, c = std::cos(r), s = std::sin(r), h = 16 * p.scale;
      float u0 = float(p.frame) / 4.0f, u1 = u0 + 0.25f;
      const float corners[4][4] = {{-h, h, u0, 1}, {h, h, u1, 1}, {h, -h, u1, 0}, {-h, -h, u0, 0}};
      int base = int(vertices_.size());
      for (const auto& k : corners) {
        // Clockwise turn on screen, pixels y down.
        vertices_.push_back(SDL_Vertex{
            {p.x + k[0] * c - k[1] * s, p.y + k[0] * s + k[1] * c}, {255, 255, 255, 255}, {k[2], k[3]}});
      }
      indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);  // the reference copies may have switched it
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderGeometry(sdl_, texture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    finish(sdl_);
  }

  // SDL's blitter used well: upright sprites as plain copies, turning ones turned.
  void copyFrame(const std::vector<Placement>& scene, bool nearest = false) {
    SDL_SetTextureScaleMode(texture_, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const Placement& p : scene) {
      float size = 32 * p.scale;
      SDL_Rect src{p.frame * 32, 0, 32, 32};
      SDL_FRect dst{p.x - size / 2, p.y - size / 2, size, size};
      if (p.turning) {
        SDL_RenderCopyExF(sdl_, texture_, &src, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
      } else {
        SDL_RenderCopyF(sdl_, texture_, &src, &dst);
      }
    }
    finish(sdl_);
  }

 private:
  SDL_Renderer* sdl_;
  SDL_Texture* texture_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// The least disturbed round: on a shared machine other work only ever adds time.
double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Milliseconds per frame of each side (best round), in rounds that alternate the sides to share the noise.
// `backend` "software" draws into a surface; any other name is an SDL render driver on a hidden window.
// `turningEvery` 1 is the former all-turning scene, printed as one line.
void run(const char* backend, const char* title, int width, int height, float spriteScale, int turningEvery,
         int framesPerRound, int rounds) {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  if (std::string(backend) == "software") {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
  } else {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, backend);
    window = SDL_CreateWindow("bench_render", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  }
  if (!sdl) {
    std::printf("%s renderer unavailable (%s); skipped\n", backend, SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(sdl, &info);
  std::vector<Placement> scene = makeScene(width, height, turningEvery);
  for (Placement& p : scene) p.scale *= spriteScale;
  {
    EngineSide ours(sdl, surface, height, scene);
    PlainSide plain(sdl);
    std::vector<double> oursMs, geometryMs, copyMs, nearestMs;
    for (int round = 0; round < rounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      for (int f = 0; f < framesPerRound; ++f) advance(scene), plain.geometryFrame(scene);
      geometryMs.push_back(1000 * secondsSince(start) / framesPerRound);
      start = std::chrono::steady_clock::now();
      for (int f = 0; f < framesPerRound; ++f) advance(scene), ours.frame(scene);
      oursMs.push_back(1000 * secondsSince(start) / framesPerRound);
      if (turningEvery == 1) continue;
      start = std::chrono::steady_clock::now();
      for (int f = 0; f < framesPerRound; ++f) advance(scene), plain.copyFrame(scene);
      copyMs.push_back(1000 * secondsSince(start) / framesPerRound);
      start = std::chrono::steady_clock::now();
      for (int f = 0; f < framesPerRound; ++f) advance(scene), plain.copyFrame(scene, true);
      nearestMs.push_back(1000 * secondsSince(start) / framesPerRound);
    }
    double o = best(oursMs), g = best(geometryMs);
    if (turningEvery == 1) {
      std::printf(
          "%s, %s renderer, every sprite turning: engine %.3f ms/frame, SDL_RenderGeometry %.3f ms/frame, "
          "ratio engine/plain = %.3f\n",
          title, info.name, o, g, o / g);
    } else {
      double c = best(copyMs), n = best(nearestMs);
      std::printf("%s, %s renderer (%d sprites, one in %d turning, %dx%d, %d draw calls per frame)\n", title,
                  info.name, kSprites, turningEvery, width, height, ours.drawCalls());
      std::printf("  engine             %8.3f ms/frame\n", o);
      std::printf("  SDL copies         %8.3f ms/frame   ratio engine/plain = %.3f\n", c, o / c);
      std::printf("  SDL_RenderGeometry %8.3f ms/frame   ratio engine/plain = %.3f\n", g, o / g);
      std::printf("  (for reference: SDL copies with nearest filtering, a coarser picture: %.3f ms/frame)\n",
                  n);
    }
  }
  SDL_DestroyRenderer(sdl);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
}

}  // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_render: %s\n", SDL_GetError());
    return 1;
  }
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  // The game's screen with game-sized sprites, then tiny sprites so that per-sprite work shows.
  for (const char* backend : {"software", "opengl"}) {
    run(backend, "game-sized sprites", 750, 1334, 1.0f, 7, 20, rounds);
    run(backend, "tiny sprites", 750, 1334, 0.125f, 7, 40, rounds);
    run(backend, "game-sized sprites", 750, 1334, 1.0f, 1, 10, rounds);
  }
  for (const char* backend : {"software", "opengl"}) picturememory::report(backend);
  AutoreleasePool::getInstance().clear();
  SDL_Quit();
  return 0;
}
