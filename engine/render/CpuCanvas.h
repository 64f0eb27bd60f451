// Draws quads and triangles straight into a frame surface's pixels on the CPU with pixman:
// upright pictures and fills as composites, turned or skewed ones through an affine sample.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;
struct SDL_PixelFormat;
union pixman_image;
struct pixman_transform;

namespace engine {

class Texture2D;
struct AffineSource;

class CpuCanvas {
 public:
  // Composites into `frame`'s pixels (not owned; it must outlive the canvas).
  explicit CpuCanvas(SDL_Surface* frame);
  ~CpuCanvas();
  CpuCanvas(const CpuCanvas&) = delete;
  CpuCanvas& operator=(const CpuCanvas&) = delete;

  // Whether the frame's pixel layout is one this canvas draws into.
  bool isUsable() const { return frame_ != nullptr; }

  // Composites into `frame` from now on (null: nothing); the same surface again changes nothing.
  void setFrame(SDL_Surface* frame);

  // What the copies at drawn size have cost so far, over every canvas of the run (engine thread).
  static const SizedCopyTotals& copyTotals() { return totals_; }

  // Sets every pixel of the frame to `color` as it is (no blending), as SDL's clear does but with pixman's
  // faster fill. False when there is no frame.
  bool clear(const Color4B& color);

  // Starts a frame of the screen: copies of pictures not drawn for a while are let go (every quarter
  // second).
  void beginFrame();

  // Restricts drawing to a pixel rectangle; null lifts the restriction. An empty one hides everything.
  void setClip(const Rect* pixels);

  // One quad, corners bottom left, bottom right, top right, top left, positions already in pixels.
  // False when this canvas cannot draw it (the caller draws it another way).
  bool drawQuad(Texture2D* texture, BlendMode blend, const Vertex given[4]);
  // Triangles by index list (null: consecutive triples), positions in pixels. False as for drawQuad.
  bool drawTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);

 private:
  // A picture cut from a texture at one drawn size and tint: texel corners, pixel size, colour.
  struct SizedKey {
    std::uint64_t texture;  // its id: copies do not keep a texture alive
    unsigned version;       // of the texture's pixels
    int u0, v0, u1, v1, u3, v3;
    int width, height;
    std::uint32_t tint;
    bool operator<(const SizedKey& o) const {
      return std::tie(texture, version, u0, v0, u1, v1, u3, v3, width, height, tint) <
             std::tie(o.texture, o.version, o.u0, o.v0, o.u1, o.v1, o.u3, o.v3, o.width, o.height, o.tint);
    }
  };
  // Rows [y0, y1) of a copy whose pixels that are not clear lie in columns [x0, x1); `opaque` when every
  // pixel of that box fully covers (laid over the frame it is a plain copy).
  struct Band {
    int x0, y0, x1, y1;
    bool opaque;
  };
  struct SizedCopy {
    pixman_image* image = nullptr;
    long bytes = 0;
    unsigned long lastUsed = 0;
    // What is drawn of the copy, top to bottom: the clear rest of a full-screen layer (more than half of
    // its pixels in a game) is neither read nor blended.
    std::vector<Band> bands;
  };
  // Rows looked at as one before bands join: a layer's shape is followed this closely.
  static constexpr int kBandRows = 32;
  // Clear pixels two bands may add by joining and still join, at the least.
  static constexpr long kBandJoinPixels = 64 * 64;
  // Whether `band`, right below `above`, is drawn with it as one box.
  static bool joins(const Band& above, const Band& band);
  // The bands of `picture`, a copy of four 8-bit channels with alpha.
  static std::vector<Band> bandsOf(pixman_image* picture);
  // Draws the copy's bands, its top left at (x, y): opaque ones copied when drawn unfaded and not
  // additive, the others laid over (or added), faded by `color`'s alpha.
  void drawBands(const SizedCopy& copy, BlendMode blend, const Color4B& color, int x, int y);
  static constexpr unsigned long kSizedKeepFrames = 120;  // two seconds unused, then let go
  static constexpr unsigned long kSizedSweepFrames = 15;  // copies let go are looked for this often
  static constexpr size_t kSizedBudgetBytes = 24u << 20;  // copies kept at most, or kSizedBudgetFrames' worth
  // A game screen stacks about six full-screen layers (backgrounds, clouds, cards) beside its sheets: the
  // budget holds that twice over, so that copies in use are not evicted and made again.
  static constexpr size_t kSizedBudgetFrames = 12;
  // The bytes copies may hold on this frame, beyond the copies in view, which are never evicted.
  size_t sizedBudget() const {
    return std::max(kSizedBudgetBytes, kSizedBudgetFrames * size_t(frameWidth_) * size_t(frameHeight_) * 4);
  }

  // The copy for `key` sampled from the image `makeSource()` gives (mapped with the box at (x, y)), made
  // the second frame it is asked for; null when it is not made (yet, or too big).
  template <typename MakeSource>
  const SizedCopy* sizedCopy(const SizedKey& key, MakeSource&& makeSource, int x, int y);
  void dropSized(SizedCopy& copy);
  bool evictOldestSized();

  // The one colour of the corners, or false when they differ.
  static bool uniformColor(const Vertex* vertices, const int* order, int count, Color4B& out);
  // Composites `texture` mapped by the affine map through three corners (a, b, c: a parallelogram with
  // sides a-b and a-c), or only inside `triangles` (three pixel points each) when not empty.
  void compositeMapped(Texture2D* texture, BlendMode blend, const Color4B& color, const Vertex* a,
                       const Vertex* b, const Vertex* c, const std::vector<Vec2>& triangles);
  // Fills the triangles (three pixel points each) with one colour.
  void compositeSolid(BlendMode blend, const Color4B& color, const std::vector<Vec2>& triangles);
  // Turned pieces up to this many pixels are blended by our own loop: pixman's set-up for a transformed
  // composite costs more than their pixels.
  static constexpr int kDirectBlendPixels = 64 * 64;
  // Blends `source` mapped by `map` times `color` into the frame's box (x0, y0)-(x1, y1), cut by the clip.
  void blendDirect(const AffineSource& source, const pixman_transform& map, BlendMode blend,
                   const Color4B& color, int x0, int y0, int x1, int y1);
  // Copies the box (sx, sy, w, h) of the opaque picture `src` onto the frame, the picture's top left at
  // (x, y), cut by the clip.
  void blit(pixman_image* src, int sx, int sy, int w, int h, int x, int y);
  // Draws `src` (a picture, or a solid colour image) times `color` onto the frame over the box at (x, y),
  // or only inside `triangles` when not empty. `src` is read at frame coordinates less the origin.
  void composite(pixman_image* src, BlendMode blend, const Color4B& color, int x, int y, int w, int h,
                 const std::vector<Vec2>& triangles, int srcOriginX = 0, int srcOriginY = 0);

  // A scratch picture of the frame's channel order at least `width` x `height` big, kept from draw to draw;
  // null when it cannot be made.
  pixman_image* scratch(int width, int height);

  pixman_image* frame_ = nullptr;
  void* framePixels_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0, framePitch_ = 0;
  struct FreeFormat {
    void operator()(SDL_PixelFormat* format) const;
  };
  std::unique_ptr<SDL_PixelFormat, FreeFormat> frameFormat_;  // the frame's, to map a clear colour
  // Copies and scratch images take the frame's channel order, so compositing them is a plain blend.
  std::uint32_t copyFormat_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // pixel box drawing may touch
  pixman_image* scratch_ = nullptr;  // tinted draws are coloured here before they are blended
  std::map<SizedKey, SizedCopy> sized_;
  size_t sizedBytes_ = 0;
  unsigned long frameNumber_ = 0;
  static SizedCopyTotals totals_;
};

}  // namespace engine
