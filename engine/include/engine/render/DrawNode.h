// A node that draws shapes it collects: dots, segments, circles, polygons and rectangles
// (physics debug overlays, masks). Shapes stay until clear().
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class DrawNode : public Node {
 public:
  // An empty, autoreleased node.
  static DrawNode* create();

  // Positions in the node's own space; colours as drawn (alpha blended, times the displayed opacity).
  void drawDot(const Vec2& position, float radius, const Color4F& color);
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                  const Color4F& color);
  void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color);
  // A convex polygon, filled with `fill` and outlined `borderWidth` wide in `border`.
  void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                   const Color4F& border);
  void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void clear();

  void setBlendMode(BlendMode mode) { blend_ = mode; }

  // Smallest rectangle holding everything drawn, in node space (Rect::ZERO when empty).
  Rect getShapesBounds() const;

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  DrawNode() = default;
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);

  struct Line {
    Vec2 from, to;
    Color4B color;
  };
  std::vector<Vertex> vertices_;  // triangles, node space
  std::vector<Line> lines_;       // hairlines (one pixel at least), node space
  std::vector<Vertex> world_;     // scratch: triangles in design space while drawing
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
