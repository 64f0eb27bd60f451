// The playing pieces: engine nodes that own Box2D bodies. Each drawn body carries its sprite
// as user data; the sprite's name classifies the body and its parent node is the piece.
#pragma once

#include <box2d/b2_math.h>

#include <utility>
#include <vector>

#include "engine/core/Node.h"

class b2Body;
class b2World;
struct b2BodyDef;
class BSKPanel;

namespace engine {
class Sprite;
}

// Base of every piece: the list of bodies it created, main body first.
class BSKUnit : public engine::Node {
 public:
  // The sprite a body carries as user data, or null (bodies without one, or detached).
  static engine::Sprite* getBodySprite(const b2Body* body);
  // Makes `sprite` (owned by the node tree, may be null) the user data of `body`.
  static void setBodySprite(b2Body* body, engine::Sprite* sprite);
  // A sprite of a sheet frame (autoreleased); a blank sprite when the frame is missing or null.
  static engine::Sprite* createPieceSprite(const char* frameName);

  // The main body (owned by its world); null before the physics is built and after clearPhy().
  b2Body* getMainPhy() const { return mainPhy; }
  // Every body the piece created, in creation order; the world owns them.
  const std::vector<b2Body*>& getPhyList() const { return phyList; }
  // Enables or disables every body: a disabled body takes no part in simulation or contacts.
  void setAllPhyActive(bool active);
  // Destroys every body (and with them their joints). User data is detached first, so the
  // contact-end reports Box2D makes while destroying reach the listener as anonymous bodies.
  // Not allowed inside a world step. Harmless when the list is already empty.
  void clearPhy();

 protected:
  // Creates a body in `world` from `def` and appends it to phyList.
  b2Body* addBody(b2World* world, const b2BodyDef& def);

  b2Body* mainPhy = nullptr;
  std::vector<b2Body*> phyList;
};

// A ball: flags and counters of one throw.
class BSKBall : public BSKUnit {
 public:
  static constexpr float kRadius = 0.65625f;  // metres (21 points)

  // A new autoreleased ball without physics; null if the node set-up fails.
  static BSKBall* create();
  // Builds the circle body at pos (metres), with its "Ball" sprite when withSprite; returns the
  // main body (owned by `world`). Call once, outside a world step.
  b2Body* createPhy(b2World* world, b2Vec2 pos, bool withSprite);
  // Adds the tail particles of player `playerNo` under the ball sprite (needs the sprite).
  void startTail(int playerNo);
  // Counts one basket passed at panel `level` (after the pass); returns (points, gold).
  std::pair<int, int> plusScore(int level);
  int getCombo() const { return combo; }
  // Extra points and gold earned at the end of the throw by the combo and the over-top flag.
  int getComboScore() const;
  int getComboGold() const;

  virtual bool getisInBasket() const { return isInBasket; }
  virtual void setisInBasket(bool value) { isInBasket = value; }
  virtual bool getIsOverTop() const { return isOverTop; }
  virtual void setIsOverTop(bool value) { isOverTop = value; }
  virtual bool getIsOverGround() const { return isOverGround; }
  virtual void setIsOverGround(bool value) { isOverGround = value; }

 private:
  bool isInBasket = false;
  bool isOverTop = false;
  bool isOverGround = false;
  int combo = 0;
  int scoreSum = 0;
  int goldSum = 0;
};

// A basket: hung on a panel (sensor, rims, loose net) or thrown (solid box, stiff net).
class BSKBasket : public BSKUnit {
 public:
  static constexpr int kStartHP = 3;
  static constexpr float kRimOffset = 36.0f / 32.0f;  // metres from the centre to each rim

  // A new autoreleased basket without physics; null if the node set-up fails.
  static BSKBasket* create();
  // Builds a thrown basket at pos (metres), its net only when withSprite; returns the main body.
  b2Body* createPhyThrow(b2World* world, b2Vec2 pos, bool withSprite);
  // Builds a hung basket at pos with rims and net; returns the main body. Outside a world step.
  b2Body* createPhyLink(b2World* world, b2Vec2 pos);
  // Shows the rim picture matching the hit points left (needs the sprite).
  void changeSprite();

  virtual int getHP() const { return hp; }
  virtual void setHP(int value) { hp = value; }
  virtual bool getIsTouchedBall() const { return isTouchedBall; }
  virtual void setIsTouchedBall(bool value) { isTouchedBall = value; }
  virtual BSKPanel* getLinkPanel() const { return linkPanel; }
  virtual void setLinkPanel(BSKPanel* panel) { linkPanel = panel; }

 private:
  b2Body* stBasket(b2World* world, b2Vec2 pos, bool hung, bool withSprite);
  void stBound(b2Vec2 pos);
  void stNet(b2Vec2 pos, bool hung);

  int hp = kStartHP;
  bool isTouchedBall = false;
  BSKPanel* linkPanel = nullptr;
};

// A backboard panel held by two springs; it holds at most one basket and a power level 0..3.
class BSKPanel : public BSKUnit {
 public:
  static constexpr int kMaxLevel = 3;
  static constexpr float kBasketDrop = 1.09375f;  // metres from the panel centre down to a hung basket

  // A new autoreleased panel without physics; null if the node set-up fails.
  static BSKPanel* create();
  // Builds the panel body at pos (metres) with its two spring anchors; returns the main body.
  b2Body* createPhy(b2World* world, b2Vec2 pos);
  // Where a basket hangs under the panel at x (metres): 35 points below its centre. Building a
  // basket there keeps its rims and net from yanking the panel when it is hung.
  b2Vec2 getHangPoint(float x) const;
  // Hangs `basket` (whose physics is built) under the panel at x (metres).
  void setLinkBasket(BSKBasket* basket, float x);
  // Destroys the linked basket's bodies and removes its node; nothing when none is linked.
  void clearLinkBasket();
  // The hung basket (owned by the node tree) or null.
  BSKBasket* getLinkBasket() const { return linkBasket; }
  int getLevel() const { return level; }
  // Raises the power level by one (up to 3), adding its pictures and, at 3, its particles.
  void plusLevel();
  // Back to level 0, removing the power pictures.
  void clearLevel();

 private:
  // The particles shown while the panel is at the top level, under its sprite at `centre`.
  void addLevelParticles(engine::Sprite* sprite, const engine::Vec2& centre);

  BSKBasket* linkBasket = nullptr;
  int level = 0;
};
