// Shapes kept as triangles and hairlines in node space, drawn in one batch.
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color4B toBytes(const Color4F& c) { return c.toColor4B(); }

// Point at an angle on a circle: 0 lies on the +x side and angles grow counter-clockwise where y
// points up.
Vec2 onCircle(const Vec2& center, float radius, float radians) {
  return center + Vec2(std::cos(radians), std::sin(radians)) * radius;
}

}  // namespace

DrawNode* DrawNode::create() {
  auto* node = new DrawNode();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

// Each triangle adds three consecutive vertices, the layout draw() relies on when it passes no
// index list. The texture coordinates stay at their default because shapes are drawn without a
// texture.
void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
  vertices_.push_back(Vertex{a, color, Vec2()});
  vertices_.push_back(Vertex{b, color, Vec2()});
  vertices_.push_back(Vertex{c, color, Vec2()});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  drawSolidCircle(position, radius, 24, color);
}

// Builds the body as two triangles offset by the normal, then puts a disc on each end as a round
// cap. From (0,0) to (10,0) with radius 2 the normal is (0,2), so the body spans y -2 to 2.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  Vec2 dir = (to - from).getNormalized();
  // Coinciding ends give no direction to take a normal from, so the segment becomes a dot.
  if (dir == Vec2::ZERO) {
    drawDot(from, radius, color);
    return;
  }
  Color4B c = toBytes(color);
  Vec2 n(-dir.y * radius, dir.x * radius);
  addTriangle(from - n, to - n, to + n, c);
  addTriangle(from - n, to + n, from + n, c);
  drawSolidCircle(from, radius, 16, color);
  drawSolidCircle(to, radius, 16, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  lines_.push_back(Line{from, to, toBytes(color)});
}

// `angle` is in degrees and sets where the outline starts, which is also where the optional spoke
// to the centre begins. Fewer than 3 segments are raised to 3, as fewer would not enclose an area.
void DrawNode::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                          const Color4F& color) {
  segments = std::max(segments, 3);
  float start = degreesToRadians(angle);
  Vec2 previous = onCircle(center, radius, start);
  for (int i = 1; i <= segments; ++i) {
    Vec2 next = onCircle(center, radius, start + 2 * kPi * float(i) / float(segments));
    drawLine(previous, next, color);
    previous = next;
  }
  if (drawLineToCenter) drawLine(onCircle(center, radius, start), center, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color) {
  segments = std::max(segments, 3);
  Color4B c = toBytes(color);
  Vec2 previous = onCircle(center, radius, 0);
  for (int i = 1; i <= segments; ++i) {
    Vec2 next = onCircle(center, radius, 2 * kPi * float(i) / float(segments));
    addTriangle(center, previous, next, c);
    previous = next;
  }
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
  if (!points || count < 2) return;
  if (count >= 3 && fill.a > 0) drawSolidPoly(points, count, fill);
  // The border runs along the closed outline, the modulo joining the last point to the first. Half
  // the width goes in as radius, so it straddles the edge.
  if (borderWidth > 0 && border.a > 0) {
    for (int i = 0; i < count; ++i)
      drawSegment(points[i], points[(i + 1) % count], borderWidth * 0.5f, border);
  }
}

// Fans out from points[0]: five points give (0,1,2), (0,2,3) and (0,3,4). The outline must
// therefore be convex, or at least wholly visible from its first point.
void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
  if (!points || count < 3) return;
  Color4B c = toBytes(color);
  for (int i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], c);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  Vec2 p[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  for (int i = 0; i < 4; ++i) drawLine(p[i], p[(i + 1) % 4], color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  Vec2 p[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  drawSolidPoly(p, 4, color);
}

void DrawNode::clear() {
  vertices_.clear();
  lines_.clear();
}

Rect DrawNode::getShapesBounds() const {
  // Without this return the untouched infinities below would end up in the rectangle.
  if (vertices_.empty() && lines_.empty()) return Rect::ZERO;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  auto grow = [&](const Vec2& p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  };
  for (const Vertex& v : vertices_) grow(v.position);
  for (const Line& l : lines_) {
    grow(l.from);
    grow(l.to);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!renderer) return;
  std::uint8_t opacity = getDisplayedOpacity();
  if (!vertices_.empty()) {
    // The transformed copy goes to world_, so vertices_ keeps its node-space positions and own
    // alpha for the next frame. Fading works on the copy: alpha 200 at opacity 128 becomes 200 *
    // 128 / 255 = 100.
    world_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
      world_[i] = vertices_[i];
      world_[i].position = nodeToWorld.apply(vertices_[i].position);
      world_[i].color.a = std::uint8_t(unsigned(vertices_[i].color.a) * opacity / 255);
    }
    renderer->drawTriangles(nullptr, blend_, world_.data(), int(world_.size()), nullptr, 0);
  }
  // Lines go out after the triangles whatever order they were added in, so they are submitted on
  // top of the filled shapes.
  for (const Line& l : lines_) {
    Color4B color = l.color;
    color.a = std::uint8_t(unsigned(color.a) * opacity / 255);
    renderer->drawLine(nodeToWorld.apply(l.from), nodeToWorld.apply(l.to), color);
  }
}

}  // namespace engine
