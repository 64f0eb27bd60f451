/*
 * Pins down how counts, numbers and language tags turn into wording. Plurals gives the category of
 * a count and groups digits, Languages picks a supported language from the system's list, and
 * TaskWording uses the category to choose among the texts of an XML element. Tables of cases cover
 * the boundaries.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "Languages.h"
#include "Plurals.h"
#include "TaskWording.h"

using Plurals::Plural;

// Russian looks at the last digits: 21 is One and 22 Few, yet 11, 12 and 111 are Many. French and
// Brazilian Portuguese count 0 as One. The last case shows that neither the sign nor the case of
// the code matters.
TEST(Plurals, CategoriesAtTheBoundaryNumbers) {
  const struct {
    const char* code;
    long long count;
    Plural plural;
  } cases[] = {
      {"ru", 0, Plural::Many},     {"ru", 1, Plural::One},        {"ru", 2, Plural::Few},
      {"ru", 5, Plural::Many},     {"ru", 11, Plural::Many},      {"ru", 21, Plural::One},
      {"ru", 22, Plural::Few},     {"ru", 25, Plural::Many},      {"ru", 12, Plural::Many},
      {"ru", 111, Plural::Many},   {"ru", 101, Plural::One},      {"ru", 104, Plural::Few},
      {"en", 0, Plural::Other},    {"en", 1, Plural::One},        {"en", 2, Plural::Other},
      {"de", 1, Plural::One},      {"es", 21, Plural::Other},     {"fr", 0, Plural::One},
      {"fr", 1, Plural::One},      {"fr", 2, Plural::Other},      {"pt-BR", 0, Plural::One},
      {"pt-BR", 2, Plural::Other}, {"zh-Hans", 1, Plural::Other}, {"RU", -21, Plural::One},
  };
  for (const auto& c : cases) EXPECT_EQ(Plurals::of(c.code, c.count), c.plural) << c.code << ' ' << c.count;
}

// Spanish leaves four digits together and groups from five on. The French and Russian literals are
// split after \xA0 because a hex escape would swallow the digits that follow. The lowest long long
// has no positive counterpart, so plain negation would overflow on it.
TEST(Plurals, DigitsAreGroupedAsEachLanguageWritesThem) {
  const struct {
    const char* code;
    long long value;
    const char* text;
  } cases[] = {
      {"en", 999, "999"},
      {"en", 1234, "1,234"},
      {"en", -1234567, "-1,234,567"},
      {"de", 1234, "1.234"},
      {"pt-BR", 12345, "12.345"},
      {"es", 1234, "1234"},
      {"es", 12345, "12.345"},
      {"fr", 1234,
       "1\xC2\xA0"
       "234"},
      {"ru", 1000000,
       "1\xC2\xA0"
       "000\xC2\xA0"
       "000"},
      {"zh-Hans", 1234, "1,234"},
      {"en", 0, "0"},
      {"en", -9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plurals::groupDigits(c.code, c.value), c.text) << c.code;
}

// Tags are tried in the order given, so {ja-JP, fr-CA} skips Japanese and gives fr. A region that
// isn't offered falls to its language, as pt_PT does to pt-BR; an empty list gives en.
TEST(Languages, TheSystemsPreferenceFallsBackToEnglish) {
  const struct {
    std::vector<std::string> tags;
    const char* code;
  } cases[] = {
      {{"ru-RU"}, "ru"},          {{"pt"}, "pt-BR"}, {{"pt_PT"}, "pt-BR"}, {{"zh-Hans-CN"}, "zh-Hans"},
      {{"ja-JP", "fr-CA"}, "fr"}, {{"ja-JP"}, "en"}, {{}, "en"},           {{"DE"}, "de"},
      {{"en-GB", "es"}, "en"},
  };
  for (const auto& c : cases) EXPECT_STREQ(Languages::fromPreferences(c.tags).code, c.code);
  EXPECT_STREQ(Languages::all().front().code, "en");
}

// Count 1 matches both the exact form and the One form, and the exact one wins. The unknown
// category "odd" is ignored and must not replace the general text.
TEST(TaskWordingPlurals, ExactCountThenCategoryThenGeneral) {
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse("<data><short>many @n</short><short plural=\"one\">one @n</short>"
                           "<short plural=\"few\">few @n</short><short count=\"1\">exactly @n</short>"
                           "<short plural=\"odd\">other name</short></data>"),
            tinyxml2::XML_SUCCESS);
  const TaskWording wording = TaskWording::read(document.RootElement(), "short");
  EXPECT_EQ(wording.forCount(1, Plural::One), "exactly @n") << "an exact count comes first (today's files)";
  EXPECT_EQ(wording.forCount(21, Plurals::of("ru", 21)), "one @n");
  EXPECT_EQ(wording.forCount(22, Plurals::of("ru", 22)), "few @n");
  EXPECT_EQ(wording.forCount(25, Plurals::of("ru", 25)), "many @n") << "no many form: the general one";
  EXPECT_EQ(wording.general, "many @n");
}
