// engine/core/Numbers: numbers read as strtod / strtof read them in the C locale and written as
// printf writes them there, through from_chars / to_chars and through the pinned-C-locale way the
// phone takes; then the same under a comma-decimal process locale.
#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestLocales.h"
#include "engine/core/Numbers.h"

using engine::ParsedNumber;

namespace {

// What the C library made of a text. `end` is an offset from the start of the text, so that it can
// be compared with a parser's end pointer once the same start is taken off.
template <typename T>
struct Expected {
  T value;
  long end;
  bool range;
};

// What the C library reads from `text` in the C locale (the caller has the process in it).
template <typename T>
Expected<T> strtodReads(const std::string& text) {
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
  // earlier text would be taken for this one's.
  errno = 0;
  T value;
  // Floats go through strtof, since narrowing strtod's result would round twice. The last entry of
  // kTexts lies just above 1 + 2^-24: strtod gives exactly that tie, which narrows to 1, while
  // strtof rounds up to the next float.
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(text.c_str(), &end);
  } else {
    value = std::strtod(text.c_str(), &end);
  }
  const bool range = errno == ERANGE;
  return {value, long(end - text.c_str()), range};
}

template <typename T>
std::string show(T value) {
  // Hexadecimal floating point shows the exact bits, so two values one unit apart in the last
  // place look different in a failure message.
  char text[64];
  std::snprintf(text, sizeof text, "%a", double(value));
  return text;
}

// The same value to the bit (NaNs: both NaN with the same sign).
template <typename T>
bool same(T a, T b) {
  // NaN compares unequal even to itself, so it needs its own branch; the payload is not compared.
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  // 0.0 == -0.0 holds, so only the sign bit tells "-0" read correctly from "-0" read as plain
  // zero.
  return a == b && std::signbit(a) == std::signbit(b);
}

// `got` must come from parsing this very `text` object: its end pointer is subtracted from
// text.c_str(), which has meaning only inside one buffer. `way` names the parser in failure
// messages.
template <typename T>
void expectReadsAsStrtod(const std::string& text, const ParsedNumber<T>& got, const char* way) {
  const Expected<T> want = strtodReads<T>(text);
  // Our out-of-range flag is ERANGE's, and also set for an exactly representable subnormal.
  const bool subnormal = want.value != 0 && std::fpclassify(want.value) == FP_SUBNORMAL;
  EXPECT_TRUE(same(got.value, want.value))
      << way << " '" << text << "': " << show(got.value) << " instead of " << show(want.value);
  // Where nothing can be read, as in "+" or "1e" cut down to its exponent, strtod's end still
  // decides: offset 0 for "+", offset 1 for "1e".
  EXPECT_EQ(got.end - text.c_str(), want.end) << way << " '" << text << "'";
  // Both halves are needed. "1e-400" becomes zero, which is no subnormal, so ERANGE alone marks
  // it; "0x1p-1074" is exact and may raise no ERANGE, so the subnormal test marks it. The class is
  // that of T: 1e-40 is subnormal as a float but not as a double.
  EXPECT_EQ(got.outOfRange, want.range || subnormal) << way << " '" << text << "'";
}

// Runs one text through four parsers. The text must hold no NUL, because strtod stops at the first
// one while the parsers are given the full length.
void expectBothWaysRead(const std::string& text) {
  const char* first = text.c_str();
  const char* last = first + text.size();
  expectReadsAsStrtod<double>(text, engine::parseDouble(first, last), "parseDouble");
  expectReadsAsStrtod<float>(text, engine::parseFloat(first, last), "parseFloat");
  expectReadsAsStrtod<double>(text, engine::detail::parseDoubleWithCLocale(first, last), "C-locale double");
  expectReadsAsStrtod<float>(text, engine::detail::parseFloatWithCLocale(first, last), "C-locale float");
}

// `format` must take a `*` precision and then one double. The longest result asked for here is the
// largest double with 25 decimals: a sign, 309 digits, the point and 25 more, well inside the
// buffer.
std::string printfWrites(const char* format, int precision, double value) {
  char text[2048];
  std::snprintf(text, sizeof text, format, precision, value);
  return text;
}

// Some literals are split because a hex escape takes in all hex digits after it: "\x1f1" would be
// one escape, not a control character and a 1. The ties are at the halfway points:
// 9007199254740993 is 2^53 + 1 and goes to the even neighbour ...992, while the same with a tiny
// tail must go up to ...994. 16777217 is 2^24 + 1, the like case for float.
const char* const kTexts[] = {
    // what content holds
    "0",
    "1",
    "-1",
    "0.5",
    "1.5",
    "-0.25",
    "{{2,3},{48,48}}",
    "12.75",
    "1e3",
    "1E-3",
    "2.5e+2",
    "007",
    "-0",
    // strtod's syntax at its edges
    "",
    " ",
    "+",
    "-",
    ".",
    "+.",
    "-.5",
    "+.5",
    ".5",
    "5.",
    "1.e2",
    "1e",
    "1e+",
    "1e-",
    "1ex",
    "+-1",
    "-+1",
    "--1",
    "++1",
    " \t\n\v\f\r42",
    "\x1f"
    "1",
    "\xa0"
    "1",
    "1,5",
    "1 5",
    "1.2.3",
    "0.000",
    "00000.00001e5",
    "1_000",
    // hexadecimal
    "0x1p3",
    "0X1P3",
    "0x1.8",
    "0x.8p1",
    "0x.p1",
    "0x",
    "0xg",
    "0x-1",
    "-0x10",
    "+0xA",
    "0x1p",
    "0x1p+",
    "0xinf",
    "0x1.fffffffffffffp1023",
    "0x1p1024",
    "0x1p-1074",
    "0x1p-1075",
    "0x1p-1076",
    "0x1p-149",
    "0x1p-150",
    "0x1.000001p-127",
    "0xffffffffffffffffffffffff",
    "0x1p+-2",
    "0x1.8p--1",
    "0x1p1p1",
    "1e+-2",
    "1e-+2",
    "1e5e5",
    // words
    "inf",
    "INF",
    "-inf",
    "Infinity",
    "infinity",
    "INFINITYx",
    "infin",
    "in",
    "nan",
    "NaN",
    "-nan",
    "nan()",
    "nan(abc)",
    "nan(123)",
    "NAN(a_b)",
    "nan(",
    "nan(a-b)",
    "nanx",
    "na",
    // range
    "1e308",
    "1.7976931348623157e308",
    "1.7976931348623159e308",
    "1e309",
    "-1e400",
    "1e-307",
    "2.2250738585072014e-308",
    "2.2250738585072011e-308",
    "2.2250738585072013e-308",
    "0x1p-1022",
    "0x0.fffffffffffff8p-1022",
    "0x0.ffffffp-126",
    "0x0.ffffff8p-126",
    "0x0.ffffff7p-126",
    "0x1p-126",
    "1.1754942e-38",
    "1.17549435e-38",
    "2.225073858507201e-308",
    "1e-310",
    "4.9406564584124654e-324",
    "2.4703282292062328e-324",
    "2e-324",
    "1e-400",
    "-1e-400",
    "3.4028235e38",
    "3.4028236e38",
    "3.5e38",
    "1.17549435e-38",
    "1.17549430e-38",
    "1e-40",
    "1.4e-45",
    "7e-46",
    "1e-46",
    "1e99999999999999999999",
    "1e-99999999999999999999",
    "0e999999",
    "0.0000e-99999",
    "123456789012345678901234567890",
    "0.000000000000000000000000000000000000000000000001",
    "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000001",
    // ties and long digits
    "0.1",
    "0.2",
    "0.3",
    "9007199254740993",
    "9007199254740993.0000000000000000000001",
    "16777217",
    "16777217.000001",
    "1.00000005960464477539062",
    "1.000000059604644775390625",
    "1.0000000596046447753906250000001",
};

}  // namespace

class NumbersTest : public ::testing::Test {
 protected:
  // strtod and snprintf give the expected values and follow the process locale, so it must be "C"
  // before a test body starts.
  void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C"), nullptr); }
  // Runs after a failed ASSERT or a skip as well, so a test that left the process in a comma
  // locale does not spoil the next one.
  void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_F(NumbersTest, ReadsWhatStrtodReadsInTheCLocale) {
  for (const char* text : kTexts) expectBothWaysRead(text);
}

TEST_F(NumbersTest, ReadsRandomTextsAsStrtod) {
  // The seed is fixed, so a text that fails comes up again on the next run.
  std::mt19937 random(19);
  auto pick = [&](const char* from) { return from[random() % std::strlen(from)]; };
  // Gives between 0 and `most` characters, so each part of a number may also be missing.
  auto digits = [&](const char* from, int most) {
    std::string text;
    for (int n = int(random() % (most + 1)); n > 0; --n) text += pick(from);
    return text;
  };
  const char* const words[] = {"inf", "infinity", "nan", "nan(", "nan(x1_)", "0x", ".", "e", "p", ""};
  for (int round = 0; round < 20000; ++round) {
    std::string text = digits(" \t", 2) + digits("+-", 2);
    // Three of the five outcomes fall to the default, so plain decimals come up most. The modulus
    // on `words` below must match its length.
    switch (random() % 5) {
      case 0:
        text += words[random() % 10];
        break;
      case 1:
        text += "0x" + digits("0123456789abcdefABCDEF", 16) + digits(".", 1) + digits("0123456789abcdef", 8);
        break;
      default:
        text += digits("0123456789", 24) + digits(".", 1) + digits("0123456789", 24);
        break;
    }
    // Half the texts get an exponent, of up to four digits, which reaches past the range of both
    // types. The letter is picked apart from the number's base, so "12p3" comes up too, where
    // reading has to stop before the p.
    if (random() % 2) text += std::string(1, pick("eEpP")) + digits("+-", 1) + digits("0123456789", 4);
    text += digits("0123456789.,eExX+- ()inaIN_", 3);
    // A random case for the letters, as strtod ignores it.
    for (char& c : text) {
      // Flipping bit 0x20 changes the case of an ASCII letter but would turn a digit into a
      // control character, hence the check against the letter list first.
      if (std::strchr("infatyINFATY", c) && random() % 2) c = char(c ^ 0x20);
    }
    expectBothWaysRead(text);
    // One failing text is enough; going on could print thousands of messages.
    if (HasFailure()) break;
  }
}

// The text goes on after each range, so a parser that looked for a NUL instead of honouring `last`
// would read 12500 where 12 or 12.5 is expected.
TEST_F(NumbersTest, ReadsOnlyInsideTheGivenRange) {
  const std::string text = "12.5e3";
  const char* first = text.c_str();
  EXPECT_EQ(engine::parseDouble(first, first + 2).value, 12);
  EXPECT_EQ(engine::parseDouble(first, first + 2).end, first + 2);
  EXPECT_EQ(engine::parseFloat(first, first + 4).value, 12.5f);
  EXPECT_EQ(engine::parseDouble(first, first).end, first);
  // The view is five characters long, with a NUL and a 9 after "1.5"; the number has to end at the
  // NUL.
  EXPECT_EQ(engine::parseDouble(std::string_view("1.5\0"
                                                 "9",
                                                 5))
                .value,
            1.5);
}

TEST_F(NumbersTest, WritesWhatPrintfWritesInTheCLocale) {
  // Several of these are exact ties, which printf rounds to even: at precision 0, both 1.5 and 2.5
  // give "2". Others only look like ties: 450.65 is stored slightly below, so one decimal gives
  // 450.6.
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.125,
                                0.05,
                                1e-7,
                                123456.789,
                                1e21,
                                1e22,
                                9.995,
                                450.65,
                                903.35,
                                0.0005,
                                1.0 / 3,
                                2.0 / 3,
                                1e300,
                                -1e-300,
                                5e-324,
                                1.7976931348623157e308,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(19);
  for (int i = 0; i < 3000; ++i) {
    // Random bits spread over all exponents, and can also give subnormals, infinities and NaNs.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    // The cast to int comes before the subtraction because the generator is unsigned and would
    // wrap below zero. Remainders 0 to 2000000 become -1000.000 to 1000.000.
    values.push_back(double(int(random() % 2000001) - 1000000) / 1000);  // the log's screen coordinates
    values.push_back(double(float(value)));
  }
  for (double value : values) {
    // printf takes a negative precision as if none were given, which means 6, and %g treats 0 as
    // 1; the formatters have to follow both.
    for (int precision : {-1, 0, 1, 2, 3, 6, 9, 17, 25}) {
      EXPECT_EQ(engine::formatFixed(value, precision), printfWrites("%.*f", precision, value)) << show(value);
      EXPECT_EQ(engine::formatGeneral(value, precision), printfWrites("%.*g", precision, value))
          << show(value);
      EXPECT_EQ(engine::detail::formatFixedWithCLocale(value, precision),
                printfWrites("%.*f", precision, value));
      EXPECT_EQ(engine::detail::formatGeneralWithCLocale(value, precision),
                printfWrites("%.*g", precision, value));
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(engine::formatGeneral(0.1), "0.1");
  EXPECT_EQ(engine::formatText("lift (%.1f, %.1f) %d %s %g", 450.65, -3.0, 7, "x", 1e-5),
            "lift (450.6, -3.0) 7 x 1e-05");
  // The result is 3005 characters long, so this fails if the text is cut at a smaller fixed
  // buffer.
  const std::string wide(3000, 'w');
  EXPECT_EQ(engine::formatText("%s %.2f", wide.c_str(), 0.5), wide + " 0.50");
}

TEST_F(NumbersTest, ACommaLocaleChangesNothing) {
  PROVIDE_LOCALE_OR_SKIP("de_DE.UTF-8");
  char cText[64];
  // Written while the process is still in the C locale, to be the expected text once the locale
  // has changed.
  std::snprintf(cText, sizeof cText, "%.3f|%g", 1234.5, 0.25);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // What the C library does under it: the point is no longer a point.
  char local[64];
  std::snprintf(local, sizeof local, "%.3f|%g", 1234.5, 0.25);
  // These two checks prove that the comma locale is really in force; without them the rest could
  // pass with nothing changed.
  ASSERT_STREQ(local, "1234,500|0,25");
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);

  for (const char* way : {"charconv", "C locale"}) {
    const bool c = std::string(way) == "C locale";
    // The result's end points into the string passed in, so the callers below use named strings
    // that outlive the comparison.
    auto readDouble = [c](const std::string& t) {
      return c ? engine::detail::parseDoubleWithCLocale(t.data(), t.data() + t.size())
               : engine::parseDouble(t);
    };
    auto readFloat = [c](const std::string& t) {
      return c ? engine::detail::parseFloatWithCLocale(t.data(), t.data() + t.size()) : engine::parseFloat(t);
    };
    const std::string half = "1.5", comma = "1,5", hex = "0x1.8p1", word = "INF";
    EXPECT_EQ(readDouble(half).value, 1.5) << way;
    EXPECT_EQ(readDouble(half).end, half.data() + 3) << way;
    EXPECT_EQ(readFloat(half).value, 1.5f) << way;
    EXPECT_EQ(readDouble(comma).value, 1.0) << way;
    // Under this locale strtod would take "1,5" whole; stopping after one character shows that the
    // comma is not read as a point.
    EXPECT_EQ(readDouble(comma).end, comma.data() + 1) << way;
    EXPECT_EQ(readDouble(hex).value, 3.0) << way;
    EXPECT_TRUE(std::isinf(readFloat(word).value)) << way;
  }
  EXPECT_EQ(engine::formatText("%.3f|%g", 1234.5, 0.25), cText);
  EXPECT_EQ(engine::formatFixed(1234.5, 3), "1234.500");
  EXPECT_EQ(engine::formatGeneral(0.25), "0.25");
  EXPECT_EQ(engine::detail::formatFixedWithCLocale(1234.5, 3), "1234.500");
  // And from another thread, whose locale is the process's.
  std::string fromThread;
  // The join must come before fromThread is read, as the other thread writes it.
  std::thread([&] { fromThread = engine::formatText("%.1f", 2.5); }).join();
  EXPECT_EQ(fromThread, "2.5");
}

TEST_F(NumbersTest, TheCallersThreadLocaleIsLeftAsItWas) {
  PROVIDE_LOCALE_OR_SKIP("de_DE.UTF-8");
  // Only this thread turns German; the process stays in "C". The test thus covers a caller with
  // its own thread locale, which the process locale does not show.
  locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(german, static_cast<locale_t>(0));
  locale_t before = uselocale(german);
  EXPECT_EQ(engine::formatText("%.1f", 2.5), "2.5");
  const std::string text = "2.5";
  EXPECT_EQ(engine::detail::parseDoubleWithCLocale(text.data(), text.data() + text.size()).value, 2.5);
  // uselocale with a zero argument only asks. It comes after both a format and a parse, so a
  // switch left behind by either one shows up.
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), german);
  char local[16];
  std::snprintf(local, sizeof local, "%.1f", 2.5);
  EXPECT_STREQ(local, "2,5");
  // The thread must leave the locale before it is freed, since freeing one in use is undefined.
  uselocale(before);
  freelocale(german);
}
