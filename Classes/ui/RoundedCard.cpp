/*
 * Builds the panel as a single polygon, walking counter-clockwise through the four corner arcs
 * from the right edge.
 */
#include "RoundedCard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawNode.h"

engine::DrawNode* createRoundedCard(const engine::Size& size, float radius, const engine::Color4F& fill) {
  engine::DrawNode* card = engine::DrawNode::create();
  // Limits the radius to half the shorter side: a 200 by 40 card asked for 28 gets 20.
  const float r = std::min({radius, size.width * 0.5f, size.height * 0.5f});
  // One convex outline (a quarter circle per corner), so a translucent fill has no darker overlaps.
  constexpr int kStepsPerCorner = 8;
  // The order must match the angles below: corner 0 is top right and sweeps 0 to 90 degrees,
  // corner 1 is top left and sweeps 90 to 180.
  const engine::Vec2 centres[] = {
      {size.width - r, size.height - r}, {r, size.height - r}, {r, r}, {size.width - r, r}};
  std::vector<engine::Vec2> outline;
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of each arc are included, giving 9 points a corner and 36 in all; the straight
    // edges join them.
    for (int step = 0; step <= kStepsPerCorner; ++step) {
      const float angle =
          static_cast<float>(M_PI) * 0.5f * (corner + static_cast<float>(step) / kStepsPerCorner);
      outline.push_back(centres[corner] + engine::Vec2(r * std::cos(angle), r * std::sin(angle)));
    }
  }
  card->drawSolidPoly(outline.data(), static_cast<int>(outline.size()), fill);
  card->setContentSize(size);
  return card;
}
