// Each recorded draw baked alone onto a clear frame by our renderer, its box cut out as a picture.
#include "IdealComposite.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Each draw sets its own clip and removes it again, so none leaks into the next. Empty indices
// mean one quad of four vertices, otherwise the indices list triangles.
void replayThrough(engine::Renderer& renderer, const std::vector<engine::RecordedDraw>& draws,
                   const engine::Color4B& clear) {
  renderer.clear(clear);
  for (const engine::RecordedDraw& draw : draws) {
    if (draw.clipped) renderer.pushClipRect(draw.clip);
    if (draw.indices.empty()) {
      renderer.drawQuad(draw.texture.get(), draw.blend, draw.vertices.data());
    } else {
      renderer.drawTriangles(draw.texture.get(), draw.blend, draw.vertices.data(), int(draw.vertices.size()),
                             draw.indices.data(), int(draw.indices.size()));
    }
    if (draw.clipped) renderer.popClipRect();
  }
  // Finishes pending drawing, because the baking below copies the surface's pixels as soon as this
  // returns.
  renderer.flush();
}

IdealFrame::IdealFrame(const std::vector<engine::RecordedDraw>& draws, int width, int height) {
  SDL_Surface* bake = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // The software renderer draws straight into the memory of `bake`, so baked pixels can be copied
  // without a read-back.
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(bake);
  {
    // Lives in an inner block so that it ends before the SDL renderer and surface it was given are
    // destroyed.
    engine::Renderer renderer(sdl, bake);
    renderer.setDesignToPixel(engine::AffineTransform::IDENTITY);
    for (const engine::RecordedDraw& draw : draws) {
      // The draw's pixel box: its corners, cut by its clip and the frame.
      float x0 = draw.vertices[0].position.x, y0 = draw.vertices[0].position.y, x1 = x0, y1 = y0;
      for (const engine::Vertex& v : draw.vertices) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
      }
      if (draw.clipped) {
        x0 = std::max(x0, draw.clip.getMinX()), y0 = std::max(y0, draw.clip.getMinY());
        x1 = std::min(x1, draw.clip.getMaxX()), y1 = std::min(y1, draw.clip.getMaxY());
      }
      // One spare pixel on each side, kept inside the frame: x from 10.3 to 20.6 gives columns 9
      // up to, not including, 22.
      const int bx0 = std::max(0, int(std::floor(x0)) - 1), by0 = std::max(0, int(std::floor(y0)) - 1);
      const int bx1 = std::min(width, int(std::ceil(x1)) + 1), by1 = std::min(height, int(std::ceil(y1)) + 1);
      // A draw that is clipped away or off the frame leaves no piece, so there may be fewer pieces
      // than draws.
      if (bx1 <= bx0 || by1 <= by0) continue;
      // Clearing to transparent each time keeps earlier draws out of this picture.
      replayThrough(renderer, {draw}, engine::Color4B(0, 0, 0, 0));
      // With null bits pixman allocates and owns the pixels. Its stride may differ from the
      // surface's pitch, hence the copy row by row.
      pixman_image_t* piece = pixman_image_create_bits(PIXMAN_a8r8g8b8, bx1 - bx0, by1 - by0, nullptr, 0);
      auto* to = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(piece));
      const int toStride = pixman_image_get_stride(piece);
      const auto* from = static_cast<const std::uint8_t*>(bake->pixels);
      for (int row = by0; row < by1; ++row)
        std::memcpy(to + size_t(row - by0) * size_t(toStride),
                    from + size_t(row) * size_t(bake->pitch) + size_t(bx0) * 4, size_t(bx1 - bx0) * 4);
      // Keeps the blend for later, as the piece meets the real background only in composite().
      pieces_.push_back(Piece{piece, bx0, by0, draw.blend == engine::BlendMode::Additive});
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(bake);
}

IdealFrame::~IdealFrame() {
  for (const Piece& piece : pieces_) pixman_image_unref(piece.image);
}

void IdealFrame::composite(pixman_image* frame) const {
  // Pieces go down in recorded order, since OVER gives another result when overlapping pieces swap
  // places.
  for (const Piece& piece : pieces_)
    pixman_image_composite32(piece.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, piece.image, nullptr, frame, 0,
                             0, 0, 0, piece.x, piece.y, pixman_image_get_width(piece.image),
                             pixman_image_get_height(piece.image));
}
