// Draws every fixture outline (solid bodies green, sensors yellow, static blue, disabled grey),
// each body's centre and every joint as a line between its anchors, in points.
#include "BSKPhysicsOverlay.h"

#include <box2d/box2d.h>

#include "GameTool.h"

namespace {

const engine::Color4F kDynamicColour(0.3f, 1.0f, 0.3f, 0.9f);
const engine::Color4F kSensorColour(1.0f, 0.9f, 0.2f, 0.9f);
const engine::Color4F kStaticColour(0.3f, 0.6f, 1.0f, 0.9f);
const engine::Color4F kDisabledColour(0.6f, 0.6f, 0.6f, 0.6f);
const engine::Color4F kJointColour(0.2f, 1.0f, 1.0f, 0.9f);
const engine::Color4F kClear(0.0f, 0.0f, 0.0f, 0.0f);

// The order of the tests decides mixed cases: a disabled sensor shows grey, and a sensor on a
// static body shows yellow rather than blue.
engine::Color4F colourOf(const b2Body* body, const b2Fixture* fixture) {
  if (!body->IsEnabled()) return kDisabledColour;
  if (fixture->IsSensor()) return kSensorColour;
  return body->GetType() == b2_staticBody ? kStaticColour : kDynamicColour;
}

}  // namespace

BSKPhysicsOverlay* BSKPhysicsOverlay::create(b2World* world) {
  auto* overlay = new BSKPhysicsOverlay();
  if (!overlay->init()) {
    delete overlay;
    return nullptr;
  }
  overlay->world_ = world;
  overlay->autorelease();
  return overlay;
}

void BSKPhysicsOverlay::refresh() {
  // Clearing comes before the visibility test, so a refresh while hidden also wipes the last
  // drawing.
  clear();
  if (!isVisible() || !world_) return;
  for (const b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
    // Shape coordinates are local to the body: b2Mul turns and shifts them into world metres, and
    // phy2pix converts those to points.
    const b2Transform& xf = body->GetTransform();
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      const engine::Color4F colour = colourOf(body, fixture);
      const b2Shape* shape = fixture->GetShape();
      switch (shape->GetType()) {
        case b2Shape::e_circle: {
          auto* circle = static_cast<const b2CircleShape*>(shape);
          drawCircle(GameTool::phy2pix(b2Mul(xf, circle->m_p)), circle->m_radius * GameTool::kPointsPerMetre,
                     xf.q.GetAngle(), 16, true, colour);
          break;
        }
        case b2Shape::e_polygon: {
          auto* polygon = static_cast<const b2PolygonShape*>(shape);
          // Box2D caps a polygon at b2_maxPolygonVertices, so the loop below cannot run past this
          // array.
          engine::Vec2 points[b2_maxPolygonVertices];
          for (int i = 0; i < polygon->m_count; ++i)
            points[i] = GameTool::phy2pix(b2Mul(xf, polygon->m_vertices[i]));
          drawPolygon(points, polygon->m_count, kClear, 1.0f, colour);
          break;
        }
        case b2Shape::e_edge: {
          auto* edge = static_cast<const b2EdgeShape*>(shape);
          drawLine(GameTool::phy2pix(b2Mul(xf, edge->m_vertex1)),
                   GameTool::phy2pix(b2Mul(xf, edge->m_vertex2)), colour);
          break;
        }
        // Chain shapes have no case of their own and are not drawn.
        default:
          break;
      }
    }
    // This is the body's origin, which need not be its centre of mass; a body without fixtures
    // still gets its dot.
    drawDot(GameTool::phy2pix(body->GetPosition()), 2.0f, kJointColour);
  }
  for (const b2Joint* joint = world_->GetJointList(); joint; joint = joint->GetNext()) {
    drawLine(GameTool::phy2pix(joint->GetAnchorA()), GameTool::phy2pix(joint->GetAnchorB()), kJointColour);
    // The dot marks the A end. It also keeps a joint visible when both anchors coincide and the
    // line shrinks to nothing, as with a panel spring at rest.
    drawDot(GameTool::phy2pix(joint->GetAnchorA()), 1.5f, kJointColour);
  }
}
