/*
 * Opens the about screen from the cover, compares its labels with the values GameConfig and
 * TipsDict give, then closes it and checks that the cover is back and holds no locks.
 */
#include "BSKAboutLayer.h"
#include "BSKCoverLayer.h"
#include "GameConfig.h"
#include "ScreenFixture.h"
#include "TipsDict.h"
#include "engine/ui/Text.h"

namespace {

class AboutTest : public ScreenTest {};

TEST_F(AboutTest, ShowsNameVersionAndTextsOverTheHiddenCoverUntilBack) {
  launch(true);
  BSKCoverLayer* cover = screen<BSKCoverLayer>();
  tap(cover, "Button_About");
  BSKAboutLayer* about = screen<BSKAboutLayer>();
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(cover->isVisible());
  EXPECT_EQ(count("AboutPush"), 1);
  // A node that is absent or not a Text yields "(none)", so the comparison fails readably instead
  // of dereferencing null.
  auto text = [&](const char* name) {
    auto* label = dynamic_cast<engine::ui::Text*>(GameTool::findUINode(about, name));
    return label ? label->getString() : std::string("(none)");
  };
  // Without a Java side the desktop answers with this build's name and version.
  EXPECT_EQ(text("Text_Version"), GameConfig::version());
  EXPECT_EQ(text("Text_Name"), GameConfig::displayName());
  // Without this, an empty tip and an empty label would match on the next line.
  EXPECT_FALSE(TipsDict::getInstance()->getTips(1).empty());
  EXPECT_EQ(text("Text_03"), TipsDict::getInstance()->getTips(1));
  EXPECT_EQ(text("Text_04"), TipsDict::getInstance()->getTips(2));

  tap(about, "Button_Back");
  EXPECT_EQ(count("AboutPop"), 1);
  ticks(2);
  EXPECT_EQ(screen<BSKAboutLayer>(), nullptr);
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(cover->getLockCount(), 0);
}

}  // namespace
