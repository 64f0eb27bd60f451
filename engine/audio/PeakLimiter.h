// Keeps the summed mix below full scale: the mix is made in float, where several loud effects
// together pass 1.0, and the limiter turns the whole frame down just enough, then lets the level
// come back over a short release instead of clipping the peaks flat.
#pragma once

namespace engine {

class PeakLimiter {
 public:
  // Highest sample level let through (about -0.2 dBFS).
  static constexpr float kCeiling = 0.977f;

  explicit PeakLimiter(int sampleRate);
  // Limits `frames` interleaved frames of `channels` float samples in place; every channel of a
  // frame gets the same gain, so the stereo image holds.
  void process(float* samples, int frames, int channels);

 private:
  float gain_ = 1.0f;
  float release_;  // share of the way back to full gain per frame
};

}  // namespace engine
