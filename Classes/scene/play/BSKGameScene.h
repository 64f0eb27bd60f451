// The game layer: two physics worlds (play and aiming preview), ground, three panels, the piece
// in hand, touches that aim and throw, contact rules that score, and the state of a game.
#pragma once

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AchievementListener.h"
#include "GameTool.h"
#include "LayerImplement.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

class b2Body;
class b2World;
class BSKBall;
class BSKPanel;
class BSKPhysicsOverlay;
class BSKUnit;

namespace engine {
class Sprite;
class Touch;
namespace ui {
class Button;
class TextBMFont;
}  // namespace ui
}  // namespace engine

class BSKGameScene : public engine::Layer,
                     public LayerImplement,
                     public b2ContactListener,
                     public AchievementListener {
 public:
  // Physics step of both worlds: fixed, whatever the frame's real duration.
  static constexpr float kStepSeconds = 0.0167f;
  // Limits of the play field in metres: 50 points beyond either side, or above the top; a thrown
  // piece past a side is out, a ball over the top has overshot.
  static constexpr float kSideMargin = 50.0f;
  static constexpr float kRightLimit = (GameTool::kDesignWidth + kSideMargin) / GameTool::kPointsPerMetre;
  static constexpr float kLeftLimit = -kSideMargin / GameTool::kPointsPerMetre;
  static constexpr float kTopLimit = (GameTool::kDesignHeight + kSideMargin) / GameTool::kPointsPerMetre;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 1;
  static constexpr float kGravity = -50.0f;  // m/s^2
  // Action tags on the scene.
  static constexpr int kNextThrowTag = 1001;
  static constexpr int kShakeTag = 2315;
  static constexpr int kTaskFinishTag = 5621;
  // Action tag of a task counter's pulse.
  static constexpr int kTaskPulseTag = 11;
  // Seconds between the finger lifting and a ball leaving the hand.
  static constexpr float kBallReleaseDelay = 0.42f;
  // Bitmap font that first shows during play: the clock in its last seconds.
  static constexpr const char* kLastSecondsFont = "res/font/timetext2.fnt";

  // A new engine scene holding a game layer, with the cover over it or a game started at once.
  // Autoreleased; hand it to the director. Engine thread only.
  static engine::Scene* createScene(bool withCover);
  // Loads the sheets, armatures and sounds every game layer uses (once per scene built) and
  // stops the sounds of the scene before. createScene calls it.
  static void loadSceneContent();
  // A new autoreleased game layer; `parent` (may be null) is locked while it is shown.
  static BSKGameScene* create(LayerImplement* parent, bool flag);
  // The game layer among `scene`'s children (not owned), or null; null `scene` gives null.
  static BSKGameScene* findIn(engine::Node* scene);

  BSKGameScene();
  ~BSKGameScene() override;
  bool init() override;
  engine::Node* self() override { return this; }
  // Entering the running scene refreshes the heads-up gold and item counts.
  void onEnter() override;

  // --- game results (read by the end-of-game screens) ---
  int getScore() const { return score; }
  int getGoldCount() const { return goldCount; }
  // How often each of the three items was used in this game (array owned by the scene).
  int* getItemCount() { return itemCount; }
  const int* getItemCount() const { return itemCount; }

  // --- frame step ---
  // One fixed physics step of the play world, sprites moved to their bodies, out-of-screen rules.
  void update(float dt) override;

  // --- throwing ---
  // Hand out a ball or a basket at pos (metres); the piece stays inactive until released.
  void putThrowBall(b2Vec2 pos);
  void putThrowBasket(b2Vec2 pos);
  // Touch hooks of the multi-touch listener; each takes the last touch of the list.
  void touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void touchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
  // Drops an aim in progress (line hidden, figure back to holding): a pause keeps the lift from
  // reaching the game, so the aim would otherwise stay open with no finger behind it.
  void cancelAim();
  // The throw force (newtons) for a touch at `touch` (points) with the current wind.
  b2Vec2 getThrowFocus(const b2Body* body, const engine::Vec2& touch) const;
  // Replays a throw from pos with force F in the preview world and redraws the dotted line.
  void simulateLinePoint(b2Vec2 pos, b2Vec2 force);
  // The dots (layer points) of that replay; `overTop` (may be null) tells whether it flew over the top.
  std::vector<engine::Vec2> previewPath(b2Vec2 pos, b2Vec2 force, bool* overTop);
  // Key hook: the back key pauses and opens the pause screen; F1 toggles the physics overlay.
  void keyReleased(engine::KeyCode key, engine::Event* event);

  // --- contact rules (called by Box2D inside the play world's step) ---
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // True when the sprites are named nameA and nameB in either order; afterwards `a` is nameA's.
  bool checkCollisionUnit(const std::string& nameA, const std::string& nameB, engine::Sprite*& a,
                          engine::Sprite*& b) const;
  // Closes a ball's throw: combo, spectators, and the next throw after `delay` seconds.
  void checkThrowOver(BSKBall* ball, float delay);

  // --- game flow ---
  // Resets the game (three fresh baskets, 60 s, score 0) and hands out the first piece.
  void startGame();
  // The cover's Start: the game under it, or, when the window now needs another picture set than
  // the scene was built with, a game scene built again with that set's pictures.
  void startFromCover();
  // Continues a finished game with 10 s; score, gold and items stay.
  void continueGame();
  // Schedules the next-throw step after `delay` seconds unless one is already pending.
  void nextThrow(float delay);
  // Pauses (or resumes) the scene's steps, timers, actions and input, hiding (showing) the HUD.
  void gamePause(bool pause);
  // Opens the pause screen when a game is in play with nothing over it (the player looked away);
  // on the cover, under a popup or the level-up panel nothing opens.
  void pauseWhenAway();
  // Saves the best score, pauses and offers the revive.
  void gameoverCallback();
  // Shows the tutorial of a ball (0) or a basket (1) the first time one is handed out; called once
  // the piece and its throw's wind are set, since its ghost lines are drawn with that wind.
  void tutorialCheck(int kind);
  // Builds the tutorial's layout ahead when a tutorial is still to show.
  void prepareTutorial();

  // --- timer and counters ---
  void timeChange(int seconds);
  void timeCheck();
  void timeUpdate(float dt);
  void scoreChange(int delta);
  void goldChange(int delta);

  // --- baskets, wind and scenery ---
  // Removes the empty-panel marks and the spent baskets (every basket when `all`).
  void resetBasket(bool all);
  // Panels holding a basket, 0..3.
  int getBasketNum() const;
  // Marks every empty panel with a blinking line while a basket is on offer.
  void setBasketLine();
  void clearPanelLevel();
  // Sets the wind of this throw (points: -70, 0 or 70) and its arrow.
  void setWindArrow(float wind);
  // Cancels the wind of this throw and covers its arrow.
  void setWindScreen();
  // Sends a cloud across the sky again from the right.
  void cloudCallback(engine::Node* cloud);
  // A looping sound tied to `node` by a child "SoundNode" (replacing one already there); it stops
  // when clearSoundSign removes the sign or when the node leaves the running scene.
  void putSoundSign(engine::Node* node, const char* name);
  void clearSoundSign(engine::Node* node);

  // --- in-game items (0 basket instead of ball, 1 long aiming line, 2 no wind) ---
  // Pays for one use of item `index` from stock or with gold; false (nothing paid) when the
  // player has neither and the gift pack was opened over the paused game instead.
  bool itemCheck(int index);
  // What item button `index` does when a touch on it ends; `button` is where the note rises.
  void itemButtonPressed(int index, engine::Node* button);

  // --- task tracking (the task data calls taskChange and taskOver) ---
  // Rebuilds the column of icons of the current level's unfinished tasks.
  void resetTaskIcon();
  // Refreshes the counters (a pulse on those that grew) and starts stamping finished tasks.
  void taskChange() override;
  // Stamps and removes the topmost finished task, and handles the next one 3 s later.
  void taskFinish();
  // Slides out the text of the icon's task for about 3.6 s; the icon ignores taps meanwhile.
  void pushTaskTip(engine::ui::Button* icon);
  // The level is done: pauses the game behind the reward screen until its button is pressed.
  void taskOver() override;
  // Counter labels of the icons on screen, top to bottom (owned by the node tree).
  const std::vector<engine::ui::TextBMFont*>& getTaskLabels() const { return taskLabels; }

  // --- feedback seams: notes, shake and spectators shown with the game's effects ---
  // n coins fly from `from` (layer points) to the gold counter, each adding one gold on arrival.
  void goldAnim(const engine::Vec2& from, int n);
  // A rising "1" at `at` for an item used.
  void noteItem(const engine::Vec2& at);
  void noteScore(const engine::Vec2& position, int points, int gold);
  void noteTime(int seconds);
  void noteCombo(int combo, int gold);
  void noteOverShoot();
  void noteFinalShoot();
  void shockScreen();
  void pushAnimal();
  void amazeAnimal();
  void pushPeople();
  void popAnimalAndPeople();
  void clearAnimalAndPeople();
  // Walkers standing where the player's figure now stands move to a free tenth of the ground
  // (or leave when none is free).
  void makeRoomForPlayer();

  // --- state read by the other parts of the game and by tests (all owned by the scene) ---
  b2World* getPhyWorld() const { return phyWorld; }
  b2World* getPreviewWorld() const { return previewWorld; }
  BSKUnit* getThrowUnit() const { return throwUnit; }
  BSKUnit* getPreviewUnit() const { return previewUnit; }
  BSKPanel* getPanel(int index) const { return panels[index]; }
  engine::Node* getLineNode() const { return lineNode; }
  int getTimeState() const { return timeState; }
  int getTimeCount() const { return timeCount; }
  bool getIsAiming() const { return isAiming; }
  bool getIsThrowing() const { return isThrowing; }
  bool getIsDay() const { return isDay; }
  float getWindPower() const { return windPower; }
  // The arrow showing the wind (a child of this layer), or null in calm air.
  engine::Sprite* getWindArrow() const { return windArrow; }
  float getLineEndSpeed() const { return lineEndSpeed; }
  // Spectators counted now (nodes owned by the scene tree); leaving ones are not listed.
  const std::vector<engine::Node*>& getAnimals() const { return animals; }
  const std::vector<engine::Node*>& getPeople() const { return people; }
  // The player's figure (owned by the scene tree), or null when its armature did not load.
  engine::Node* getPlayerFigure() const { return player; }
  // The falling speed (m/s, negative) at which the dotted aiming line ends; the long-line item lowers it.
  void setLineEndSpeed(float speed) { lineEndSpeed = speed; }
  // The physics overlay (owned by the scene), or null before F1 first pressed.
  BSKPhysicsOverlay* getPhysicsOverlay() const { return physicsOverlay; }
  // Shows the physics overlay (building it on first use) or hides it again.
  void togglePhysicsOverlay();
  // Starts decoding, on a worker, the backgrounds the next game may draw, so its scene builds without a
  // stall.
  static void preloadNextScenery();

 private:
  // Starts decoding pictures the scene shows later (tutorial, notes, end-of-game cards) on a worker.
  void preloadLaterPictures();
  // createScene once the random engine is seeded for the scene.
  static engine::Scene* buildScene(bool withCover);
  enum class MenuPopup { Pause, Help, Shop };

  // The banner in the middle of the screen, replacing the one shown (owned by the layer).
  engine::Node* createCenterNote();
  // Set-up pieces.
  void setScenery();
  // Screens opened over the game; each returns or shows the new popup (owned by the running scene).
  void showCover();
  void showReviveOffer();
  LayerImplement* createMenuPopup(MenuPopup which);
  void openMenuPopup(MenuPopup which);
  void applyOutOfScreenRules(const b2Vec2& position);
  void endThrowAtRest();
  void setPhy();
  void stBound(b2World* world, bool tagged);
  BSKPanel* stPanel(b2World* world, b2Vec2 pos);
  void setBK();
  int getBKIndex() const;
  void setHud();
  void attachItemButton(int index, engine::Node* button);
  bool isTaskFinishPending() const;
  void enterCallback();
  void openPausePopup();
  // The next-throw step: removes the last piece and hands out the next one.
  void nextThrowStep();
  void releaseThrow(b2Vec2 force);
  // The particles marking a dot of a path that goes over the top (autoreleased).
  engine::Node* createLineOverMark();
  void playPlayerAnimation(int index);
  // A free slot for a new spectator: a tenth of the ground no walker holds and clear of the player,
  // or (for an animal) a free panel slot; -1 when there is none.
  int freeSpectatorSlot(bool animal) const;
  // Tints a walker unlike the walkers of its figure in the tenths either side (and the next ones
  // too while a tint is left).
  void dressSpectator(engine::Node* walker);
  void endBallContact(BSKBall* ball, float verticalSpeed);
  void onBasketLeavesPanel(engine::Sprite* panelSprite, engine::Sprite* basketSprite);
  void onBasketScored(engine::Sprite* basketSprite, engine::Sprite* ballSprite);
  void onRimTouched(engine::Sprite* rimSprite);

  b2World* phyWorld = nullptr;
  b2World* previewWorld = nullptr;
  BSKUnit* throwUnit = nullptr;
  BSKUnit* previewUnit = nullptr;
  std::array<BSKPanel*, 3> panels{};
  int timeState = -1;
  int contentScale = 1;  // the picture set the scene was built with
  bool isAiming = false;
  bool isThrowing = true;
  bool isDay = true;
  int score = 0;
  int timeCount = 0;
  int goldCount = 0;
  int itemCount[3] = {0, 0, 0};
  float lineEndSpeed = 0.0f;
  float windPower = 0.0f;
  engine::Node* bkNode = nullptr;
  engine::Node* lineNode = nullptr;
  engine::Sprite* windArrow = nullptr;
  engine::Node* tutorialNode = nullptr;
  engine::RefPtr<engine::Node> tutorialLayout;  // built while the cover shows, for the first game's tutorial
  engine::Node* player = nullptr;
  std::string animalName;
  std::vector<engine::Node*> animals, people;
  engine::ui::TextBMFont* scoreLabel = nullptr;
  engine::ui::TextBMFont* minuteLabel = nullptr;
  engine::ui::TextBMFont* secondLabel = nullptr;
  std::vector<engine::ui::TextBMFont*> taskLabels;
  BSKPhysicsOverlay* physicsOverlay = nullptr;
  int restFrames = 0;  // frames the released piece has been still
};
