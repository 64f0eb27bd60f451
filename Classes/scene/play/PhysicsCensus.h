// The game's live physics worlds, so the engine's live counts include their bodies.
#pragma once

class b2World;

namespace PhysicsCensus {

// Counts `world`'s bodies from now on; the caller keeps ownership and untracks it before deleting it.
void track(const b2World* world);
void untrack(const b2World* world);
// Bodies in every tracked world.
long bodyCount();

}  // namespace PhysicsCensus
