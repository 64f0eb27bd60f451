// The limit of the frame replay: every recorded draw pre-baked once by our own renderer into a
// premultiplied a8r8g8b8 picture of its pixel box, so that a frame is one plain pixman OVER (or ADD)
// composite per draw, 1:1, with no transform, mask or tint left to apply.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

union pixman_image;

class IdealFrame {
 public:
  // Bakes `draws` as they land on a frame of `width` x `height` pixels.
  IdealFrame(const std::vector<engine::RecordedDraw>& draws, int width, int height);
  ~IdealFrame();
  IdealFrame(const IdealFrame&) = delete;
  IdealFrame& operator=(const IdealFrame&) = delete;

  // Composites the baked pieces onto `frame` (a8r8g8b8 or x8r8g8b8, already cleared).
  void composite(pixman_image* frame) const;
  size_t pieces() const { return pieces_.size(); }

 private:
  struct Piece {
    pixman_image* image;
    int x, y;
    bool additive;
  };
  std::vector<Piece> pieces_;
};

// Draws `draws` through `renderer` onto a frame cleared to `clear`, as the game drew them.
void replayThrough(engine::Renderer& renderer, const std::vector<engine::RecordedDraw>& draws,
                   const engine::Color4B& clear);
