/*
 * Compares the engine's own random draws with those of the standard library, value by value. Two
 * generators start from the same seed, one feeding our function and the other the library's
 * distribution. After the draws the generators must be equal too, which shows that both sides took
 * the same number of raw values. These comparisons are skipped unless the build uses libstdc++, as
 * other libraries may draw differently; the range test runs everywhere.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/core/Distributions.h"

using namespace engine;

namespace {

// The desktop's library is what recorded games were drawn with: ours must draw the very same
// numbers and leave the engine in the same state, draw after draw.
#ifdef __GLIBCXX__
constexpr bool kDesktopLibrary = true;
#else
constexpr bool kDesktopLibrary = false;
#endif
constexpr int kDraws = 20000;
constexpr unsigned kSeeds[] = {5489u, 1u, 3u, 0xdeadbeefu};

TEST(DistributionsTest, UniformIntsMatchTheDesktopLibrary) {
  if (!kDesktopLibrary) GTEST_SKIP() << "needs the desktop's standard library";
  // Small, odd and huge spans; the last two draw again for a large share of values.
  const std::pair<int, int> ranges[] = {{0, 0},
                                        {1, 2},
                                        {-5, 5},
                                        {0, 35},
                                        {0, INT_MAX},
                                        {INT_MIN, INT_MAX},
                                        {-2000000000, 2000000000},
                                        {INT_MIN, INT_MAX - 1}};
  for (unsigned seed : kSeeds) {
    for (const auto& [low, high] : ranges) {
      // Both generators are made afresh for each range, so a mismatch in one range cannot carry
      // into the next.
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_int_distribution<int> reference(low, high);
      for (int i = 0; i < kDraws; ++i)
        ASSERT_EQ(uniformInt(ours, low, high), reference(theirs)) << low << ".." << high;
      // Equal results are not enough: a redraw made on one side only would shift every later
      // number of a recorded game.
      EXPECT_EQ(ours, theirs);
    }
  }
}

TEST(DistributionsTest, UniformFloatsAndBernoulliMatchTheDesktopLibrary) {
  if (!kDesktopLibrary) GTEST_SKIP() << "needs the desktop's standard library";
  const std::pair<float, float> ranges[] = {{-25.0f, 25.0f}, {0.0f, 1.5f}, {100.0f, 350.0f}, {0.2f, 0.8f}};
  // 0 and 1 have a certain result, but they too must move the generator on exactly as the library
  // does.
  const double chances[] = {0.0, 0.4, 0.5, 0.9, 1.0};
  for (unsigned seed : kSeeds) {
    for (const auto& [low, high] : ranges) {
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_real_distribution<float> reference(low, high);
      for (int i = 0; i < kDraws; ++i)
        ASSERT_EQ(uniformFloat(ours, low, high), reference(theirs)) << low << ".." << high;
      EXPECT_EQ(ours, theirs);
    }
    for (double p : chances) {
      std::mt19937 ours(seed), theirs(seed);
      std::bernoulli_distribution reference(p);
      for (int i = 0; i < kDraws; ++i) ASSERT_EQ(bernoulli(ours, p), reference(theirs)) << p;
      EXPECT_EQ(ours, theirs);
    }
  }
}

TEST(DistributionsTest, NormalFloatsMatchTheDesktopLibraryIncludingTheKeptHalf) {
  if (!kDesktopLibrary) GTEST_SKIP() << "needs the desktop's standard library";
  const std::pair<float, float> shapes[] = {{0.0f, 20.0f}, {0.0f, 400.0f}, {3.0f, 0.5f}};
  for (unsigned seed : kSeeds) {
    for (const auto& [mean, stddev] : shapes) {
      std::mt19937 ours(seed), theirs(seed);
      // Normal values are made in pairs and the second is kept for the next call, so one object
      // has to serve the whole loop; a fresh one for each draw would lose that half and use up the
      // generator faster.
      NormalFloats normal(mean, stddev);
      std::normal_distribution<float> reference(mean, stddev);
      // An odd count leaves a kept half behind, as a throw's two draws from a fresh one do not.
      for (int i = 0; i < kDraws + 1; ++i)
        ASSERT_EQ(normal(ours), reference(theirs)) << mean << "," << stddev;
      EXPECT_EQ(ours, theirs);
    }
  }
}

TEST(DistributionsTest, DrawsStayInTheirRanges) {
  std::mt19937 engine(7);
  for (int i = 0; i < kDraws; ++i) {
    const int n = uniformInt(engine, -3, 4);
    // Both ends belong to an integer range. The float check below also admits its upper end, which
    // rounding can reach, while the canonical double must stay below 1.
    EXPECT_TRUE(n >= -3 && n <= 4) << n;
    const float f = uniformFloat(engine, 0.2f, 0.8f);
    EXPECT_TRUE(f >= 0.2f && f <= 0.8f) << f;
    const double c = canonicalDouble(engine);
    EXPECT_TRUE(c >= 0.0 && c < 1.0) << c;
  }
  // With a draw in [0, 1), chance 0 can never succeed and chance 1 can never fail.
  EXPECT_FALSE(bernoulli(engine, 0.0));
  EXPECT_TRUE(bernoulli(engine, 1.0));
}

}  // namespace
