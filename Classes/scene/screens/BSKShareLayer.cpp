/*
 * Shows the score card and turns it into a picture for the platform's sharing. init fills the card
 * from the save and from the game scene it was opened over. The share button draws the running
 * scene into one off-screen texture, copies the card's part into a second, scaled one, and writes
 * that as a file. A delayed action then passes the file's path and the message on, and each
 * failure on the way stops before anything is handed over.
 */
#include "BSKShareLayer.h"

#include "BSKGameScene.h"
#include "GameTool.h"
#include "Notices.h"
#include "PlatformFunc.h"
#include "PlayerData.h"
#include "SaveKey.h"
#include "ScreenKit.h"
#include "WritableDirLock.h"
#include "XMLTextData.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using ScreenKit::find;

// At the picture scale of 0.5 this area of 626 by 852 points becomes a picture of 313 by 426
// pixels.
const engine::Rect BSKShareLayer::kPictureRect(62, 376, 626, 852);

namespace {

// The platform's share kind for a picture with a message.
constexpr int kShareKindPicture = 0;

}  // namespace

BSKShareLayer* BSKShareLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKShareLayer>(parent, flag);
}

bool BSKShareLayer::init() {
  if (!Layer::init()) return false;
  PlayerData* data = PlayerData::getInstance();
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/Share.csb");
  root->setName("UINode");
  addChild(root);

  // Badge on the mask, player icon beneath it on the card.
  if (engine::Node* card = find(root, "Sprite_BK")) {
    if (engine::Node* mask = find(card, "Sprite_Mask")) {
      // Drawn over the player icon, which is added to the card at order 2 below.
      mask->setLocalZOrder(5);
      if (auto* badge = engine::Sprite::createWithSpriteFrameName(
              ScreenKit::format("appellation%d.png", ScreenKit::shownLevel()))) {
        badge->setPosition(264, 70);
        mask->addChild(badge);
      }
      if (auto* icon = engine::Sprite::create(
              ScreenKit::format("player/player%d_icon.png", data->getDataInt(SaveKey::kPlayer)))) {
        icon->setPosition(mask->getPosition() + Vec2(20, 120));
        card->addChild(icon, 2);
      }
    }
  }

  // Opened over anything but the game scene there is no score to read, and the card shows 0.
  auto* game = dynamic_cast<BSKGameScene*>(parent);
  const int score = game ? game->getScore() : 0;
  ScreenKit::setText(find(root, "Num_Score"), ScreenKit::format("%d", score));
  ScreenKit::setText(find(root, "Num_MaxScore"), data->getDataString(SaveKey::kBestScore));
  if (auto* message = dynamic_cast<engine::ui::Text*>(find(root, "Text_Share"))) {
    std::string text = message->getString();
    // The text has two kinds of placeholder: "@s" takes the app's name, and the default sign of
    // replaceSign takes the score. The finished text stays in the label, where shareButtonCallback
    // reads it back.
    XMLTextData::replaceSign(text, PlatformFunc::getAppVal("appname"), "@s");
    XMLTextData::replaceSign(text, score);
    message->setString(text);
  }

  ScreenKit::closeOnBack(this, find(root, "Button_Back"), [this] {
    removeOnNext();
    GameTool::sendEvent(GameEvent::kSharePop, "");
  });
  ScreenKit::onButtonEnded(find(root, "Button_Share0"), [this] { shareButtonCallback(); });
  if (engine::Node* other = find(root, "Button_Share1")) other->setVisible(false);

  GameTool::sendEvent(GameEvent::kSharePush, "");
  return true;
}

void BSKShareLayer::shareButtonCallback() {
  // The picture is made in the writable directory, which a second running copy leaves alone.
  if (!WritableDirLock::mayWrite()) return Notices::show(Notices::kOpenTwice);
  std::string message;
  if (engine::Node* root = getChildByName("UINode")) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(find(root, "Text_Share"))) message = label->getString();
  }
  // The message is captured by copy and the callback does not touch this popup, because it runs a
  // second later, when the popup may already be closed.
  printScreenPart(kPictureFile, kPictureRect, kPictureScale, [message](const std::string& path) {
    PlatformFunc::shareToWX(kShareKindPicture, message.c_str(), path.c_str());
    GameTool::sendEvent(GameEvent::kShareToWeiXin, "");
  });
}

bool BSKShareLayer::printScreenPart(const std::string& fileName, const engine::Rect& rect, float scale,
                                    const std::function<void(const std::string&)>& done) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  const engine::Size design = GameTool::getDesignSize();
  engine::RenderTexture* whole =
      scene ? engine::RenderTexture::create(static_cast<int>(design.width), static_cast<int>(design.height))
            : nullptr;
  // Covers both having no running scene and failing to make the texture.
  if (!whole) {
    engine::logError("screens", "share: cannot draw the screen for '%s'", fileName.c_str());
    return false;
  }
  // The whole scene is drawn first, at design size, so that the wanted part can then be cut out
  // with coordinates in design points.
  whole->beginWithClear(0, 0, 0, 0);
  whole->drawNode(scene);
  whole->end();

  // Texture rows count from the screen's bottom edge, so the part comes out upright when flipped.
  engine::Sprite* part = engine::Sprite::createWithTexture(whole->getTexture(), rect, false);
  // Anchor and position at the corner make the scaled part fill the second texture exactly, from
  // its bottom left.
  part->setAnchorPoint(Vec2(0, 0));
  part->setScale(scale);
  part->setPosition(Vec2(0, 0));
  part->setFlippedY(true);

  // Fractions of a pixel are cut off by the conversion: a part 625 wide at scale 0.5 gives a
  // picture 312 wide.
  engine::RenderTexture* picture = engine::RenderTexture::create(static_cast<int>(rect.size.width * scale),
                                                                 static_cast<int>(rect.size.height * scale));
  if (!picture) {
    engine::logError("screens", "share: cannot make the picture '%s'", fileName.c_str());
    return false;
  }
  picture->beginWithClear(0, 0, 0, 0);
  picture->drawNode(part);
  picture->end();

  // The full path is both the cache key cleared below and what the callback receives, while
  // saveToFile takes the bare name.
  const std::string path = engine::FileUtils::getInstance()->getWritablePath() + fileName;
  // A picture of the same name made earlier must not be shown from the cache.
  engine::TextureCache::getInstance()->removeTextureForKey(path);
  if (!picture->saveToFile(fileName, engine::ImageFormat::JPEG, false)) {
    // Handing on an old or missing picture would share the wrong card: share nothing.
    engine::logError("screens", "share: '%s' was not written; nothing is shared", path.c_str());
    return false;
  }
  // The action runs on the scene and not on the popup, so closing the popup during the wait does
  // not cancel the sharing. The callback and the path are copied into it, since both outlive this
  // call.
  scene->runAction(engine::Sequence::create(
      {engine::DelayTime::create(kHandOverDelay), engine::CallFunc::create([done, path] { done(path); })}));
  return true;
}
