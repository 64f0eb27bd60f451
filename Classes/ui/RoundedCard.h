// The rounded panel the game draws behind its toasts and confirm cards.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class DrawNode;
}

// A filled rounded rectangle of `size` with its bottom-left corner at the node's origin
// (autoreleased); `radius` is the corner radius in points.
engine::DrawNode* createRoundedCard(const engine::Size& size, float radius, const engine::Color4F& fill);
