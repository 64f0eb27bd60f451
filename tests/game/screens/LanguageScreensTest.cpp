// Every screen in every language: the cover, each popup and a game, with every label's text in the
// language shown where it has one, on screen, and drawn with a font that has all its glyphs.
#include <tinyxml2.h>

#include <functional>
#include <map>
#include <set>

#include "BSKAboutLayer.h"
#include "BSKCoverLayer.h"
#include "BSKGameReviveLayer.h"
#include "GameConfig.h"
#include "Languages.h"
#include "ScreenFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Utf8.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// One label shown: its path of child indices from the scene, the text, and where it stands.
struct Shown {
  engine::Label* label;
  bool scrolled;  // inside a scroll view, whose rows may lie below its window
};

void collect(engine::Node* node, const std::string& path, bool scrolled, std::map<std::string, Shown>& out) {
  if (!node->isVisible()) return;
  engine::Label* label = dynamic_cast<engine::Label*>(node);
  if (auto* text = dynamic_cast<engine::ui::Text*>(node)) label = text->getLabel();
  if (auto* text = dynamic_cast<engine::ui::TextBMFont*>(node)) label = text->getLabel();
  if (auto* button = dynamic_cast<engine::ui::Button*>(node)) label = button->getTitleRenderer();
  if (label && !label->getString().empty()) out[path] = {label, scrolled};
  scrolled = scrolled || dynamic_cast<engine::ui::ScrollView*>(node);
  int index = 0;
  for (engine::Node* child : node->getChildren())
    collect(child, path + "/" + std::to_string(index++), scrolled, out);
}

bool hasLetters(const std::string& text) {
  for (char32_t c : engine::utf8::decode(text)) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  }
  return false;
}

// Every text of a language file: a label showing one of them is in that language even where it
// reads as the English ("OK", a name kept).
std::set<std::string> textsOf(const std::string& code) {
  std::set<std::string> texts;
  tinyxml2::XMLDocument document;
  const std::string xml = engine::FileUtils::getInstance()->getStringFromFile("res/lang/" + code + ".xml");
  if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return texts;
  std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* element) {
    if (element->GetText()) texts.insert(element->GetText());
    if (const char* value = element->Attribute("value")) texts.insert(value);
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) walk(child);
  };
  walk(document.RootElement());
  return texts;
}

class LanguageScreensTest : public ScreenTest, public ::testing::WithParamInterface<const char*> {
 protected:
  struct Step {
    const char* name;
    bool withCover;
    std::function<void()> open;
  };

  std::vector<Step> steps() {
    auto onCover = [this](const char* button) {
      return [this, button] { tap(screen<BSKCoverLayer>(), button); };
    };
    auto onGame = [this](const char* button) { return [this, button] { tap(game(), button); }; };
    auto over = [this] {
      game()->scoreChange(35);
      game()->gameoverCallback();
      ticks(1);
    };
    return {
        {"cover", true, [] {}},
        {"about", true, onCover("Button_About")},
        {"shop", true, onCover("Button_Shop")},
        {"tasks", true, onCover("Button_Achieve")},
        {"gift pack", true, onCover("Button_Present")},
        {"game", false, [] {}},
        {"help", false, onGame("Button_Help")},
        {"pause", false, onGame("Button_Pause")},
        {"shop in a game", false, onGame("Button_Shop")},
        {"revive offer", false, over},
        {"summary", false,
         [this, over] {
           over();
           tap(screen<BSKGameReviveLayer>(), "Button_Back");
           ticks(40);
         }},
    };
  }

  // The labels of a step's screen, shown afresh in `code`.
  std::map<std::string, Shown> show(const std::string& code, const Step& step) {
    Languages::choose(code);
    if (director->getRunningScene()) {
      director->replaceScene(BSKGameScene::createScene(step.withCover));
      ticks(2);
    } else {
      launch(step.withCover);
    }
    step.open();
    ticks(2);
    std::map<std::string, Shown> labels;
    collect(director->getRunningScene(), "", false, labels);
    return labels;
  }
};

TEST_P(LanguageScreensTest, EveryLabelIsInTheLanguageOnScreenAndHasItsGlyphs) {
  const std::string code = GetParam();
  Languages::chooseAtLaunch();
  const std::set<std::string> own = code == "en" ? std::set<std::string>() : textsOf(code);
  ASSERT_TRUE(code == "en" || !own.empty()) << "res/lang/" << code << ".xml";
  const std::set<std::string> written = {GameConfig::displayName(), GameConfig::version()};
  for (const Step& step : steps()) {
    std::map<std::string, std::string> english;
    if (code != "en") {
      for (const auto& [path, shown] : show("en", step)) english[path] = shown.label->getString();
    }
    const std::map<std::string, Shown> labels = show(code, step);
    EXPECT_TRUE(labels.size() > 0 || std::string(step.name) == "cover") << step.name << ": no labels found";
    for (const auto& [path, shown] : labels) {
      const std::string& text = shown.label->getString();
      const std::string where = std::string(step.name) + " " + path + " \"" + text + "\"";
      std::string missing;
      for (char32_t c : shown.label->missingGlyphs()) engine::utf8::append(missing, c);
      EXPECT_EQ(missing, "") << where << ": no glyph in its font";
      const auto was = english.find(path);
      if (was != english.end() && was->second == text && hasLetters(text) && !own.count(text) &&
          !written.count(text))
        ADD_FAILURE() << where << " is still the English";
      const engine::Size size = shown.label->getContentSize();
      const engine::Vec2 low = shown.label->convertToWorldSpace(engine::Vec2(0, 0));
      const engine::Vec2 high = shown.label->convertToWorldSpace(engine::Vec2(size.width, size.height));
      EXPECT_TRUE(std::min(low.x, high.x) >= -1 && std::max(low.x, high.x) <= 751)
          << where << " leaves the screen across";
      if (!shown.scrolled) {
        EXPECT_TRUE(std::min(low.y, high.y) >= -1 && std::max(low.y, high.y) <= 1335)
            << where << " leaves the screen";
      }
    }
  }
  Languages::choose("en");
}

std::vector<const char*> codes() {
  std::vector<const char*> out;
  for (const Languages::Language& language : Languages::all()) out.push_back(language.code);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageScreensTest, ::testing::ValuesIn(codes()),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace

class WordPicturesTest : public ScreenTest {
 protected:
  // The picture the PLAY frame is cut from.
  static engine::Texture2D* playPicture() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_play.png");
    return frame ? frame->getTexture() : nullptr;
  }
  static engine::Texture2D* picture(const std::string& name) {
    return engine::TextureCache::getInstance()->getTextureForKey(name);
  }
};

TEST_F(WordPicturesTest, TheCoverDrawsTheLanguagesWordsAndTheLanguageButtonSwapsThemAtOnce) {
  Languages::choose("ru");
  launch(true);
  ticks(2);
  ASSERT_NE(picture("lang/ru/words/gametex.png"), nullptr);
  EXPECT_EQ(playPicture(), picture("lang/ru/words/gametex.png"));
  // The language after Russian is Chinese; the about screen's button shows it on the cover at once.
  tap(screen<BSKCoverLayer>(), "Button_About");
  ticks(2);
  tap(screen<BSKAboutLayer>(), "Button_Language");
  ticks(2);
  EXPECT_EQ(std::string(Languages::current().code), "zh-Hans");
  EXPECT_EQ(playPicture(), picture("lang/zh-Hans/words/gametex.png"));
  EXPECT_EQ(picture("lang/ru/words/gametex.png"), nullptr) << "the replaced picture stays in memory";
  // The about card's own picture carries its title and follows the language while it shows.
  auto* card = dynamic_cast<engine::Sprite*>(GameTool::findUINode(screen<BSKAboutLayer>(), "Sprite_Card"));
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->getTexture()->getPath().find("res/lang/zh-Hans/res/ui/about_card.png"), std::string::npos)
      << card->getTexture()->getPath();
  Languages::choose("en");
  director->replaceScene(BSKGameScene::createScene(true));
  ticks(2);
  EXPECT_EQ(playPicture(), picture("gametex.png"));
}

// Picture files the game names from the content root ("res/ui/...") come from the language's own
// copy where it has one, and from the shared file where it has none.
TEST_F(WordPicturesTest, PictureFilesWithWordsAreTheLanguagesOwn) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string root = files->getResourceRoot();
  const std::pair<const char*, const char*> cases[] = {
      {"res/ui/gameover_card.png", "res/lang/ru/res/ui/gameover_card.png"},
      {"res/res_ch/title.png", "res/lang/ru/res/res_ch/title.png"},
      {"res/ui/logo.png", "res/ui/logo.png"},  // no words in it: shared
  };
  Languages::choose("ru");
  for (const auto& [name, found] : cases) EXPECT_EQ(files->fullPathForFilename(name), root + found) << name;
  Languages::choose("en");
  EXPECT_EQ(files->fullPathForFilename("res/ui/gameover_card.png"), root + "res/ui/gameover_card.png");
}
