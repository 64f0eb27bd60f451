// The self-playing mode: plays through the same touches and keys a person uses. It presses the
// cover's start, aims and throws each piece with a drag, answers the revive offer, plays again
// from the game-over screen until its games are done, then leaves with the back key there.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "AutoAim.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}  // namespace engine

class BSKGameScene;

struct AutoPlayOptions {
  int games = 1;                 // games to finish before leaving: home, then back and yes on the cover
  unsigned seed = 1;             // seeds the player's choices and the game's random engine
  float aimErrorPoints = 20.0f;  // aiming error (standard deviation per axis, design points)
};

class AutoPlayer {
 public:
  // What the player has done so far (for the log and for tests).
  struct Record {
    int throws = 0;
    int gamesFinished = 0;
    int reviveOffers = 0;
    int revivesPaid = 0;
    std::vector<int> finalScores;     // score shown on each game-over screen
    std::vector<engine::Vec2> lifts;  // every lift point used, in order
    bool left = false;                // left from the cover: back on its exit question (or unasked)
  };

  // Reseeds the game's random engine, so a run replays exactly, and plays from the director's
  // next frame on. Create and destroy on the engine thread; it unhooks itself when destroyed.
  explicit AutoPlayer(const AutoPlayOptions& options);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  const Record& record() const { return record_; }
  // Wall time of its last per-frame update, in seconds: the player's own thinking (aiming), which
  // frame statistics of the game leave out.
  double lastUpdateSeconds() const { return lastUpdateSeconds_; }

 private:
  enum class Screen { None, ExitQuestion, Cover, Revive, GameOver, Reward, PieceInHand, GameBusy };
  enum class Step { Wait, Begin, Move, End, KeyDown, KeyUp };
  struct GestureStep {
    Step step;
    engine::Vec2 point;  // design points
  };

  void update();
  Screen look(engine::Node* running, BSKGameScene*& game) const;
  void act(Screen screen, engine::Node* running, BSKGameScene* game);
  void planThrow(BSKGameScene& game);
  void press(engine::Node* running, const char* button);
  // Presses and releases the back key, two frames apart.
  void pressBack();
  void runGestureStep();
  void touch(Step step, const engine::Vec2& point);
  // A random number of frames in [low, high] for a reaction or a pause.
  int frames(int low, int high);

  double lastUpdateSeconds_ = 0;
  AutoPlayOptions options_;
  AutoAim aim_;
  std::mt19937 random_;
  Record record_;
  Screen screen_ = Screen::None;
  int screenFrames_ = 0;  // frames the current screen has been up (or since the last action)
  int reactAfter_ = 0;    // frames to wait before acting on it
  bool paidThisGame_ = false;
  bool leaving_ = false;           // the games are played: the player is on the way out
  int coverBacks_ = 0;             // back presses on the cover since then
  bool gameStartCounted_ = false;  // the live counts of this game's start are logged
  std::vector<GestureStep> gesture_;
  size_t gestureAt_ = 0;
  bool gestureIsThrow_ = false;      // the gesture under way drags a piece
  bool checkAimAfterBegin_ = false;  // its next step first checks that the game took the touch
};
