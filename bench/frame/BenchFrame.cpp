// The frame that matters: seeded self-played games headless, each whole frame (ticks + drawing) against
// the 16.7 ms budget of 60 fps, the memory after the first and the last game, and the busiest recorded
// frames (the cover, a game with its spectators and notes, a popup over the game) replayed through our
// renderer and through plain pixman composites of the same quads, side by side, as a ratio per frame.
// Usage: bench_frame [games=10] [seed=1] [rounds=7]
#include <SDL.h>
#include <pixman.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FramePlay.h"
#include "PlainComposite.h"
#include "engine/render/Renderer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kTickLimitMs = 4.0;
constexpr int kFrameWidth = 480, kFrameHeight = 800;  // the headless game's frame

// Sorts its own copy, so the caller's frame order survives. With 100 values, p = 0.95 picks index
// 95, the 96th smallest; p = 1.0 would index one past the end and is clamped to the maximum. An
// empty list gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// Percentages are shares of kBudgetMs, so a mean of 8.33 ms prints as about 50%.
void printTimes(const char* name, const std::vector<double>& ms) {
  std::printf("  %-22s mean %6.2f ms (%5.1f%% of 16.7)  p95 %6.2f ms (%5.1f%%)  max %6.2f ms (%5.1f%%)\n", name,
              mean(ms), 100 * mean(ms) / kBudgetMs, percentile(ms, 0.95), 100 * percentile(ms, 0.95) / kBudgetMs,
              percentile(ms, 1.0), 100 * percentile(ms, 1.0) / kBudgetMs);
}

// Draws go out in recorded order, since later ones blend over earlier ones. The closing flush
// keeps work still queued in the renderer inside the timed call.
void replayOurs(engine::Renderer& renderer, const std::vector<engine::RecordedDraw>& draws) {
  renderer.clear(engine::Color4B(0, 0, 0, 255));
  for (const engine::RecordedDraw& draw : draws) {
    // The clip is pushed and popped around its own draw, so it cannot reach the next one.
    if (draw.clipped) renderer.pushClipRect(draw.clip);
    if (draw.indices.empty()) {
      renderer.drawQuad(draw.texture.get(), draw.blend, draw.vertices.data());
    } else {
      renderer.drawTriangles(draw.texture.get(), draw.blend, draw.vertices.data(), int(draw.vertices.size()),
                             draw.indices.data(), int(draw.indices.size()));
    }
    if (draw.clipped) renderer.popClipRect();
  }
  renderer.flush();
}

// Averages over reps calls, because a single frame is short against timer noise: 40 calls taking
// 80 ms give 2 ms. reps must not be 0.
double millisecondsPer(int reps, const std::function<void()>& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) frame();
  return 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Replays one recorded frame on both sides in alternating rounds; the best round of each counts.
void replay(const std::string& kind, const std::vector<engine::RecordedDraw>& draws, int rounds) {
  SDL_Surface* ourSurface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(ourSurface);
  std::vector<std::uint32_t> plainPixels(size_t(kFrameWidth) * kFrameHeight);
  // On a little-endian machine this format has the same R, G, B, A byte order as the SDL surface,
  // so both sides write the same pixel layout. The image only borrows plainPixels, which must
  // outlive it; the stride is in bytes, 480 * 4 = 1920.
  pixman_image_t* plain = pixman_image_create_bits(PIXMAN_a8b8g8r8, kFrameWidth, kFrameHeight, plainPixels.data(),
                                                   kFrameWidth * 4);
  {
    // The inner scope destroys this renderer before the SDL renderer and surface it was given are
    // freed below.
    engine::Renderer ours(sdl, ourSurface);
    // Recorded vertices are used as frame pixels, as compositePlainly uses them, so no scaling is
    // applied.
    ours.setDesignToPixel(engine::AffineTransform::IDENTITY);
    const pixman_color_t black{0, 0, 0, 0xffff};
    const pixman_rectangle16_t whole{0, 0, kFrameWidth, kFrameHeight};
    // Fills with opaque black first, to match the clear in replayOurs; both sides then pay for a
    // full-frame fill.
    auto plainFrame = [&] {
      pixman_image_fill_rectangles(PIXMAN_OP_SRC, plain, &black, 1, &whole);
      compositePlainly(plain, draws);
    };
    auto ourFrame = [&] { replayOurs(ours, draws); };
    // One untimed frame on each side keeps first-use costs out of the first round.
    ourFrame();
    plainFrame();
    int quads = 0;
    // A draw without indices is one quad; otherwise six indices count as one, so 18 make 3. Plain
    // triangle lists make the total approximate.
    for (const engine::RecordedDraw& draw : draws) quads += draw.indices.empty() ? 1 : int(draw.indices.size() / 6);
    std::vector<double> oursMs, plainMs;
    // Taking turns spreads machine drift over both sides. At least one round is needed, as the
    // minimum below is read without an empty check; main clamps the count to 1 or more.
    for (int round = 0; round < rounds; ++round) {
      plainMs.push_back(millisecondsPer(40, plainFrame));
      oursMs.push_back(millisecondsPer(40, ourFrame));
    }
    const double o = *std::min_element(oursMs.begin(), oursMs.end());
    const double p = *std::min_element(plainMs.begin(), plainMs.end());
    std::printf("  %-6s %3zu draws (~%3d quads)  ours %6.3f ms  plain pixman %6.3f ms  ratio ours/pixman = %.2f\n",
                kind.c_str(), draws.size(), quads, o, p, o / p);
  }
  pixman_image_unref(plain);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(ourSurface);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0, which the clamp turns into one game.
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 1u;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  char dataDir[] = "/tmp/bench_frame.XXXXXX";
  // mkdtemp replaces the X's in place, so dataDir must be a writable array; each run gets a new,
  // empty directory.
  if (!mkdtemp(dataDir)) {
    std::perror("bench_frame: data directory");
    return 1;
  }
  PlayReport report = playSeededGames(games, seed, THREEBOARDS_RES_ROOT, dataDir);

  // Headless, a frame is one tick; the self-player's aiming (a person's thinking) is counted apart.
  std::vector<double> whole, game, ticks, draw, player;
  int over = 0, overWithPlayer = 0, slowTicks = 0, slowWithPlayer = 0;
  for (const FrameTiming& f : report.frames) {
    // The clamp keeps a player time measured slightly above the tick time from giving a negative
    // update.
    const double gameTicks = std::max(0.0, f.ticks - f.player);
    whole.push_back(1000 * (f.ticks + f.draw));
    game.push_back(1000 * (gameTicks + f.draw));
    ticks.push_back(1000 * gameTicks);
    draw.push_back(1000 * f.draw);
    player.push_back(1000 * f.player);
    // With ticks of 15 ms, 5 of them the player's, and 4 ms of drawing, the game's frame is 14 ms
    // and within budget, while the frame with the player is 19 ms and counts as over.
    over += 1000 * (gameTicks + f.draw) > kBudgetMs ? 1 : 0;
    overWithPlayer += 1000 * (f.ticks + f.draw) > kBudgetMs ? 1 : 0;
    slowTicks += 1000 * gameTicks > kTickLimitMs ? 1 : 0;
    slowWithPlayer += 1000 * f.slowestTick > kTickLimitMs ? 1 : 0;
  }
  std::printf("headless self-play: %d of %d games (seed %u), %zu frames timed\n", report.gamesFinished, games, seed,
              report.frames.size());
  printTimes("whole game frame", game);
  printTimes("  update", ticks);
  printTimes("  drawing", draw);
  printTimes("self-player's aiming", player);
  printTimes("frame with the player", whole);
  std::printf("  frames over 16.7 ms: %d (%d with the player); updates over 4 ms: %d (%d with the player)\n", over,
              overWithPlayer, slowTicks, slowWithPlayer);
  std::vector<FrameTiming> slow;
  for (const FrameTiming& f : report.frames)
    if (1000 * std::max(0.0, f.ticks - f.player) > kTickLimitMs) slow.push_back(f);
  // Longest update first, so the eight printed below are the worst. The unclamped difference is
  // enough here, since each entry already exceeded the limit.
  std::sort(slow.begin(), slow.end(), [](const FrameTiming& a, const FrameTiming& b) {
    return a.ticks - a.player > b.ticks - b.player;
  });
  for (size_t i = 0; i < slow.size() && i < 8; ++i)
    std::printf("    update of %.2f ms at frame %lu (%s)\n", 1000 * (slow[i].ticks - slow[i].player), slow[i].frame,
                slow[i].kind);
  // The ratio prints as 0 when no reading was taken after a first game, which avoids dividing by
  // zero.
  std::printf("memory: RSS after game 1 %.1f MB, after game %d %.1f MB: ratio = %.3f; peak %.1f MB\n",
              double(report.rssAfterFirstGameKb) / 1024, games, double(report.rssAfterLastGameKb) / 1024,
              report.rssAfterFirstGameKb ? double(report.rssAfterLastGameKb) / double(report.rssAfterFirstGameKb) : 0.0,
              double(report.peakRssKb) / 1024);

  std::printf("  RSS on each game-over screen (MB):");
  for (long kb : report.rssAtGameOverKb) std::printf(" %.1f", double(kb) / 1024);
  std::printf("\n");

  // The last argument, 0, leaves a video driver already set in the environment in force.
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::printf("busiest recorded frames replayed (%dx%d), best of %d rounds:\n", kFrameWidth, kFrameHeight, rounds);
  // A kind that was never recorded is skipped.
  for (const char* kind : {"game", "cover", "popup"}) {
    auto found = report.busiest.find(kind);
    if (found != report.busiest.end() && !found->second.empty()) replay(kind, found->second, rounds);
  }
  // The recorded draws hold texture references; dropping them here releases those before SDL shuts
  // down, not when report is destroyed afterwards.
  report.busiest.clear();
  SDL_Quit();
  return 0;
}
