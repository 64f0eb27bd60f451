// A seeded self-played run of the game, headless as the desktop program runs it, watched frame by frame:
// every frame's ticks and drawing timed, the memory in use after the first and the last game, and the
// busiest frame of each kind recorded draw by draw for replay.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct FrameTiming {
  double slowestTick;  // seconds
  double ticks;
  double draw;
  double player;  // the self-player's own thinking inside the ticks
  unsigned long frame;
  const char* kind;  // what was on screen: "cover", "game" or "popup"
};

struct PlayReport {
  std::vector<FrameTiming> frames;
  std::map<std::string, std::vector<engine::RecordedDraw>> busiest;  // by kind: "cover", "game", "popup"
  std::vector<long> rssAtGameOverKb;                                 // on each game-over screen, in order
  long rssAfterFirstGameKb = 0;
  long rssAfterLastGameKb = 0;
  long peakRssKb = 0;
  double cpuSeconds = 0;  // user and system time of the whole run
  int gamesFinished = 0;
};

// Plays `games` games from the cover with `seed`, in `dataDir` (a fresh save), reading content from `resDir`,
// on a headless frame of `frame` pixels.
PlayReport playSeededGames(int games, unsigned seed, const std::string& resDir, const std::string& dataDir,
                           engine::Size frame = engine::Size(480, 800));
