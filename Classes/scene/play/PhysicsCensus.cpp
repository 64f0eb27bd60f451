/*
 * Keeps a set of world pointers and sums their body counts on request; tracking a world twice
 * counts it once, and each non-null track call registers bodyCount with the engine.
 */
#include "PhysicsCensus.h"

#include <box2d/b2_world.h>

#include <set>

#include "engine/core/LiveCounts.h"

namespace PhysicsCensus {
namespace {

std::set<const b2World*>& worlds() {
  static std::set<const b2World*> tracked;
  return tracked;
}

}  // namespace

void track(const b2World* world) {
  if (!world) return;
  worlds().insert(world);
  engine::live::setSource(engine::live::Kind::Bodies, bodyCount);
}

void untrack(const b2World* world) { worlds().erase(world); }

long bodyCount() {
  long bodies = 0;
  for (const b2World* world : worlds()) bodies += world->GetBodyCount();
  return bodies;
}

}  // namespace PhysicsCensus
