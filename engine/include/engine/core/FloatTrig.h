// Single-precision sine, cosine and arc tangent with the same bits on every platform: the
// results the desktop's C library gives on x86-64 (its FMA path), in plain IEEE double and float
// arithmetic with explicit fused multiply-adds. The physics rotates its bodies through these, so a
// seed plays the same game on the desktop and in the browser (docs/web.md, "Page addresses and tests").
#pragma once

namespace engine::trig {

float sin(float x);
float cos(float x);
void sincos(float x, float* sinOut, float* cosOut);
float atan2(float y, float x);

}  // namespace engine::trig
