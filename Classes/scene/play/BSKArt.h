// Animated art used by the game scene and its pieces: armature figures and particle systems.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace bskart {

// Loads an armature file into the armature data cache (once per file). Engine thread only.
void loadArmatureFile(const std::string& file);
// A new autoreleased armature node of a loaded armature.
engine::Node* createArmature(const std::string& name);
// Plays animation `index` of an armature made by createArmature.
void playAnimation(engine::Node* armature, int index);
// A new autoreleased particle system from a particle file.
engine::Node* createParticles(const std::string& file);

}  // namespace bskart
