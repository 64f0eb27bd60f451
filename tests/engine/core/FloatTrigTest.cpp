#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/FloatTrig.h"

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float floatOf(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// What the desktop's C library answers (x86-64, its FMA path). Most are inputs that recorded games
// met, where the browser's library rounds the other way: a body's angle in the physics, a throw's
// direction; the rest take the other reductions (near 120, large arguments).
struct SinCosCase {
  std::uint32_t x, sin, cos;
};
constexpr SinCosCase kSinCos[] = {
    {0x3d4428fc, 0x3d4415cb, 0x3f7fb4dc},  // 0.0478906: a joint's angle, the first one to part
    {0x3dcf6c79, 0x3dcf11bd, 0x3f7eb028},  // 0.101281
    {0x3fa7b83c, 0x3f775d21, 0x3e83ddad},  // 1.31031: a throw's direction
    {0x4082e257, 0xbf500429, 0xbf153725},  // 4.09013: reduced by pi/2
    {0x42ef0000, 0x3df41c90, 0x3f7e2cc9},  // 119.5: still reduced by pi/2
    {0xc2f00000, 0xbf14a2ef, 0x3f506e2a},  // -120: the first one reduced through the table
    {0x49742400, 0xbeb33259, 0x3f6fcefd},  // 1e6
    {0x7f61b1e6, 0x3f5ff9c4, 0xbef7f57c},  // 3e38
};

struct Atan2Case {
  std::uint32_t y, x, angle;
};
constexpr Atan2Case kAtan2[] = {
    {0x4480b7d8, 0x4382c057, 0x3fa93ab9},                                        // throws' directions
    {0x4439e918, 0x43448c7c, 0x3fa7fcb6}, {0xc0400000, 0xbf800000, 0xbff23efa},  // third quadrant
    {0x5a81fbee, 0x4dd2ce07, 0x3fc90fdb},  // |y/x| past 2^25: taken as a right angle
    {0x3200b50a, 0xa56861de, 0x3fc90fda},  // the same with x < 0
};

TEST(FloatTrigTest, ComputesTheDesktopLibrarysBits) {
  for (const SinCosCase& c : kSinCos) {
    SCOPED_TRACE(testing::Message() << std::hex << "x 0x" << c.x);
    const float x = floatOf(c.x);
    float s = 0, co = 0;
    engine::trig::sincos(x, &s, &co);
    EXPECT_EQ(bitsOf(s), c.sin);
    EXPECT_EQ(bitsOf(co), c.cos);
    EXPECT_EQ(bitsOf(engine::trig::sin(x)), c.sin);
    EXPECT_EQ(bitsOf(engine::trig::cos(x)), c.cos);
  }
  for (const Atan2Case& c : kAtan2) {
    SCOPED_TRACE(testing::Message() << std::hex << "y 0x" << c.y << " x 0x" << c.x);
    EXPECT_EQ(bitsOf(engine::trig::atan2(floatOf(c.y), floatOf(c.x))), c.angle);
  }
}

TEST(FloatTrigTest, EdgeValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(bitsOf(engine::trig::sin(-0.0f)), bitsOf(-0.0f));
  EXPECT_EQ(engine::trig::sin(1e-5f), 1e-5f);  // below 2^-12 the sine is the argument
  EXPECT_EQ(engine::trig::cos(1e-5f), 1.0f);
  EXPECT_TRUE(std::isnan(engine::trig::sin(inf)));
  EXPECT_TRUE(std::isnan(engine::trig::cos(-inf)));
  EXPECT_TRUE(std::isnan(engine::trig::sin(nan)));
  float s = 0, c = 0;
  engine::trig::sincos(inf, &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));

  const float pi = 3.14159274f, halfPi = 1.57079637f;
  EXPECT_EQ(engine::trig::atan2(0.0f, -1.0f), pi);
  EXPECT_EQ(engine::trig::atan2(-0.0f, -1.0f), -pi);
  EXPECT_EQ(bitsOf(engine::trig::atan2(-0.0f, 1.0f)), bitsOf(-0.0f));
  EXPECT_EQ(engine::trig::atan2(-2.0f, 0.0f), -halfPi);
  EXPECT_EQ(engine::trig::atan2(inf, inf), pi / 4);
  EXPECT_EQ(engine::trig::atan2(-inf, -inf), -3 * pi / 4);
  EXPECT_EQ(engine::trig::atan2(1.0f, -inf), pi);
  EXPECT_EQ(engine::trig::atan2(5.0f, 1.0f), engine::trig::atan2(10.0f, 2.0f));  // x == 1 takes a shortcut
  EXPECT_TRUE(std::isnan(engine::trig::atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(engine::trig::atan2(1.0f, nan)));
}

// Every result within one unit in the last place of the true value (double arithmetic stands in).
TEST(FloatTrigTest, StaysWithinAnUlpAcrossTheCircle) {
  for (float x = -20.0f; x < 20.0f; x += 0.00137f) {
    SCOPED_TRACE(x);
    const double s = std::sin(static_cast<double>(x)), c = std::cos(static_cast<double>(x));
    EXPECT_LE(std::fabs(engine::trig::sin(x) - s),
              std::nextafter(std::fabs(static_cast<float>(s)), 2.0f) - std::fabs(static_cast<float>(s)));
    EXPECT_LE(std::fabs(engine::trig::cos(x) - c),
              std::nextafter(std::fabs(static_cast<float>(c)), 2.0f) - std::fabs(static_cast<float>(c)));
    const float y = x * 0.7f - 3.0f;
    const double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
    EXPECT_LE(
        std::fabs(engine::trig::atan2(y, x) - a),
        2 * (std::nextafter(std::fabs(static_cast<float>(a)), 4.0f) - std::fabs(static_cast<float>(a))));
  }
}

}  // namespace
