/*
 * Covers the text helpers: marker replacement, tip lookup by id, XML loading, string splitting and
 * file writing. The pure string functions run as plain tests, while those that need resource
 * directories, captured lines or a writable folder use the DataTest fixture. Failed loads are
 * judged twice, by the null or empty result and by the single line they leave.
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
  // Each case is copied because replaceSign edits its first argument in place and the table is
  // const.
  for (auto c : numbers) {
    XMLTextData::replaceSign(c.text, c.value);
    EXPECT_EQ(c.text, c.result);
  }

  // The sign "\\n" is the two-character text, not a line break, so the first row turns just its
  // first pair into a real newline. In the last row the sign is empty: a plain search would match
  // at position 0 and give "xplain", but the text must stay as it is.
  const struct {
    std::string text;
    std::string replacement;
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
  EXPECT_EQ(CommonFunc::loadMapDictFile("res/labelstring.xml"), nullptr);
  EXPECT_EQ(linesWith("labelstring.xml"), 1);
  EXPECT_EQ(CommonFunc::loadMapDictFile("textdata.xml"), nullptr) << "an empty file";
  EXPECT_EQ(linesWith("textdata.xml"), 1);
  EXPECT_EQ(CommonFunc::loadMapDictFile("nowhere.xml"), nullptr);
  EXPECT_EQ(linesWith("nowhere.xml"), 1);

  useResources("");
  // The same relative path gave null under "bad", so the result must follow the resource directory
  // now in use and not a remembered failure.
  tinyxml2::XMLElement* root = CommonFunc::loadMapDictFile("res/labelstring.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "labels");
}

TEST_F(TextTablesTest, XmlTextDataHoldsItsDocumentUntilPurged) {
  XMLTextData* texts = XMLTextData::getInstance();
  EXPECT_EQ(XMLTextData::xmldt, texts);
  EXPECT_EQ(texts->getDocument().RootElement(), nullptr) << "no textdata.xml among the fixtures";
  XMLTextData::purge();
  EXPECT_EQ(XMLTextData::xmldt, nullptr);
  // This call runs with xmldt already null, so purge must accept having no instance to release.
  XMLTextData::purge();
}

TEST(CommonFuncText, SplittingHelpers) {
  std::vector<int> ints;
  // Both "x" and the empty field between two commas become 0, while the trailing comma adds no
  // element, which leaves five values.
  CommonFunc::parseStringToIntArray(ints, "1,x,-3,,7,", ',');
  EXPECT_EQ(ints, (std::vector<int>{1, 0, -3, 0, 7}));
  ints.clear();
  CommonFunc::parseStringToIntArray(ints, "4,5", ',');
  EXPECT_EQ(ints, (std::vector<int>{4, 5}));

  ints.clear();
  // Unlike parseStringToIntArray, split takes a whole string as its separator and turns a
  // non-number into -1, not 0.
  CommonFunc::split(ints, "10--x--7", "--");
  EXPECT_EQ(ints, (std::vector<int>{10, -1, 7}));

  std::vector<std::vector<std::string>> rows;
  // Five items in groups of 2 give rows of 2, 2 and 1. The short last row is kept, and the
  // trailing comma adds nothing to it.
  CommonFunc::splitDoubleArray(rows, "a,b,c,d,e,", ",", 2);
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}, {"e"}}));

  // The count n caps the comparison: "abcd" and "abxy" agree for 2 characters and differ at the
  // third. With n = 5, "ab" matches "ab" because the comparison ends with the strings. Two nulls
  // are equal, one null is not.
  const struct {
    const char* a;
    const char* b;
    int n;
    bool equal;
  } cases[] = {{"abcd", "abxy", 2, true}, {"abcd", "abxy", 3, false}, {"ab", "ab", 5, true},
               {"ab", "abc", 5, false},   {nullptr, nullptr, 1, true},  {"a", nullptr, 1, false}};
  for (const auto& c : cases) EXPECT_EQ(CommonFunc::stringEqual(c.a, c.b, c.n), c.equal);
}

TEST_F(TextTablesTest, FilesWrittenByTheHelpers) {
  char text[] = "saved text";
  EXPECT_TRUE(CommonFunc::writeToNativePlace(text, "note.txt"));
  EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile((writableDir_ / "note.txt").string()),
            "saved text");

  const std::string path = (writableDir_ / "made.xml").string();
  char data[] = "hello";
  ASSERT_TRUE(CommonFunc::createXmlFile(path.c_str(), 7, data));
  tinyxml2::XMLDocument document;
  ASSERT_TRUE(CommonFunc::loadInnerDictFile(document, path.c_str()));
  const tinyxml2::XMLElement* entry = document.FirstChildElement("include")->FirstChildElement("data");
  EXPECT_EQ(entry->IntAttribute("id"), 7);
  EXPECT_STREQ(entry->Attribute("data"), "hello");
}
