#include "PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kReleaseSeconds = 0.25f;

}  // namespace

PeakLimiter::PeakLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(1, sampleRate))))) {}

void PeakLimiter::process(float* samples, int frames, int channels) {
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    gain_ += (1.0f - gain_) * release_;
    // Instant attack: the gain drops within the frame that would pass the ceiling.
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    if (gain_ >= 1.0f) continue;
    for (int c = 0; c < channels; ++c) frame[c] *= gain_;
  }
}

}  // namespace engine
