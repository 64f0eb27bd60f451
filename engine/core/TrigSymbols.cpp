// The C library's single-precision sine, cosine and arc tangent, answered by engine::trig for a
// program whose C library computes other last bits than the desktop's (the browser build links this
// file into its program): the physics library and the game call these names, so every rotation
// rounds as it does on the desktop and a desktop-recorded game plays back the same.
#include "engine/core/FloatTrig.h"

extern "C" {

float sinf(float x) { return engine::trig::sin(x); }
float cosf(float x) { return engine::trig::cos(x); }
void sincosf(float x, float* sinOut, float* cosOut) { engine::trig::sincos(x, sinOut, cosOut); }
float atan2f(float y, float x) { return engine::trig::atan2(y, x); }
}
