// Resident memory of 24 pictures of 512 x 512 read from PNG files and drawn once, through the engine and
// through plain SDL, on a fresh renderer each.
#include "PictureMemory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcStatus.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace picturememory {

namespace {

constexpr int kPictures = 24;
constexpr int kSide = 512;

// Pictures of varied pixels (so they compress as photos do not, but decode to the same size).
std::vector<std::string> writePictures(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    // Channel values wrap at 256, and i shifts red and green so that each file differs: pixel 0 of
    // picture 3 gets red 3 and green 27. The leftmost 16 columns are fully transparent, so the
    // pictures carry real alpha.
    for (int p = 0; p < kSide * kSide; ++p) {
      px[4 * p] = std::uint8_t(p * 7 + i), px[4 * p + 1] = std::uint8_t(p / kSide + i * 9);
      px[4 * p + 2] = std::uint8_t(p % 251), px[4 * p + 3] = std::uint8_t(p % kSide < 16 ? 0 : 255);
    }
    // Bare names serve both sides: the engine finds them under its resource root, the plain side
    // joins them to the directory itself.
    names.push_back("picture" + std::to_string(i) + ".png");
    IMG_SavePNG(s, (dir / names.back()).c_str());
    SDL_FreeSurface(s);
  }
  return names;
}

// Owns one renderer and what it draws on: a surface for "software", a hidden window otherwise. A
// failed creation leaves sdl null, which the caller has to test.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  explicit Target(const std::string& backend) {
    if (backend == "software") {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_RGBA32);
      sdl = SDL_CreateSoftwareRenderer(surface);
    } else {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, backend.c_str());
      window = SDL_CreateWindow("bench_render", 0, 0, 750, 1334, SDL_WINDOW_HIDDEN);
      sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
  }
  // The renderer goes first because it draws into the window or surface freed after it.
  ~Target() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Resident kilobytes once the freed heap is back with the system.
long residentKb() {
  // Without the trim, buffers freed after decoding could stay in the process and be counted as
  // picture memory.
  malloc_trim(0);
  return benchkit::statusKb("VmRSS");
}

// The first reading comes after the renderer is built, so its own set-up stays out of the growth.
long engineSideKb(const Target& target, const std::vector<std::string>& names) {
  engine::Renderer renderer(target.sdl, target.surface);
  const long before = residentKb();
  // These references keep the sprites alive when the autorelease pool is cleared before the second
  // reading.
  std::vector<engine::RefPtr<engine::Sprite>> sprites;
  for (const std::string& name : names) {
    sprites.emplace_back(engine::Sprite::create(name));
    renderer.clear(engine::Color4B(0, 0, 0, 255));
    sprites.back()->setPosition(375, 667);
    sprites.back()->visit(&renderer, engine::AffineTransform::IDENTITY);
    renderer.flush();
  }
  engine::AutoreleasePool::getInstance().clear();
  const long grown = residentKb() - before;
  sprites.clear();
  // Dropped while the SDL renderer still exists, and only after the reading, so that the cache's
  // pictures are counted.
  engine::TextureCache::destroyInstance();
  return grown;
}

long plainSideKb(const Target& target, const std::filesystem::path& dir,
                 const std::vector<std::string>& names) {
  const long before = residentKb();
  std::vector<SDL_Texture*> textures;
  for (const std::string& name : names) {
    SDL_Surface* decoded = IMG_Load((dir / name).c_str());
    textures.push_back(SDL_CreateTextureFromSurface(target.sdl, decoded));
    SDL_FreeSurface(decoded);
    SDL_RenderClear(target.sdl);
    // Centred on the 750 x 1334 target, as the engine's sprite is: (750 - 512) / 2 = 119 and (1334
    // - 512) / 2 = 411.
    SDL_Rect to{119, 411, kSide, kSide};
    SDL_RenderCopy(target.sdl, textures.back(), nullptr, &to);
    // SDL may batch draw commands, so this carries out the copy before the next picture is loaded.
    SDL_RenderFlush(target.sdl);
  }
  const long grown = residentKb() - before;
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  return grown;
}

}  // namespace

void report(const char* backend) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "threeboards-bench-pictures";
  const std::vector<std::string> names = writePictures(dir);
  // Has to precede the engine's run, which creates sprites by bare file name.
  engine::FileUtils::getInstance()->setResourceRoot(dir.string() + "/");
  long ours = 0, plain = 0;
  {
    Target target(backend);
    if (!target.sdl) {
      std::printf("%s renderer unavailable (%s); picture memory skipped\n", backend, SDL_GetError());
      return;
    }
    ours = engineSideKb(target, names);
  }
  {
    Target target(backend);
    plain = plainSideKb(target, dir, names);
  }
  // Four bytes a pixel: 24 x 512 x 512 x 4 bytes is 24 MB, the yardstick for both growths.
  const double megabytes = double(kPictures) * kSide * kSide * 4 / (1024.0 * 1024.0);
  // Growth is a difference of two readings and can come out zero or negative; the ratio is then
  // printed as 0 instead of dividing by it.
  std::printf(
      "picture memory, %s renderer: %d pictures (%.0f MB of pixels) drawn once: engine %.1f MB, plain SDL "
      "%.1f MB, ratio engine/plain = %.2f\n",
      backend, kPictures, megabytes, double(ours) / 1024.0, double(plain) / 1024.0,
      plain > 0 ? double(ours) / double(plain) : 0.0);
  std::filesystem::remove_all(dir);
}

}  // namespace picturememory
