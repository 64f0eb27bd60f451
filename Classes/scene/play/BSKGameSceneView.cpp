// What the player sees around the physics: content loading, background and clouds, the
// heads-up layouts and their buttons and the wind arrow.
#include <cstdio>
#include <string>
#include <vector>

#include "BSKArt.h"
#include "BSKGameScene.h"
#include "BSKUnit.h"
#include "GameTool.h"
#include "PlayerData.h"
#include "Replays.h"
#include "SaveKey.h"
#include "ShopData.h"
#include "Toast.h"
#include "WordSheets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kCloudSpeed = 16.6f;  // points per second
constexpr float kCloudLowY = 990.0f;
constexpr float kCloudHighY = 1260.0f;
constexpr float kCloudMargin = 128.0f;
constexpr int kBackgroundLayers = 2;
constexpr int kClouds = 3;
// Top of the band where the figure stands and holds the piece (points above the bottom edge).
constexpr float kThrowingAreaTop = 360.0f;

// One of the two full-screen layers of a background at one time of day.
std::string backgroundLayerFile(int background, const char* day, int layer) {
  char file[64];
  std::snprintf(file, sizeof file, "bk/bkfold%d/bk_%s%d.png", background, day, layer);
  return file;
}

std::string cloudFile(int background, const char* day, int cloud) {
  char file[64];
  std::snprintf(file, sizeof file, "bk/bkfold%d/cloud_%s%d.png", background, day, cloud);
  return file;
}

// Every picture of a background at one time of day: its layers and its clouds.
void addSceneryPictures(int background, const char* day, std::vector<std::string>& pictures) {
  for (int layer = 0; layer < kBackgroundLayers; ++layer)
    pictures.push_back(backgroundLayerFile(background, day, layer));
  for (int cloud = 0; cloud < kClouds; ++cloud) pictures.push_back(cloudFile(background, day, cloud));
}

// The backgrounds the player owns; a new game draws one of them when none is chosen in the shop.
std::vector<int> ownedBackgrounds() {
  const int count = ShopData::getInstance()->getBackgroundCount();
  std::vector<int> owned;
  for (int i = 1; i < count; ++i) {
    if (PlayerData::getInstance()->getDataBool(SaveKey::backgroundOwned(i))) owned.push_back(i);
  }
  return owned;
}

// Lets go of the scenery pictures read ahead for this game that it does not draw (every other
// background at either time of day), instead of holding them until the next scene switch.
void dropOtherBackgrounds(int drawn, const char* drawnDay) {
  std::vector<std::string> others;
  for (int background = 1; background < ShopData::getInstance()->getBackgroundCount(); ++background) {
    for (const char* day : {PlayerData::getDayChar(true), PlayerData::getDayChar(false)}) {
      if (background != drawn || std::string(day) != drawnDay) addSceneryPictures(background, day, others);
    }
  }
  engine::TextureCache::getInstance()->dropPreloaded(others);
}

template <class Widget>
Widget* findWidget(engine::Node* root, const char* name) {
  return dynamic_cast<Widget*>(GameTool::findUINode(root, name));
}

// Runs `action` when a touch on the button ends; the other phases do nothing.
void onButtonEnded(engine::Node* root, const char* name, const std::function<void()>& action) {
  auto* button = findWidget<engine::ui::Button>(root, name);
  if (!button) return;
  button->addTouchEventListener([action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) action();
  });
}

}  // namespace

void BSKGameScene::loadSceneContent() {
  // A sheet that does not load is logged; sprites of its frames then show nothing.
  WordSheets::load();
  for (const char* file :
       {"animal/animal2.ExportJson", "animal/animal3.ExportJson", "animal/animal4.ExportJson"}) {
    bskart::loadArmatureFile(file);
  }
  engine::AudioEngine::getInstance()->preloadEffect("audio/basketnet.mp3");
  engine::AudioEngine::getInstance()->preloadEffect("audio/basketbound.mp3");
  // Only the music: the click that built this scene still sounds, and a previous scene's loops
  // already stopped with the nodes they belong to.
  engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void BSKGameScene::setScenery() {
  const int playerNo = PlayerData::getInstance()->getDataInt(SaveKey::kPlayer);
  isDay = Replays::sceneIsDay();
  animalName = isDay ? "animal1" : "animal0";
  char name[64];
  std::snprintf(name, sizeof name, "player/player%d.ExportJson", playerNo);
  bskart::loadArmatureFile(name);
  bskart::loadArmatureFile("animal/" + animalName + ".ExportJson");

  bkNode = engine::Node::create();
  addChild(bkNode, -2);
  setBK();

  std::snprintf(name, sizeof name, "player%d", playerNo);
  player = bskart::createArmature(name);
  player->setScale(0.9f);
  player->setPosition(200.0f, 70.0f);
  player->setTag(playerNo);
  addChild(player, 8);

  // The throwing area (the figure wherever it stands, the piece in its hands): toasts stay above it.
  engine::Node* throwingArea = engine::Node::create();
  throwingArea->setName(Toast::kKeepClearName);
  throwingArea->setContentSize(engine::Size(GameTool::kDesignWidth, kThrowingAreaTop));
  addChild(throwingArea);
}

void BSKGameScene::setBK() {
  bkNode->removeAllChildren();
  const char* day = PlayerData::getDayChar(isDay);
  int background = PlayerData::getInstance()->getDataInt(SaveKey::kBackground);
  if (background == 0) background = getBKIndex();
  const engine::Vec2 centre(375.0f, 667.0f);
  for (int layer = 0; layer < kBackgroundLayers; ++layer) {
    engine::Sprite* picture = engine::Sprite::create(backgroundLayerFile(background, day, layer));
    if (!picture) continue;
    picture->setPosition(centre);
    bkNode->addChild(picture, layer == 0 ? 0 : 5);
  }
  dropOtherBackgrounds(background, day);
  for (int i = 0; i < kClouds; ++i) {
    engine::Sprite* cloud = engine::Sprite::create(cloudFile(background, day, i));
    if (!cloud) continue;
    const float x = 100.0f + 334.0f * i;
    cloud->setPosition(x, GameTool::getRandomFloat(kCloudLowY, kCloudHighY));
    bkNode->addChild(cloud, 2);
    cloud->runAction(engine::Sequence::create(
        {engine::MoveBy::create((x + kCloudMargin) / kCloudSpeed, engine::Vec2(-(x + kCloudMargin), 0.0f)),
         engine::CallFunc::create([this, cloud] { cloudCallback(cloud); })}));
  }
  if (!isDay) {
    engine::Node* stars = bskart::createParticles("particle/starsky.plist");
    stars->setPosition(375.0f, 1000.0f);
    bkNode->addChild(stars, 1);
  }
}

int BSKGameScene::getBKIndex() const {
  const std::vector<int> owned = ownedBackgrounds();
  // Background 1 is owned from the first launch; it stands in if the catalogue or save says otherwise.
  if (owned.empty()) return 1;
  return owned[GameTool::getRandomInt(0, static_cast<int>(owned.size()) - 1)];
}

void BSKGameScene::preloadNextScenery() {
  // The next game's background is drawn only once its scene is seeded, so every one it may draw
  // today is decoded; those it does not draw are let go as its scene is built.
  const int chosen = PlayerData::getInstance()->getDataInt(SaveKey::kBackground);
  std::vector<int> candidates = chosen != 0 ? std::vector<int>{chosen} : ownedBackgrounds();
  if (candidates.empty()) candidates.push_back(1);
  const char* day = PlayerData::getDayChar(PlayerData::isDayTime());
  std::vector<std::string> pictures;
  for (int background : candidates) addSceneryPictures(background, day, pictures);
  engine::TextureCache::getInstance()->preloadImages(pictures);
}

void BSKGameScene::cloudCallback(engine::Node* cloud) {
  const float width = GameTool::getDesignSize().width;
  const float distance = width + 2.0f * kCloudMargin;
  cloud->setPosition(width + kCloudMargin, GameTool::getRandomFloat(kCloudLowY, kCloudHighY));
  cloud->runAction(
      engine::Sequence::create({engine::MoveBy::create(distance / kCloudSpeed, engine::Vec2(-distance, 0.0f)),
                                engine::CallFunc::create([this, cloud] { cloudCallback(cloud); })}));
}

void BSKGameScene::setHud() {
  engine::Node* low = engine::ui::LayoutLoader::createNode("res/GameLow.csb");
  low->setName("GameLowUI");
  low->setVisible(false);
  addChild(low, -1);
  minuteLabel = findWidget<engine::ui::TextBMFont>(low, "Num_Time0");
  secondLabel = findWidget<engine::ui::TextBMFont>(low, "Num_Time1");
  if (minuteLabel) {
    minuteLabel->setTag(0);
    minuteLabel->setString("00");
  }
  if (secondLabel) secondLabel->setString("00");

  engine::Node* high = engine::ui::LayoutLoader::createNode("res/GameHigh.csb");
  high->setName("GameHighUI");
  high->setVisible(false);
  addChild(high, 30);
  goldLabel = findWidget<engine::ui::TextBMFont>(high, "Num_Gold");
  scoreLabel = findWidget<engine::ui::TextBMFont>(high, "Num_Score");
  if (goldLabel) goldLabel->setString("0");
  if (scoreLabel) scoreLabel->setString("0");
  onButtonEnded(high, "Button_Pause", [this] { openPausePopup(); });
  onButtonEnded(high, "Button_Help", [this] { openMenuPopup(MenuPopup::Help); });
  onButtonEnded(high, "Button_Shop", [this] { openMenuPopup(MenuPopup::Shop); });
  for (int i = 0; i < 3; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Button_Item%d", i);
    if (engine::Node* button = GameTool::findUINode(high, name)) {
      itemLabels[i] = findWidget<engine::ui::TextBMFont>(button, "Num_Item");
      attachItemButton(i, button);
    }
  }
}

void BSKGameScene::enterCallback() {
  goldNumUpdate();
  itemNumUpdate();
}

void BSKGameScene::openPausePopup() { openMenuPopup(MenuPopup::Pause); }

void BSKGameScene::openMenuPopup(MenuPopup which) {
  GameTool::pauseSound(true);
  GameTool::checkToPlaySound("button", false);
  gamePause(true);
  LayerImplement* popup = createMenuPopup(which);
  auto resumePlay = [this] {
    GameTool::pauseSound(false);
    GameTool::checkToPlaySound("button", false);
    gamePause(false);
  };
  if (!popup) {
    // No screen to close: play goes on at once rather than staying paused for good.
    resumePlay();
    return;
  }
  popup->setOverFunc(resumePlay);
  engine::Director::getInstance()->getRunningScene()->addChild(popup->self(), 10);
}

void BSKGameScene::setWindArrow(float wind) {
  windPower = wind;
  if (windArrow) {
    windArrow->removeFromParent();
    windArrow = nullptr;
  }
  if (wind == 0.0f) return;
  windArrow = BSKUnit::createPieceSprite("windarrow.png");
  windArrow->setAnchorPoint(engine::Vec2(0.78f, 0.5f));
  // Under the clock at the right, clear of the task tips that open across the upper left.
  windArrow->setPosition(622.0f, 1100.0f);
  addChild(windArrow, -2);
  for (int i = 0; i < 3; ++i) {
    engine::Sprite* triangle = engine::Sprite::create();
    triangle->setPosition(28.0f + 30.0f * i, 54.0f);
    windArrow->addChild(triangle);
    std::vector<std::string> names;
    for (int j = 0; j < 3; ++j) names.push_back("windtriangle" + std::to_string((i + j) % 3) + ".png");
    triangle->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrameNames(names, 0.15f))));
  }
  windArrow->setScaleX(wind > 0.0f ? -1.0f : 1.0f);
}

void BSKGameScene::playPlayerAnimation(int index) {
  if (player) bskart::playAnimation(player, index);
}

engine::Node* BSKGameScene::createLineOverMark() {
  return bskart::createParticles("particle/lineover.plist");
}
