// The baseline of the frame replay: the recorded quads composited with pixman in the plainest way, one
// composite per quad (a translation or an affine map, nearest sampling), no bookkeeping of our own.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

union pixman_image;

void compositePlainly(pixman_image* frame, const std::vector<engine::RecordedDraw>& draws);
