// A recorded game as data, and its file form: what its scene started from (random seed, the save
// values it read, the day), each input that reached it stamped with its tick, and how it ended.
// Only input and outcome: never the save file itself, nothing private, no server settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/InputGate.h"

// The game's state as a finger went down: a playback that differs here has gone astray.
struct ReplayCheck {
  std::int32_t score = 0;
  std::int32_t goldGained = 0;
  std::int32_t secondsLeft = 0;
  float pieceX = 0, pieceY = 0;  // the piece in hand's body, metres (0, 0 with none)
  bool operator==(const ReplayCheck& other) const {
    return score == other.score && goldGained == other.goldGained && secondsLeft == other.secondsLeft &&
           pieceX == other.pieceX && pieceY == other.pieceY;
  }
};

struct ReplayInput {
  std::uint32_t tick = 0;  // ticks since the game's scene was built
  bool inTick = false;     // arrived inside a tick (self-play) rather than between ticks (the platform)
  engine::InputRecord input;
  ReplayCheck check;  // touches going down only
};

// How the recorded game ended, checked when it plays back.
struct ReplayOutcome {
  std::int32_t score = 0;
  std::int32_t goldGained = 0;
  std::int32_t itemsUsed[3] = {0, 0, 0};
  std::uint32_t ticks = 0;       // ticks from the scene's build to the summary
  std::uint32_t eventCount = 0;  // events sent from the scene's first tick to the summary
  std::string eventsDigest;      // MD5 (hex) of those events, one "name payload\n" each
};

struct Replay {
  static constexpr std::uint8_t kFormatVersion = 1;

  std::string programVersion;             // the game's version that recorded it
  std::string contentHash;                // fingerprint of the content the rules read (see Replays)
  std::uint32_t seed = 0;                 // the game's random engine is seeded with it as the scene is built
  bool isDay = true;                      // day or night scenery
  bool withCover = false;                 // the scene opened on the cover (else its game started at once)
  bool builtInTick = false;               // the scene was built inside a tick (self-play), not between ticks
  std::map<int, std::string> saveValues;  // the save values the game read, as they were at the build
  std::vector<ReplayInput> inputs;        // in order of arrival
  ReplayOutcome outcome;
};

// The file's bytes: a versioned binary form with a checksum (docs/formats.md).
std::string encodeReplay(const Replay& replay);
// Reads the bytes into `replay`; false with `error` set to a one-line reason (bad magic, other
// format version, truncated, checksum mismatch, a value out of range) when they do not decode.
bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error);
