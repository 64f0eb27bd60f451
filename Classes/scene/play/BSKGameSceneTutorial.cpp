// The first-throw tutorial: the bubble with its hint, and a hand that shows the gesture (press
// near the piece, drag along a short arc while a ghost of the dotted line follows, lift), over and
// over until the player's first throw takes the tutorial away.
#include <box2d/box2d.h>

#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr float kLayoutScale = 0.5f;
const engine::Vec2 kLayoutPosition(250.0f, 500.0f);
// Where the finger presses and where the arc ends, from the piece's centre (points), and the
// point that bends the arc.
const engine::Vec2 kPressOffset(40.0f, -40.0f);
const engine::Vec2 kBendOffset(60.0f, 120.0f);
const engine::Vec2 kLiftOffset(200.0f, 160.0f);
constexpr int kDragSteps = 8;
constexpr float kDragStepSeconds = 0.12f;
// The fingertip in the hand picture (anchor units): the hand's position is the touch point.
const engine::Vec2 kFingertip(0.4f, 0.74f);
constexpr std::uint8_t kGhostOpacity = 110;

engine::Vec2 arcPoint(const engine::Vec2& from, const engine::Vec2& bend, const engine::Vec2& to, float t) {
  const float u = 1.0f - t;
  return from * (u * u) + bend * (2.0f * u * t) + to * (t * t);
}

}  // namespace

void BSKGameScene::prepareTutorial() {
  // Its texts take a few milliseconds to render, which the first piece's frame cannot spare.
  PlayerData* data = PlayerData::getInstance();
  if (!data->getDataBool(SaveKey::kBallTutorialShown) || !data->getDataBool(SaveKey::kBasketTutorialShown))
    tutorialLayout.reset(engine::ui::LayoutLoader::createNode("Tutorial.csb"));
}

void BSKGameScene::tutorialCheck(int kind) {
  const int key = kind == 1 ? SaveKey::kBasketTutorialShown : SaveKey::kBallTutorialShown;
  PlayerData* data = PlayerData::getInstance();
  if (data->getDataBool(key)) return;
  data->setData(key, 1);
  if (tutorialNode) tutorialNode->removeFromParent();
  tutorialNode = engine::Node::create();
  tutorialNode->setName("Tutorial");
  addChild(tutorialNode, 20);

  engine::RefPtr<engine::Node> layout =
      tutorialLayout ? tutorialLayout : engine::ui::LayoutLoader::createNode("Tutorial.csb");
  tutorialLayout.reset();
  layout->setScale(kLayoutScale);
  layout->setPosition(kLayoutPosition);
  // The bubble is drawn over the ghost line, so the dots pass behind its words, never across them.
  tutorialNode->addChild(layout.get(), 1);
  if (engine::Node* text = GameTool::findUINode(layout.get(), "Text_Ball")) text->setVisible(kind == 0);
  if (engine::Node* text = GameTool::findUINode(layout.get(), "Text_Basket")) text->setVisible(kind == 1);
  engine::Node* hand = GameTool::findUINode(layout.get(), "Sprite_Hand");
  if (!hand || !throwUnit || !previewUnit) return;
  // The hand leaves the layout for the layer, where it follows the gesture in layer points.
  hand->retain();
  hand->removeFromParent();
  tutorialNode->addChild(hand, 2);
  hand->release();
  hand->setAnchorPoint(kFingertip);
  hand->setScale(kLayoutScale);
  hand->setVisible(false);

  b2Body* body = throwUnit->getMainPhy();
  const engine::Vec2 piece = GameTool::phy2pix(body->GetPosition());
  std::vector<engine::Vec2> arc;
  for (int i = 0; i <= kDragSteps; ++i) {
    arc.push_back(arcPoint(piece + kPressOffset, piece + kBendOffset, piece + kLiftOffset,
                           static_cast<float>(i) / kDragSteps));
  }
  // The ghost line of each point of the arc, replayed once now in the preview world.
  engine::Node* ghost = engine::Node::create();
  ghost->setName("TutorialGhost");
  tutorialNode->addChild(ghost, 0);
  std::vector<std::vector<engine::Vec2>> paths;
  for (const engine::Vec2& point : arc)
    paths.push_back(previewPath(body->GetPosition(), getThrowFocus(body, point), nullptr));
  auto showPath = [ghost, paths](int index) {
    ghost->removeAllChildren();
    if (index < 0) return;
    for (const engine::Vec2& dot : paths[static_cast<std::size_t>(index)]) {
      engine::Sprite* mark = BSKUnit::createPieceSprite("linepoint.png");
      mark->setPosition(dot);
      mark->setOpacity(kGhostOpacity);
      ghost->addChild(mark);
    }
  };

  std::vector<engine::FiniteTimeAction*> gesture = {
      engine::CallFunc::create([hand, arc] { hand->setPosition(arc.front()); }),
      engine::Show::create(),
      engine::DelayTime::create(0.3f),
      engine::ScaleTo::create(0.15f, kLayoutScale * 0.85f),  // press
      engine::CallFunc::create([showPath] { showPath(0); }),
  };
  for (int i = 1; i <= kDragSteps; ++i) {
    gesture.push_back(engine::MoveTo::create(kDragStepSeconds, arc[static_cast<std::size_t>(i)]));
    gesture.push_back(engine::CallFunc::create([showPath, i] { showPath(i); }));
  }
  gesture.push_back(engine::DelayTime::create(0.4f));
  gesture.push_back(engine::ScaleTo::create(0.15f, kLayoutScale));  // lift
  gesture.push_back(engine::CallFunc::create([showPath] { showPath(-1); }));
  gesture.push_back(engine::Hide::create());
  gesture.push_back(engine::DelayTime::create(0.6f));
  hand->runAction(engine::RepeatForever::create(engine::Sequence::create(gesture)));
}
