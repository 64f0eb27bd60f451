// The frame that matters: seeded self-played games headless, each whole frame (ticks + drawing) against
// the 16.7 ms budget of 60 fps, the memory after the first and the last game, and the busiest recorded
// frames (the cover, a game with its spectators and notes, a popup over the game) replayed through our
// renderer and through the pre-baked ideal of the same draws, side by side, as a ratio per frame.
// The same replay is then done for a run at 1080 x 1920, which draws the 2x set. The reference is the
// limit: every draw pre-baked to a 1:1 picture of its box and composited plainly (IdealComposite.h).
// Usage: bench_frame [games=10] [seed=1] [rounds=7] [games at 1080x1920=1]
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
#include "IdealComposite.h"
#include "PlainComposite.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Renderer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kTickLimitMs = 4.0;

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

void printTimes(const char* name, const std::vector<double>& ms) {
  std::printf("  %-22s mean %6.2f ms (%5.1f%% of 16.7)  p95 %6.2f ms (%5.1f%%)  max %6.2f ms (%5.1f%%)\n",
              name, mean(ms), 100 * mean(ms) / kBudgetMs, percentile(ms, 0.95),
              100 * percentile(ms, 0.95) / kBudgetMs, percentile(ms, 1.0),
              100 * percentile(ms, 1.0) / kBudgetMs);
}

// Averages over reps calls, because a single frame is short against timer noise: 40 calls taking
// 80 ms give 2 ms. reps must not be 0.
double millisecondsPer(int reps, const std::function<void()>& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) frame();
  return 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Pixels of ours and of the ideal frame that differ by more than two levels in some channel, in percent.
double differingPercent(SDL_Renderer* ours, const std::vector<std::uint32_t>& ideal, int width, int height) {
  std::vector<std::uint32_t> read(ideal.size());
  if (SDL_RenderReadPixels(ours, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), width * 4) != 0) return 100;
  size_t differing = 0;
  for (size_t i = 0; i < read.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = int(read[i] >> shift & 0xff), b = int(ideal[i] >> shift & 0xff);
      if (std::abs(a - b) > 2) {
        ++differing;
        break;
      }
    }
  }
  return 100.0 * double(differing) / double(read.size());
}

// Replays one recorded frame through ours (the headless view's own renderer and frame), through the
// pre-baked ideal and through the plain pixman composites, in alternating rounds; the best round counts.
void replay(const std::string& kind, const std::vector<engine::RecordedDraw>& draws, int width, int height,
            int rounds) {
  engine::RefPtr<engine::DesktopView> view(
      engine::DesktopView::createHeadless(engine::Size(float(width), float(height))));
  if (!view) return;
  engine::Renderer& ours = *view->getRenderer();
  ours.setDesignToPixel(engine::AffineTransform::IDENTITY);
  const IdealFrame ideal(draws, width, height);
  std::vector<std::uint32_t> idealPixels(size_t(width) * size_t(height)), plainPixels(idealPixels.size());
  pixman_image_t* idealFrame =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, idealPixels.data(), width * 4);
  pixman_image_t* plain =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, plainPixels.data(), width * 4);
  const pixman_color_t black{0, 0, 0, 0xffff};
  const pixman_rectangle16_t whole{0, 0, std::uint16_t(width), std::uint16_t(height)};
  auto idealRun = [&] {
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, idealFrame, &black, 1, &whole);
    ideal.composite(idealFrame);
  };
  auto plainRun = [&] {
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, plain, &black, 1, &whole);
    compositePlainly(plain, draws);
  };
  auto ourRun = [&] { replayThrough(ours, draws, engine::Color4B(0, 0, 0, 255)); };
  ourRun();
  idealRun();
  plainRun();
  const double differing = differingPercent(ours.getSDLRenderer(), idealPixels, width, height);
  int quads = 0;
  for (const engine::RecordedDraw& draw : draws)
    quads += draw.indices.empty() ? 1 : int(draw.indices.size() / 6);
  std::vector<double> oursMs, idealMs, plainMs;
  const int reps = width * height > 1000000 ? 10 : 40;
  for (int round = 0; round < rounds; ++round) {
    idealMs.push_back(millisecondsPer(reps, idealRun));
    oursMs.push_back(millisecondsPer(reps, ourRun));
    plainMs.push_back(millisecondsPer(reps, plainRun));
  }
  const double o = *std::min_element(oursMs.begin(), oursMs.end());
  const double i = *std::min_element(idealMs.begin(), idealMs.end());
  const double p = *std::min_element(plainMs.begin(), plainMs.end());
  std::printf(
      "  %-6s %3zu draws (~%3d quads)  ours %6.3f ms  ideal %6.3f ms  ratio ours/ideal = %.2f"
      "  (%.3f%% of pixels differ)\n",
      kind.c_str(), draws.size(), quads, o, i, o / i, differing);
  std::printf("  %-6s plain pixman, rescaled every frame, tint ignored %6.3f ms  ratio ours/plain = %.2f\n",
              "", p, o / p);
  pixman_image_unref(idealFrame);
  pixman_image_unref(plain);
}

// The busiest frames of one run replayed on every side.
void replayBusiest(PlayReport& report, int width, int height, int rounds) {
  const int scale = engine::FileUtils::getInstance()->getContentScale();
  std::printf("busiest recorded frames replayed (%dx%d, %dx set), best of %d rounds:\n", width, height, scale,
              rounds);
  for (const char* kind : {"game", "cover", "popup"}) {
    auto found = report.busiest.find(kind);
    if (found != report.busiest.end() && !found->second.empty())
      replay(kind, found->second, width, height, rounds);
  }
  report.busiest.clear();
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 1u;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  const int bigGames = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
  char dataDir[] = "/tmp/bench_frame.XXXXXX";
  if (!mkdtemp(dataDir)) {
    std::perror("bench_frame: data directory");
    return 1;
  }
  PlayReport report = playSeededGames(games, seed, THREEBOARDS_RES_ROOT, dataDir);

  // Headless, a frame is one tick; the self-player's aiming (a person's thinking) is counted apart.
  std::vector<double> whole, game, ticks, draw, player;
  int over = 0, overWithPlayer = 0, slowTicks = 0, slowWithPlayer = 0;
  for (const FrameTiming& f : report.frames) {
    const double gameTicks = std::max(0.0, f.ticks - f.player);
    whole.push_back(1000 * (f.ticks + f.draw));
    game.push_back(1000 * (gameTicks + f.draw));
    ticks.push_back(1000 * gameTicks);
    draw.push_back(1000 * f.draw);
    player.push_back(1000 * f.player);
    over += 1000 * (gameTicks + f.draw) > kBudgetMs ? 1 : 0;
    overWithPlayer += 1000 * (f.ticks + f.draw) > kBudgetMs ? 1 : 0;
    slowTicks += 1000 * gameTicks > kTickLimitMs ? 1 : 0;
    slowWithPlayer += 1000 * f.slowestTick > kTickLimitMs ? 1 : 0;
  }
  std::printf("headless self-play: %d of %d games (seed %u), %zu frames timed\n", report.gamesFinished, games,
              seed, report.frames.size());
  printTimes("whole game frame", game);
  printTimes("  update", ticks);
  printTimes("  drawing", draw);
  printTimes("self-player's aiming", player);
  printTimes("frame with the player", whole);
  std::printf("  frames over 16.7 ms: %d (%d with the player); updates over 4 ms: %d (%d with the player)\n",
              over, overWithPlayer, slowTicks, slowWithPlayer);
  std::vector<FrameTiming> slow;
  for (const FrameTiming& f : report.frames)
    if (1000 * std::max(0.0, f.ticks - f.player) > kTickLimitMs) slow.push_back(f);
  std::sort(slow.begin(), slow.end(), [](const FrameTiming& a, const FrameTiming& b) {
    return a.ticks - a.player > b.ticks - b.player;
  });
  for (size_t i = 0; i < slow.size() && i < 8; ++i)
    std::printf("    update of %.2f ms at frame %lu (%s)\n", 1000 * (slow[i].ticks - slow[i].player),
                slow[i].frame, slow[i].kind);
  std::printf("memory: RSS after game 1 %.1f MB, after game %d %.1f MB: ratio = %.3f; peak %.1f MB\n",
              double(report.rssAfterFirstGameKb) / 1024, games, double(report.rssAfterLastGameKb) / 1024,
              report.rssAfterFirstGameKb
                  ? double(report.rssAfterLastGameKb) / double(report.rssAfterFirstGameKb)
                  : 0.0,
              double(report.peakRssKb) / 1024);

  std::printf("  RSS on each game-over screen (MB):");
  for (long kb : report.rssAtGameOverKb) std::printf(" %.1f", double(kb) / 1024);
  std::printf("\n");

  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  replayBusiest(report, 480, 800, rounds);
  SDL_Quit();

  // A big screen draws the 2x set: its own run, fewer games (the busiest frames come in the first).
  char bigDataDir[] = "/tmp/bench_frame.XXXXXX";
  if (!mkdtemp(bigDataDir)) {
    std::perror("bench_frame: data directory");
    return 1;
  }
  PlayReport big =
      playSeededGames(bigGames, seed, THREEBOARDS_RES_ROOT, bigDataDir, engine::Size(1080, 1920));
  std::printf("headless self-play at 1080x1920: %d of %d games, %zu frames timed, peak RSS %.1f MB\n",
              big.gamesFinished, bigGames, big.frames.size(), double(big.peakRssKb) / 1024);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  replayBusiest(big, 1080, 1920, rounds);
  SDL_Quit();
  return 0;
}
