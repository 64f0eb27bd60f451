/*
 * Defines shared constants and the arithmetic for rectangles, colours and 2D affine transforms. A
 * transform maps x to a*x + c*y + tx and y to b*x + d*y + ty. concat is the base of translated,
 * rotatedClockwise and scaled, which each put their step before the existing transform.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

const AffineTransform AffineTransform::IDENTITY{};

// A zero rectangle still counts as a point: joining {0, 0, 0, 0} with {10, 10, 5, 5} gives {0, 0,
// 15, 15}.
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX());
  float minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX());
  float maxY = std::max(getMaxY(), r.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Color4B Color4F::toColor4B() const {
  // Clamping keeps the value within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 127.5,
  // then 128.
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return Color4B(to8(r), to8(g), to8(b), to8(a));
}

// Rotation can make any corner the outermost, so all four are mapped and the upright box around
// them is returned.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                     apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The result applies this transform first and p second; swapping them generally gives a different
// transform.
AffineTransform AffineTransform::concat(const AffineTransform& p) const {
  return {a * p.a + b * p.c, a * p.b + b * p.d,          c * p.a + d * p.c,
          c * p.b + d * p.d, tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  // A zero determinant, as from a scale of 0, has no inverse, and dividing by it would spread
  // infinities.
  if (det == 0) return IDENTITY;
  float inv = 1.0f / det;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(float x, float y) const {
  AffineTransform t{1, 0, 0, 1, x, y};
  return t.concat(*this);
}

AffineTransform AffineTransform::rotatedClockwise(float degrees) const {
  // Negated because a positive angle turns counterclockwise with y up: 90 degrees takes (1, 0) to
  // (0, -1).
  float r = -degreesToRadians(degrees);
  float cs = std::cos(r), sn = std::sin(r);
  AffineTransform t{cs, sn, -sn, cs, 0, 0};
  return t.concat(*this);
}

AffineTransform AffineTransform::scaled(float sx, float sy) const {
  AffineTransform t{sx, 0, 0, sy, 0, 0};
  return t.concat(*this);
}

}  // namespace engine
