// Random distributions over std::mt19937 that draw the same numbers on every standard library.
// The std:: ones are free to differ between libraries (the browser build's differs from the
// desktop's), so seeded games and replays use these. Each computes, step by step, what the
// desktop's library has always drawn, so games recorded before still play back.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

// A uniform double in [0, 1) from two 32-bit draws, the first the low part.
inline double canonicalDouble(std::mt19937& engine) {
  const double low = static_cast<double>(engine());
  const double high = static_cast<double>(engine());
  const double value = (low + high * 4294967296.0) / 18446744073709551616.0;
  return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

// A uniform float in [0, 1) from one 32-bit draw.
inline float canonicalFloat(std::mt19937& engine) {
  const float value = static_cast<float>(engine()) / 4294967296.0f;
  return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

// A uniform int in [low, high] (low <= high): one draw scaled by a 64-bit product, drawing again
// only in the sliver that would favour some values.
inline int uniformInt(std::mt19937& engine, int low, int high) {
  const std::uint32_t range = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
  if (range == UINT32_MAX)
    return static_cast<int>(static_cast<std::uint32_t>(engine()) + static_cast<std::uint32_t>(low));
  const std::uint32_t span = range + 1;
  std::uint64_t product = static_cast<std::uint64_t>(engine()) * span;
  if (static_cast<std::uint32_t>(product) < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(product) < threshold)
      product = static_cast<std::uint64_t>(engine()) * span;
  }
  return static_cast<int>(static_cast<std::uint32_t>(product >> 32) + static_cast<std::uint32_t>(low));
}

// A uniform float in [low, high).
inline float uniformFloat(std::mt19937& engine, float low, float high) {
  return canonicalFloat(engine) * (high - low) + low;
}

// True with probability p (0 <= p <= 1).
inline bool bernoulli(std::mt19937& engine, double p) { return canonicalDouble(engine) < p * 1.0; }

// Normal floats by the polar method: each accepted pair of draws gives two values, the second
// kept for the next call.
class NormalFloats {
 public:
  NormalFloats(float mean, float stddev) : mean_(mean), stddev_(stddev) {}

  float operator()(std::mt19937& engine) {
    float value;
    if (saved_) {
      saved_ = false;
      value = kept_;
    } else {
      float x, y, r2;
      do {
        // The 1 is taken away in double, as the desktop's library always has.
        x = static_cast<float>(2.0f * canonicalFloat(engine) - 1.0);
        y = static_cast<float>(2.0f * canonicalFloat(engine) - 1.0);
        r2 = x * x + y * y;
      } while (r2 > 1.0f || r2 == 0.0f);
      const float scale = std::sqrt(-2.0f * std::log(r2) / r2);
      kept_ = x * scale;
      saved_ = true;
      value = y * scale;
    }
    return value * stddev_ + mean_;
  }

 private:
  float mean_;
  float stddev_;
  float kept_ = 0.0f;
  bool saved_ = false;
};

}  // namespace engine
