// The two worlds, the ground and the three panels.
#include <box2d/box2d.h>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PhysicsCensus.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kGroundHeight = 70.0f / GameTool::kPointsPerMetre;  // metres above the bottom of the screen
// The ground starts at x = 0, so it runs half a screen width past the right edge.
constexpr float kGroundLength =
    1.5f * GameTool::kDesignWidth / GameTool::kPointsPerMetre;  // metres, 1.5 screen widths
constexpr float kPanelX = 612.0f;                               // points
constexpr float kPanelHeights[3] = {577.0f, 770.0f, 963.0f};    // points, lowest first

}  // namespace

// Both worlds share the same gravity and ground, but only the play world has panels and reports
// contacts.
void BSKGameScene::setPhy() {
  const b2Vec2 gravity(0.0f, kGravity);
  phyWorld = new b2World(gravity);
  PhysicsCensus::track(phyWorld);
  phyWorld->SetAllowSleeping(true);
  phyWorld->SetContinuousPhysics(true);
  phyWorld->SetContactListener(this);
  stBound(phyWorld, true);
  // panels[0] is the lowest.
  for (int i = 0; i < 3; ++i) panels[i] = stPanel(phyWorld, GameTool::pix2phy(kPanelX, kPanelHeights[i]));

  previewWorld = new b2World(gravity);
  PhysicsCensus::track(previewWorld);
  previewWorld->SetAllowSleeping(true);
  previewWorld->SetContinuousPhysics(true);
  stBound(previewWorld, false);
}

void BSKGameScene::stBound(b2World* world, bool tagged) {
  b2BodyDef def;
  // A default definition makes a static body at the origin, so the edge's coordinates are world
  // coordinates.
  b2Body* ground = world->CreateBody(&def);
  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(0.0f, kGroundHeight), b2Vec2(kGroundLength, kGroundHeight));
  b2FixtureDef fixture;
  fixture.shape = &edge;
  fixture.density = 0.0f;
  ground->CreateFixture(&fixture);
  // The contact callbacks recognise the ground by its sprite's name, so the play world's ground
  // needs this empty sprite. The preview world has no listener and goes without.
  if (tagged) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setName("Ground");
    addChild(sprite);
    BSKUnit::setBodySprite(ground, sprite);
  }
}

// The scene owns the panel as its child; the returned pointer is for lookup.
BSKPanel* BSKGameScene::stPanel(b2World* world, b2Vec2 pos) {
  BSKPanel* panel = BSKPanel::create();
  addChild(panel, 2);
  panel->createPhy(world, pos);
  return panel;
}
