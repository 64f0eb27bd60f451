/*
 * Shows the about popup from its layout and steps the game's language from there. init fills in
 * the texts and wires the two buttons; stepLanguage asks for the next language's pictures and
 * makes the switch in the callback, redrawing this popup before languageChanged passes the news
 * on. Two flags order the wait: fetchingLanguage_ allows one fetch at a time, and
 * closeWhenFetched_ holds back a close asked for meanwhile.
 */
#include "BSKAboutLayer.h"

#include <string>

#include "GameTool.h"
#include "Languages.h"
#include "PlatformFunc.h"
#include "ScreenKit.h"
#include "TipsDict.h"
#include "WordSheets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

using ScreenKit::find;
using ScreenKit::setText;

namespace {

// Shown when the application reports no version.
constexpr char kDefaultVersion[] = "1.0";
// The card's picture carries its title, so each language has its own.
constexpr char kCardPicture[] = "res/ui/about_card.png";

}  // namespace

// Runs at init and again after each language step, so a text that depends on the language belongs
// here; the name and version are set once in init.
void BSKAboutLayer::showTexts(engine::Node* root) {
  TipsDict* tips = TipsDict::getInstance();
  setText(find(root, "Text_04"), tips->getTips(2));
  setText(find(root, "Text_03"), tips->getTips(1));
  if (auto* language = dynamic_cast<engine::ui::Button*>(find(root, "Button_Language")))
    language->setTitleText(Languages::current().name);
}

void BSKAboutLayer::stepLanguage(engine::Node* root) {
  // Further presses are ignored until the callback clears the flag, so a language cannot be
  // skipped by tapping fast.
  if (fetchingLanguage_) return;
  fetchingLanguage_ = true;
  const Languages::Language* language = &Languages::next();
  // Nothing changes until the new language's pictures are there.
  retain();
  // The callback may come later, so the reference taken above keeps this layer, and root beneath
  // it, alive until then. release must stay the last step, as it may destroy the layer.
  PlatformFunc::fetchLanguagePictures(*language, [this, root, language] {
    // Comes first because showTexts reads the current language for the button's title.
    Languages::choose(language->code);
    WordSheets::reload();
    showTexts(root);
    if (auto* card = dynamic_cast<engine::Sprite*>(find(root, "Sprite_Card"))) card->setTexture(kCardPicture);
    languageChanged();
    fetchingLanguage_ = false;
    if (closeWhenFetched_) close();
    release();
  });
}

void BSKAboutLayer::close() {
  removeOnNext();
  GameTool::sendEvent(GameEvent::kAboutPop, "");
}

BSKAboutLayer* BSKAboutLayer::create(LayerImplement* parent, bool flag) {
  return createLayer<BSKAboutLayer>(parent, flag);
}

bool BSKAboutLayer::init() {
  if (!Layer::init()) return false;
  createBlackMask(150);

  engine::Node* root = engine::ui::LayoutLoader::createNode("res/About.csb");
  addChild(root);

  std::string version = PlatformFunc::getAppVal("version");
  if (version.empty()) version = kDefaultVersion;
  setText(find(root, "Text_Name"), PlatformFunc::getAppVal("appname"));
  setText(find(root, "Text_Version"), version);
  showTexts(root);
  if (auto* language = dynamic_cast<engine::ui::Button*>(find(root, "Button_Language"))) {
    ScreenKit::onButtonEnded(language, [this, root] { stepLanguage(root); });
  }

  // Leaving while a language's pictures come waits for them (the screens beneath change first).
  ScreenKit::closeOnBack(this, find(root, "Button_Back"), [this] {
    if (fetchingLanguage_)
      closeWhenFetched_ = true;
    else
      close();
  });

  GameTool::sendEvent(GameEvent::kAboutPush, "");
  return true;
}
