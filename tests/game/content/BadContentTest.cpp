// Broken content is reported with its file name and loading goes on with what is left.
#include "ContentFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

namespace {

class BadContentTest : public ContentFixture {
 protected:
  static std::string fixture(const char* name) { return std::string(THREEBOARDS_TEST_DATA) + "/" + name; }

  // Searches the "module: message" entries the fixture's log sink collects, so a fragment counts
  // only if it was logged as a warning or an error.
  bool reported(const std::string& fragment) const {
    for (const auto& p : problems)
      if (p.find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST_F(BadContentTest, CorruptPictureIsReportedAndGivesNoSprite) {
  EXPECT_EQ(engine::Sprite::create(fixture("corrupt.png")), nullptr);
  EXPECT_TRUE(reported("corrupt.png"));
}

TEST_F(BadContentTest, TruncatedSheetIsReportedAndAddsNoFrames) {
  EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("truncated.plist")));
  // A sheet that breaks off partway must leave nothing in the cache, so the lookup by name has to
  // give null as well.
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("rewardbk.png"), nullptr);
  EXPECT_TRUE(reported("truncated.plist"));
}

TEST_F(BadContentTest, UnknownFrameInLayoutIsReportedAndTheRestLoads) {
  engine::RefPtr<engine::Node> root(engine::ui::LayoutLoader::createNode(fixture("unknownframe.csb")));
  ASSERT_NE(root.get(), nullptr);
  // The node whose picture is missing must still exist, since code that looks it up by name would
  // otherwise get null.
  EXPECT_NE(engine::ui::LayoutLoader::findNodeByName(root.get(), "Sprite_Lost"), nullptr);
  EXPECT_NE(engine::ui::LayoutLoader::findNodeByName(root.get(), "Button_Kept"), nullptr);
  // The log must name both the missing frame and the layout that asked for it; the two may stand
  // in separate entries.
  EXPECT_TRUE(reported("no_such_frame.png"));
  EXPECT_TRUE(reported("unknownframe.csb"));
}

}  // namespace
