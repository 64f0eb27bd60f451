// Design-space drawing on SDL with a geometry batch per texture and blend mode.
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "CpuCanvas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Draws coloured and textured triangles given in design coordinates, turning them into target
// pixels on the CPU. A draw is offered to the CpuCanvas first where that applies; otherwise its
// vertices join a batch that flush sends to SDL in one call. A batch has one texture and one blend
// mode, and changes of clip or target flush it first, because SDL applies those to what is drawn
// later. The targets_ stack holds a transform and a clip list per target, with the frame itself at
// the bottom. Live renderers are listed here, and getCurrent returns the newest.
std::vector<Renderer*>& liveRenderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

SDL_BlendMode toSDL(BlendMode mode) {
  switch (mode) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::None:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Mask:
      // Ignores the source colour and multiplies what is already there, colour and alpha, by the
      // source alpha: an alpha of 128 roughly halves it, 255 keeps it and 0 wipes it.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::Premultiplied:
      // The source colour already carries its alpha, so it is added with factor one; only the
      // destination is scaled by one minus the source alpha.
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::Normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Copies the bytes instead of shifting them together, so the memory order stays r, g, b, a on any
// byte order. flush depends on this when it passes the array to SDL as SDL_Color.
std::uint32_t packColor(const Color4B& c) {
  SDL_Color sdl{c.r, c.g, c.b, c.a};
  std::uint32_t packed;
  static_assert(sizeof(sdl) == sizeof(packed), "SDL_Color is four bytes");
  SDL_memcpy(&packed, &sdl, sizeof(packed));
  return packed;
}

// Pixel rectangle (integers) covering a transformed design rectangle.
Rect pixelBounds(const AffineTransform& designToPixel, const Rect& designRect) {
  Rect r = designToPixel.apply(designRect);
  // Rounds the edges rather than the size, so rectangles that share an edge still meet: 0 to 10.4
  // and 10.4 to 20 become 0 to 10 and 10 to 20.
  float x0 = std::floor(r.getMinX() + 0.5f), y0 = std::floor(r.getMinY() + 0.5f);
  float x1 = std::floor(r.getMaxX() + 0.5f), y1 = std::floor(r.getMaxY() + 0.5f);
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  // Rectangles that do not overlap give a size of zero, never a negative one: 0 to 10 against 20
  // to 30 starts at 20 with width 0. applyClip handles that case on its own.
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
  SDL_RendererInfo info;
  // The flags are read only after SDL has filled info, which is uninitialised until then; the
  // order of the conditions matters.
  software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The bottom entry stands for the frame and has no texture. popTarget refuses to remove it, so
  // the stack is never empty while the renderer lives.
  targets_.push_back(Target{nullptr, AffineTransform::IDENTITY, {}});
  liveRenderers().push_back(this);
}

Renderer::Renderer(SDL_Renderer* sdl, SDL_Surface* frame) : Renderer(sdl) {
  // The compositor writes straight into the surface's memory, so it is tried only when SDL itself
  // renders in software.
  if (software_ && frame) startCanvas(frame);
}

Renderer::Renderer(SDL_Renderer* sdl, SDL_Window* window) : Renderer(sdl) {
  if (!software_ || !window) return;
  SDL_Surface* frame = SDL_GetWindowSurface(window);
  if (!frame) {
    logInfo("render", "the window has no surface to composite into (%s); drawing through SDL",
            SDL_GetError());
    return;
  }
  // Kept so that clear can ask the window for its surface again, since SDL makes a new one after a
  // resize.
  window_ = window;
  startCanvas(frame);
}

void Renderer::startCanvas(SDL_Surface* frame) {
  canvas_ = std::make_unique<CpuCanvas>(frame);
  if (!canvas_->isUsable()) {
    logInfo("render", "frame pixel format %s has no CPU compositor; drawing through SDL",
            SDL_GetPixelFormatName(frame->format->format));
    // Dropping an unusable canvas lets the rest of the class take a non-null canvas_ to mean that
    // the compositor is in use.
    canvas_.reset();
  }
}

Renderer::~Renderer() {
  std::set<Texture2D*> textures;
  // The registry is emptied before the textures let go, so a call back into unregisterTexture
  // would not disturb the loop, which walks the local set.
  textures.swap(textures_);
  for (Texture2D* texture : textures) texture->releaseSDLTexture();
  auto& live = liveRenderers();
  // Renderers may be destroyed in any order; getCurrent then falls back to the newest one left.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Renderer* Renderer::getCurrent() {
  auto& live = liveRenderers();
  return live.empty() ? nullptr : live.back();
}

void Renderer::applyView(const View& view) {
  // Three mapped points are enough to recover an affine transform: the origin gives the
  // translation and the two unit steps give the columns. If (0,0) lands on (100,50) and (1,0) on
  // (102,50), then a is 2, b is 0, tx is 100 and ty is 50.
  Vec2 origin = view.designToFramePixel(Vec2(0, 0));
  Vec2 unitX = view.designToFramePixel(Vec2(1, 0)) - origin;
  Vec2 unitY = view.designToFramePixel(Vec2(0, 1)) - origin;
  AffineTransform t;
  t.a = unitX.x;
  t.b = unitX.y;
  t.c = unitY.x;
  t.d = unitY.y;
  t.tx = origin.x;
  t.ty = origin.y;
  setDesignToPixel(t);
}

const SizedCopyTotals& Renderer::sizedCopyTotals() { return CpuCanvas::copyTotals(); }

void Renderer::setDesignToPixel(const AffineTransform& designToPixel) {
  flush();
  // Changes the frame's transform even while an off-screen target is on top; pushed targets bring
  // their own.
  targets_.front().designToPixel = designToPixel;
}

AffineTransform Renderer::getDesignToPixel() const { return current().designToPixel; }

int Renderer::getTargetWidth() const {
  if (current().texture) return current().texture->getPixelsWide();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int Renderer::getTargetHeight() const {
  if (current().texture) return current().texture->getPixelsHigh();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

void Renderer::clear(const Color4B& color) {
  flush();
  if (onCanvas() && window_) canvas_->setFrame(SDL_GetWindowSurface(window_));  // re-made by a resize
  if (canvas_) SDL_RenderFlush(sdl_);  // the compositor writes the same pixels next
  // The compositor's fill is the faster one; SDL clears what it cannot reach (a target, or no frame).
  if (!onCanvas() || !canvas_->clear(color)) {
    // SDL may queue the clear, so with a canvas present it is flushed straight away. Otherwise it
    // could run after the compositor's first draws and wipe them out.
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
    if (canvas_) SDL_RenderFlush(sdl_);
  }
  if (onCanvas()) canvas_->beginFrame();
}

void Renderer::flush() {
  if (batchIndices_.empty()) return;
  // With a texture, SDL takes the blend mode from the texture; without one it uses the renderer's
  // draw blend mode. That is why the mode is set in two different places.
  SDL_Texture* texture = batchTexture_ ? batchTexture_->getSDLTexture(this) : nullptr;
  if (texture) {
    SDL_SetTextureBlendMode(texture, toSDL(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, toSDL(batchBlend_));
  }
  int vertexCount = int(batchColor_.size());
  // The strides are bytes from one vertex to the next: two floats for positions and for texture
  // coordinates, four bytes for a packed colour. A failure is logged and the batch is still
  // cleared, so the same triangles are not tried again.
  if (SDL_RenderGeometryRaw(sdl_, texture, batchXY_.data(), 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(batchColor_.data()), sizeof(std::uint32_t),
                            batchUV_.data(), 2 * sizeof(float), vertexCount, batchIndices_.data(),
                            int(batchIndices_.size()), sizeof(int)) != 0) {
    logError("render", "drawing %d triangles failed: %s", int(batchIndices_.size() / 3), SDL_GetError());
  }
  ++drawCalls_;
  // Pushes SDL's own queue out as well, so that these triangles are in the frame before the
  // compositor draws over them.
  if (canvas_) SDL_RenderFlush(sdl_);
  clearBatch();
}

// Leaves batchTexture_ and batchBlend_ as they are, so the next draw with the same state goes on
// without another flush. The vectors also keep their capacity for the next batch.
void Renderer::clearBatch() {
  batchXY_.clear();
  batchColor_.clear();
  batchUV_.clear();
  batchIndices_.clear();
}

void Renderer::drawScreen(const View& view, Scene* scene) {
  // The transform has to be set before pushClipRect, which uses it to turn the visible area into
  // pixels. Without a scene the result is a plain black frame.
  applyView(view);
  clear(Color4B(0, 0, 0, 255));
  if (scene) {
    // Nothing of the scene spills into the letterbox strips.
    pushClipRect(Rect(view.getVisibleOrigin(), view.getVisibleSize()));
    scene->visit(this, AffineTransform::IDENTITY);
    popClipRect();
  }
  flush();
}

// Works on a copy, so the caller's vertices stay in design coordinates. The canvas and the
// recorder take the result; the SDL batch does the same conversion in appendVertices.
std::vector<Vertex> Renderer::toPixels(const Vertex* vertices, int count) const {
  const AffineTransform& t = current().designToPixel;
  std::vector<Vertex> out(vertices, vertices + count);
  for (Vertex& v : out)
    v.position =
        Vec2(t.a * v.position.x + t.c * v.position.y + t.tx, t.b * v.position.x + t.d * v.position.y + t.ty);
  return out;
}

void Renderer::appendVertices(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
  // The flush must come before the new texture and blend mode are stored, since it draws the
  // waiting vertices with the old pair.
  if (texture != batchTexture_ || blend != batchBlend_) {
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
  const AffineTransform& t = current().designToPixel;
  // Indices from the caller count from its own first vertex and are moved up by the vertices
  // already batched. With 4 in the batch, a quad's 0,1,2,0,2,3 becomes 4,5,6,4,6,7.
  size_t base = batchColor_.size();
  batchXY_.resize(2 * (base + size_t(vertexCount)));
  batchUV_.resize(2 * (base + size_t(vertexCount)));
  batchColor_.resize(base + size_t(vertexCount));
  // These pointers are taken after the resizes, which may move the storage.
  float* xy = &batchXY_[2 * base];
  float* uv = &batchUV_[2 * base];
  std::uint32_t* color = &batchColor_[base];
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    xy[2 * i] = t.a * v.position.x + t.c * v.position.y + t.tx;
    xy[2 * i + 1] = t.b * v.position.x + t.d * v.position.y + t.ty;
    uv[2 * i] = v.texCoord.x;
    uv[2 * i + 1] = v.texCoord.y;
    color[i] = packColor(v.color);
  }
  int first = int(base);
  if (indices) {
    for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(first + indices[i]);
  } else {
    // Without indices the vertices are consecutive triples, and an incomplete last one is ignored:
    // 7 vertices give 6 indices.
    for (int i = 0; i < vertexCount - vertexCount % 3; ++i) batchIndices_.push_back(first + i);
  }
}

void Renderer::drawTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
  if (!vertices || vertexCount <= 0) return;
  if (indices) {
    // An index outside the array would make the later steps read foreign memory, so one bad index
    // drops the whole draw before anything is recorded or batched.
    for (int i = 0; i < indexCount; ++i) {
      if (indices[i] < 0 || indices[i] >= vertexCount) {
        ENGINE_ASSERT(false, "triangle index out of range");
        return;
      }
    }
  }
  // Only draws into the frame are recorded, not those into pushed targets. A negative count is
  // raised to 0 because record takes -1 as the mark of a quad.
  if (recording_ && targets_.size() == 1)
    record(texture, blend, vertices, vertexCount, indices, std::max(0, indexCount));
  if (onCanvas() && !(texture && texture->isRenderTarget())) {
    // Earlier draws still waiting in the batch have to reach the frame before the compositor
    // paints on top of them. If the canvas then declines this draw, it goes into the SDL batch
    // below.
    flush();
    if (canvas_->drawTriangles(texture, blend, toPixels(vertices, vertexCount).data(), vertexCount, indices,
                               indexCount)) {
      ++drawCalls_;
      return;
    }
  }
  if (texture && !texture->getSDLTexture(this)) return;  // logged when the upload failed
  appendVertices(texture, blend, vertices, vertexCount, indices, indexCount);
}

// The corners run bottom left, bottom right, top right, top left; the two triangles share the
// diagonal from corner 0 to corner 2. Like drawTriangles it tries the canvas first, and under
// software rendering a large textured quad may be split before it is batched.
void Renderer::drawQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4]) {
  static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  if (recording_ && targets_.size() == 1) record(texture, blend, corners, 4, nullptr, -1);
  if (onCanvas() && !(texture && texture->isRenderTarget())) {
    flush();
    if (canvas_->drawQuad(texture, blend, toPixels(corners, 4).data())) {
      ++drawCalls_;
      return;
    }
  }
  if (texture && !texture->getSDLTexture(this)) return;
  if (software_ && texture) {
    // The software rasteriser shears textures across big triangles on large screens, so big quads
    // (full-screen pictures) go down in pieces of a few hundred pixels.
    constexpr float kPiecePixels = 256;
    // Pieces keep a few texels each: slivers of a texel (stretched one-pixel lines) come out wrong.
    constexpr float kMinPieceTexels = 8;
    const AffineTransform& t = current().designToPixel;
    auto pixel = [&t](const Vec2& p) {
      return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
    };
    // The pixel positions serve only to measure the quad and place the cuts. What is batched
    // starts from the design corners again, so the transform is applied once.
    const Vec2 p0 = pixel(corners[0].position), p1 = pixel(corners[1].position);
    const Vec2 p2 = pixel(corners[2].position), p3 = pixel(corners[3].position);
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    auto texels = [tw, th](const Vec2& a, const Vec2& b) {
      return Vec2((b.x - a.x) * tw, (b.y - a.y) * th).length();
    };
    // The smallest of three limits wins: 64 pieces, the longer edge over 256 rounded up, and the
    // texture span over 8. A picture 1920 pixels wide with 1920 texels gets min(64, 8, 240), so 8
    // columns. The result can be 0 when few texels are stretched, which is why the call below
    // raises it to 1.
    const int columns =
        std::min({64, int(std::ceil(std::max(p0.distance(p1), p3.distance(p2)) / kPiecePixels)),
                  int(texels(corners[0].texCoord, corners[1].texCoord) / kMinPieceTexels)});
    const int rows = std::min({64, int(std::ceil(std::max(p0.distance(p3), p1.distance(p2)) / kPiecePixels)),
                               int(texels(corners[0].texCoord, corners[3].texCoord) / kMinPieceTexels)});
    if (columns > 1 || rows > 1) {
      // On an upright rectangle the cuts fall on whole pixels, so neighbouring pieces meet without a gap.
      const bool upright = std::fabs(p1.y - p0.y) < 0.01f && std::fabs(p3.x - p0.x) < 0.01f &&
                           std::fabs(p2.y - p3.y) < 0.01f && std::fabs(p2.x - p1.x) < 0.01f;
      auto cuts = [upright](int pieces, float from, float to) {
        std::vector<float> at(size_t(pieces) + 1);
        for (int i = 0; i <= pieces; ++i) {
          float k = float(i) / float(pieces);
          // Moves an inner cut to a whole pixel and turns it back into a fraction. From 0 to 1001
          // in 4 pieces, the first cut moves from 250.25 to 250, so k becomes 250/1001. The ends
          // stay exactly 0 and 1, and the test on the span also keeps the division away from zero.
          if (upright && i > 0 && i < pieces && std::fabs(to - from) > 1)
            k = (std::round(from + (to - from) * k) - from) / (to - from);
          at[size_t(i)] = k;
        }
        return at;
      };
      appendSplitQuad(texture, blend, corners, cuts(std::max(1, columns), p0.x, p1.x),
                      cuts(std::max(1, rows), p0.y, p3.y));
      return;
    }
  }
  appendVertices(texture, blend, corners, 4, kQuadIndices, 6);
}

// Cuts the quad into a grid and batches it as one indexed mesh. The two lists hold the cut
// positions as fractions from 0 to 1, one more than there are pieces. Neighbouring pieces share
// their grid vertices, so their edges are identical.
void Renderer::appendSplitQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4],
                               const std::vector<float>& across, const std::vector<float>& up) {
  const int columns = int(across.size()) - 1, rows = int(up.size()) - 1;
  auto mix = [](float a, float b, float k) { return a + (b - a) * k; };
  auto mixColor = [&mix](const Color4B& a, const Color4B& b, float k) {
    // Rounds to the nearest level instead of cutting off: halfway between 0 and 255 is 127.5,
    // which becomes 128.
    return Color4B(std::uint8_t(std::lround(mix(a.r, b.r, k))), std::uint8_t(std::lround(mix(a.g, b.g, k))),
                   std::uint8_t(std::lround(mix(a.b, b.b, k))), std::uint8_t(std::lround(mix(a.a, b.a, k))));
  };
  // Bilinear across the corners: s along bottom/top edges, v from bottom to top.
  auto at = [&](float s, float v) {
    const Vertex &bl = corners[0], &br = corners[1], &tr = corners[2], &tl = corners[3];
    Vec2 bottom = bl.position + (br.position - bl.position) * s,
         top = tl.position + (tr.position - tl.position) * s;
    Vec2 bottomUV = bl.texCoord + (br.texCoord - bl.texCoord) * s,
         topUV = tl.texCoord + (tr.texCoord - tl.texCoord) * s;
    Vertex out;
    out.position = bottom + (top - bottom) * v;
    out.texCoord = bottomUV + (topUV - bottomUV) * v;
    out.color = mixColor(mixColor(bl.color, br.color, s), mixColor(tl.color, tr.color, s), v);
    return out;
  };
  std::vector<Vertex> grid;
  grid.reserve(size_t((columns + 1) * (rows + 1)));
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) grid.push_back(at(across[size_t(i)], up[size_t(j)]));
  }
  std::vector<int> indices;
  indices.reserve(size_t(columns * rows * 6));
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Points are stored row by row from the bottom, with columns + 1 in each row. With 3
      // columns, the cell at i = 1, j = 1 has bl 5, br 6, tl 9 and tr 10.
      const int bl = j * (columns + 1) + i, br = bl + 1, tl = bl + columns + 1, tr = tl + 1;
      indices.insert(indices.end(), {bl, br, tr, bl, tr, tl});
    }
  }
  appendVertices(texture, blend, grid.data(), int(grid.size()), indices.data(), int(indices.size()));
}

bool Renderer::supportsBlendMode(BlendMode mode) {
  if (mode != BlendMode::Mask && mode != BlendMode::Premultiplied) return true;
  // A negative value means SDL has not been asked yet; afterwards it is 0 or 1 and the probe is
  // not repeated. Both special modes must be accepted, and a probe texture that cannot be created
  // counts as a no.
  if (customBlending_ < 0) {
    // SDL refuses a blend mode the renderer cannot do; a one-pixel texture asks it.
    SDL_Texture* probe = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    customBlending_ = probe && SDL_SetTextureBlendMode(probe, toSDL(BlendMode::Mask)) == 0 &&
                      SDL_SetTextureBlendMode(probe, toSDL(BlendMode::Premultiplied)) == 0;
    if (probe) SDL_DestroyTexture(probe);
  }
  return customBlending_ == 1;
}

void Renderer::drawSolidRect(const Rect& rect, const Color4B& color) {
  Vertex v[4] = {{Vec2(rect.getMinX(), rect.getMinY()), color, Vec2()},
                 {Vec2(rect.getMaxX(), rect.getMinY()), color, Vec2()},
                 {Vec2(rect.getMaxX(), rect.getMaxY()), color, Vec2()},
                 {Vec2(rect.getMinX(), rect.getMaxY()), color, Vec2()}};
  drawQuad(nullptr, BlendMode::Normal, v);
}

void Renderer::drawRect(const Rect& rect, const Color4B& color) {
  Vec2 p[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
               Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())};
  for (int i = 0; i < 4; ++i) drawLine(p[i], p[(i + 1) % 4], color);
}

void Renderer::drawLine(const Vec2& from, const Vec2& to, const Color4B& color, float width) {
  Vec2 dir = (to - from).getNormalized();
  // A line without length has no direction to widen it across, so nothing is drawn.
  if (dir == Vec2::ZERO) return;
  // Never thinner than one pixel, or lines vanish on small windows.
  const AffineTransform& t = current().designToPixel;
  // The root of the determinant is the mean scale of the transform. At scale 0.5 one pixel spans 2
  // design units, so a line of width 1 is drawn 2 wide and half is 1. A transform that flattens
  // everything gives 0, and then the asked width is kept.
  float pixelsPerPoint = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  float half = 0.5f * std::max(width, pixelsPerPoint > 0 ? 1.0f / pixelsPerPoint : width);
  // The direction turned by a quarter, so the quad extends half the width to each side of the
  // line.
  Vec2 n(-dir.y * half, dir.x * half);
  Vertex v[4] = {
      {from - n, color, Vec2()}, {to - n, color, Vec2()}, {to + n, color, Vec2()}, {from + n, color, Vec2()}};
  drawQuad(nullptr, BlendMode::Normal, v);
}

void Renderer::drawSolidCircle(const Vec2& center, float radius, const Color4B& color, int segments) {
  segments = std::max(segments, 3);
  std::vector<Vec2> points;
  points.reserve(size_t(segments));
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * kPi * float(i) / float(segments);
    points.push_back(center + Vec2(std::cos(angle), std::sin(angle)) * radius);
  }
  drawSolidPolygon(points.data(), segments, color);
}

void Renderer::drawCircle(const Vec2& center, float radius, const Color4B& color, int segments) {
  segments = std::max(segments, 3);
  Vec2 previous = center + Vec2(radius, 0);
  // Runs up to and including segments, so the last line ends at the starting angle and closes the
  // ring.
  for (int i = 1; i <= segments; ++i) {
    float angle = 2 * kPi * float(i) / float(segments);
    Vec2 next = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
    drawLine(previous, next, color);
    previous = next;
  }
}

void Renderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
  if (!points || count < 3) return;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(size_t(count));
  for (int i = 0; i < count; ++i) vertices.push_back(Vertex{points[i], color, Vec2()});
  // A fan around point 0, which fills convex outlines correctly: 5 points give the triangles 0,1,2
  // and 0,2,3 and 0,3,4.
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
  drawTriangles(nullptr, BlendMode::Normal, vertices.data(), count, indices.data(), int(indices.size()));
}

void Renderer::pushClipRect(const Rect& designRect) {
  // What is batched so far belongs to the old clip and must be drawn before it changes.
  flush();
  Rect pixels = pixelBounds(current().designToPixel, designRect);
  // Each entry is already cut down by the one below it, so the top entry alone is the effective
  // clip and a pop simply restores the outer one.
  if (!current().clips.empty()) pixels = intersect(pixels, current().clips.back());
  current().clips.push_back(pixels);
  applyClip();
}

void Renderer::popClipRect() {
  if (current().clips.empty()) {
    ENGINE_ASSERT(false, "popClipRect without pushClipRect");
    return;
  }
  flush();
  current().clips.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  // The canvas and SDL are both told, because a draw the canvas declines goes to SDL and must be
  // clipped alike.
  if (onCanvas()) canvas_->setClip(current().clips.empty() ? nullptr : &current().clips.back());
  if (current().clips.empty()) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const Rect& r = current().clips.back();
  if (r.size.width <= 0 || r.size.height <= 0) {
    // SDL treats an empty clip as "no clip"; a rectangle outside the target hides everything.
    SDL_Rect outside{-2, -2, 1, 1};
    SDL_RenderSetClipRect(sdl_, &outside);
    return;
  }
  // The casts lose nothing: pixelBounds made whole numbers, and intersect only picks among such
  // edges and subtracts them.
  SDL_Rect rect{int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)};
  SDL_RenderSetClipRect(sdl_, &rect);
}

void Renderer::pushTarget(Texture2D* target, const AffineTransform& designToPixel) {
  SDL_Texture* sdlTarget = target && target->isRenderTarget() ? target->getSDLTexture(this) : nullptr;
  if (!sdlTarget) {
    ENGINE_ASSERT(false, "pushTarget needs a render-target texture of this renderer");
    return;
  }
  flush();
  // Holds the texture while it is on the stack; popTarget gives this reference back.
  target->retain();
  if (SDL_SetRenderTarget(sdl_, sdlTarget) != 0) {
    logError("render", "cannot draw into an off-screen target: %s", SDL_GetError());
  }
  // The entry is pushed even if SDL refused the target, so the matching popTarget still finds its
  // own. The new target starts without clips, and those of the target below wait in its entry.
  targets_.push_back(Target{target, designToPixel, {}});
  applyClip();
}

void Renderer::popTarget() {
  if (targets_.size() < 2) {
    ENGINE_ASSERT(false, "popTarget without pushTarget");
    return;
  }
  flush();
  Texture2D* finished = targets_.back().texture;
  targets_.pop_back();
  Texture2D* below = current().texture;
  SDL_SetRenderTarget(sdl_, below ? below->getSDLTexture(this) : nullptr);
  applyClip();
  // Released last, as this may be the final reference; by now SDL draws elsewhere and the stack no
  // longer names the texture.
  finished->release();
}

bool Renderer::readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (width <= 0 || height <= 0) return false;
  // Brings waiting triangles into the target first, so the pixels read back include them. Rows are
  // packed without padding, so 10 by 4 pixels fill 160 bytes; on failure the vector is left empty.
  flush();
  rgba.resize(size_t(width) * size_t(height) * 4);
  SDL_Rect rect{x, y, width, height};
  if (SDL_RenderReadPixels(sdl_, &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    logError("render", "cannot read back %dx%d pixels: %s", width, height, SDL_GetError());
    rgba.clear();
    return false;
  }
  return true;
}

void Renderer::record(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
  RecordedDraw draw;
  draw.texture = texture;
  draw.blend = blend;
  // Stores copies in pixels, with the clip in pixels too, so a recorded draw does not depend on
  // the caller's arrays or on later transforms. A quad keeps an empty index list.
  draw.vertices = toPixels(vertices, vertexCount);
  if (indices) {
    draw.indices.assign(indices, indices + indexCount);
  } else if (indexCount >= 0) {  // triangles in consecutive triples; a quad comes with -1
    for (int i = 0; i < vertexCount - vertexCount % 3; ++i) draw.indices.push_back(i);
  }
  draw.clipped = !current().clips.empty();
  if (draw.clipped) draw.clip = current().clips.back();
  recording_->push_back(std::move(draw));
}

void Renderer::recoverLostDevice() {
  logInfo("render", "the drawing device was reset; pictures are uploaded again");
  // What is batched refers to lost textures: it is dropped, not drawn.
  clearBatch();
  batchTexture_ = nullptr;
  // Loops over a copy, because textures may register or unregister themselves while they are being
  // remade or released.
  const std::set<Texture2D*> textures = textures_;
  for (Texture2D* texture : textures) {
    if (texture->isRenderTarget())
      texture->remakeRenderTarget();
    else
      texture->releaseSDLTexture();
  }
}

void Renderer::registerTexture(Texture2D* texture) { textures_.insert(texture); }

void Renderer::unregisterTexture(Texture2D* texture) {
  // Pending quads of a texture about to go are drawn while it still exists.
  if (batchTexture_ == texture) {
    flush();
    // flush leaves this pointer set. If it stayed, it would dangle, and a new texture at the same
    // address would pass for the one already batched.
    batchTexture_ = nullptr;
  }
  textures_.erase(texture);
}

}  // namespace engine
