// Replays of every game: what the game tells the recorder and the player, and how a recorded game
// is played back (the summary's watch button, the desktop's --replay). Engine thread only.
#pragma once

#include <string>

class BSKGameScene;

namespace Replays {

// --- the game's hooks (cheap: a little bookkeeping per input and event) ---
// First thing when a game scene is built: seeds the random engine for it and starts recording its
// game (or, when it is the scene a replay builds, seeds it as recorded).
void sceneStarting(bool withCover);
// The scene just built is built again without its cover, before any game on it: seeded as it
// was, and recorded as a game without a cover.
void sceneStartingAgain();
// Its game layer was made, and a game layer is going (its destructor).
void sceneBuilt(BSKGameScene& layer);
void sceneGone(BSKGameScene& layer);
// The summary of `game` is set up: the recording is written to replays/ in the writable
// directory ("last.replay", and "best.replay" when it beats the best kept), or the playback ends.
void summaryShown(BSKGameScene* game);
// Every analytics event; false when it must not be sent (a replay is playing).
bool admitEvent(const char* name, const std::string& payload);
// The day test for a new game layer (a replay gets its recorded scenery).
bool sceneIsDay();

// --- playback ---
// True when the summary of `game` may offer to watch it again.
bool canWatch(const BSKGameScene* game);
// Plays the game just finished in a new scene at normal speed, back to its summary; the save,
// the gold and the events stay untouched.
void watchLast();
// Plays the replay file's bytes (`name` for the log) from the next tick on, for the rest of the
// run (--replay). False, with a log line saying why, when the file is damaged or recorded by
// another version or content: nothing is played then.
bool playFile(const std::string& bytes, const std::string& name);
// True while a recorded game plays.
bool isPlaying();
// True when a playback ran to a summary other than the recorded one, or stopped short of it.
bool playbackDiverged();
// What the last finished playback showed: its summary's score and gold, the events the game
// would have sent (one "name payload\n" each) and the save file's bytes it would have written last.
struct PlaybackResult {
  bool reachedSummary = false;
  bool matched = false;
  int score = 0;
  int goldGained = 0;
  std::string events;
  std::string save;
};
const PlaybackResult& lastPlayback();
// Ends a playback at once (the game is shutting down): the player's save values come back.
void stop();
// The run is over: a replay run's hold on events ends and the last game is forgotten.
void runEnded();

// The fingerprint of the content the rules read (data tables, layouts) and of the game's version:
// a replay plays only where it matches.
std::string contentHash();

}  // namespace Replays
