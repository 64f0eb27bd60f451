/*
 * Checks marker substitution in strings and the lookup of texts loaded from XML resources. The
 * substitution cases need no fixture. The others run on DataTest, where useResources selects the
 * files that later loads see, so it must come first. Both text tables are shared instances held in
 * static pointers.
 */
#include "CommonFunc.h"
#include "DataTestSupport.h"
#include "TipsDict.h"

TEST(ReplaceSign, ReplacesOnlyTheFirstMarker) {
  const struct {
    std::string text;
    int value;
    std::string result;
  } numbers[] = {
      {"Win @n seconds", 20, "Win 20 seconds"},
      {"@n and @n", 5, "5 and @n"},
      {"down @n", -3, "down -3"},
      {"no marker", 5, "no marker"},
      {"@", 5, "@"},
  };
  // Each row is copied because replaceSign edits its argument in place and the table is const.
  for (auto c : numbers) {
    XMLTextData::replaceSign(c.text, c.value);
    EXPECT_EQ(c.text, c.result);
  }

  const struct {
    std::string text;
    std::string replacement;
    // In these rows "\\n" is a backslash followed by n, so the first row turns just the first such
    // pair into a real line break.
    const char* sign;
    std::string result;
  } words[] = {
      {"a\\nb\\nc", "\n", "\\n", "a\nb\\nc"},
      {"a\\nb", "", "\\n", "ab"},
      {"@s scored @n", "Three Boards", "@s", "Three Boards scored @n"},
      {"plain", "x", "@s", "plain"},
      {"plain", "x", "", "plain"},
  };
  for (auto c : words) {
    XMLTextData::replaceSign(c.text, c.replacement, c.sign);
    EXPECT_EQ(c.text, c.result);
  }
}

using TextTablesTest = DataTest;

TEST_F(TextTablesTest, TipsDictReadsDataElementsFirstKeyWinning) {
  TipsDict* tips = TipsDict::getInstance();
  EXPECT_EQ(tips, TipsDict::m_dict);
  EXPECT_EQ(tips->getTips(1), "Made with care");
  EXPECT_EQ(tips->getTips(2), "Thanks for playing");
  EXPECT_EQ(tips->getTips(3), "") << "only data elements count";
  EXPECT_EQ(tips->getTips(0), "no key") << "a missing key reads as 0";
  EXPECT_EQ(tips->getTips(42), "");
  EXPECT_EQ(TipsDict::getInstance(), tips);
}

TEST_F(TextTablesTest, MissingOrMalformedFilesGiveEmptyResultsAndOneLine) {
  useResources("bad");
  for (const char* file :
       {"res/labelstring.xml", "textdata.xml", "nowhere.xml"}) {  // malformed, empty, absent
    tinyxml2::XMLDocument document;
    EXPECT_FALSE(CommonFunc::loadInnerDictFile(document, file)) << file;
    // The count is exact, so both a silent failure and a repeated report fail here.
    EXPECT_EQ(linesWith(file), 1) << file;
  }

  useResources("");
  tinyxml2::XMLDocument document;
  ASSERT_TRUE(CommonFunc::loadInnerDictFile(document, "res/labelstring.xml"));
  EXPECT_STREQ(document.RootElement()->Name(), "labels");
}

TEST_F(TextTablesTest, XmlTextDataHoldsItsDocumentUntilPurged) {
  XMLTextData* texts = XMLTextData::getInstance();
  EXPECT_EQ(XMLTextData::xmldt, texts);
  EXPECT_EQ(texts->getDocument().RootElement(), nullptr) << "no textdata.xml among the fixtures";
  XMLTextData::purge();
  EXPECT_EQ(XMLTextData::xmldt, nullptr);
  // The pointer is already null here, and a second purge must tolerate that.
  XMLTextData::purge();
}
