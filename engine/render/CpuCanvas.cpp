// Quads and triangles composited with pixman into the frame surface, colour multiplied by alpha.
#include "CpuCanvas.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "AffineBlend.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

pixman_format_code_t pixmanFormat(Uint32 sdlFormat) {
  switch (sdlFormat) {
    case SDL_PIXELFORMAT_ABGR8888:
      return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_XBGR8888:
      return PIXMAN_x8b8g8r8;
    case SDL_PIXELFORMAT_ARGB8888:
      return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_XRGB8888:
      return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_RGBA8888:
      return PIXMAN_r8g8b8a8;
    case SDL_PIXELFORMAT_BGRA8888:
      return PIXMAN_b8g8r8a8;
    default:
      return pixman_format_code_t(0);
  }
}

// The same channel order with an alpha channel in place of the unused byte.
pixman_format_code_t withAlpha(pixman_format_code_t format) {
  switch (format) {
    case PIXMAN_x8b8g8r8:
      return PIXMAN_a8b8g8r8;
    case PIXMAN_x8r8g8b8:
      return PIXMAN_a8r8g8b8;
    default:
      return format;
  }
}

// A solid colour, multiplied by its alpha as pixman expects.
pixman_image_t* solid(const Color4B& c) {
  auto wide = [&c](std::uint8_t v) { return std::uint16_t(unsigned(v) * c.a / 255 * 257); };
  pixman_color_t color{wide(c.r), wide(c.g), wide(c.b), std::uint16_t(c.a * 257)};
  return pixman_image_create_solid_fill(&color);
}

pixman_fixed_t fixed(float v) { return pixman_double_to_fixed(double(v)); }

pixman_triangle_t toTriangle(const Vec2& a, const Vec2& b, const Vec2& c) {
  return pixman_triangle_t{{fixed(a.x), fixed(a.y)}, {fixed(b.x), fixed(b.y)}, {fixed(c.x), fixed(c.y)}};
}

bool nearInteger(float v) { return std::fabs(v - std::round(v)) < 0.01f; }

struct Box {
  int x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box boundsOf(const Vec2* points, int count) {
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x), y0 = std::min(y0, points[i].y);
    x1 = std::max(x1, points[i].x), y1 = std::max(y1, points[i].y);
  }
  // Pixels are covered by their centres: those inside [x0, x1) count.
  return Box{int(std::ceil(x0 - 0.5f)), int(std::ceil(y0 - 0.5f)), int(std::ceil(x1 - 0.5f)),
             int(std::ceil(y1 - 0.5f))};
}

// Corners on whole pixels and whole texels, cut toward zero as SDL's software renderer cuts them, so that
// pictures land on the same pixels they always did.
Vertex snapped(const Vertex& v, float texelsWide, float texelsHigh) {
  Vertex out = v;
  out.position = Vec2(std::trunc(v.position.x), std::trunc(v.position.y));
  if (texelsWide > 0 && texelsHigh > 0)
    out.texCoord = Vec2(std::trunc(v.texCoord.x * texelsWide) / texelsWide,
                        std::trunc(v.texCoord.y * texelsHigh) / texelsHigh);
  return out;
}

// Whether the parallelogram at `a` with sides to `b` and `c` has its sides along the pixel axes.
bool upright(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (a.y == b.y && a.x == c.x) || (a.x == b.x && a.y == c.y);
}

float triangleArea(const Vec2& a, const Vec2& b, const Vec2& c) {
  return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

}  // namespace

SizedCopyTotals CpuCanvas::totals_;

void CpuCanvas::FreeFormat::operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }

CpuCanvas::CpuCanvas(SDL_Surface* frame) { setFrame(frame); }

void CpuCanvas::setFrame(SDL_Surface* frame) {
  if (frame && frame_ && frame->pixels == framePixels_ && frame->w == frameWidth_ &&
      frame->h == frameHeight_ && frame->pitch == framePitch_ &&
      pixman_image_get_format(frame_) == pixmanFormat(frame->format->format))
    return;
  if (frame_) pixman_image_unref(frame_);
  frame_ = nullptr;
  framePixels_ = nullptr;
  frameFormat_.reset();
  frameWidth_ = frameHeight_ = framePitch_ = 0;
  const pixman_format_code_t format = frame ? pixmanFormat(frame->format->format) : pixman_format_code_t(0);
  if (format && !SDL_MUSTLOCK(frame))
    frame_ = pixman_image_create_bits(format, frame->w, frame->h, static_cast<std::uint32_t*>(frame->pixels),
                                      frame->pitch);
  if (frame_) {
    framePixels_ = frame->pixels;
    frameWidth_ = frame->w;
    frameHeight_ = frame->h;
    framePitch_ = frame->pitch;
    // A format of its own: the surface's may go with the surface while a new one takes its pixels.
    frameFormat_.reset(SDL_AllocFormat(frame->format->format));
  }
  setClip(nullptr);  // the whole frame, or nothing without one
  if (!frame_) return;
  const std::uint32_t copyFormat = withAlpha(format);
  if (copyFormat == copyFormat_) return;
  for (auto& entry : sized_) dropSized(entry.second);
  sized_.clear();
  if (scratch_) pixman_image_unref(scratch_);
  scratch_ = nullptr;
  copyFormat_ = copyFormat;
}

pixman_image_t* CpuCanvas::scratch(int width, int height) {
  if (!scratch_ || pixman_image_get_width(scratch_) < width || pixman_image_get_height(scratch_) < height) {
    const int w = std::max(width, scratch_ ? pixman_image_get_width(scratch_) : 0);
    const int h = std::max(height, scratch_ ? pixman_image_get_height(scratch_) : 0);
    if (scratch_) pixman_image_unref(scratch_);
    scratch_ = pixman_image_create_bits(pixman_format_code_t(copyFormat_), w, h, nullptr, 0);
  }
  return scratch_;
}

CpuCanvas::~CpuCanvas() {
  if (scratch_) pixman_image_unref(scratch_);
  for (auto& entry : sized_)
    if (entry.second.image) pixman_image_unref(entry.second.image);
  if (frame_) pixman_image_unref(frame_);
}

bool CpuCanvas::clear(const Color4B& color) {
  if (!frame_ || !frameFormat_) return false;
  return pixman_fill(static_cast<std::uint32_t*>(framePixels_), framePitch_ / 4, 32, 0, 0, frameWidth_,
                     frameHeight_, SDL_MapRGBA(frameFormat_.get(), color.r, color.g, color.b, color.a));
}

void CpuCanvas::beginFrame() {
  ++frameNumber_;
  // The copies are looked over now and then, not every frame: walking them all was a per-frame cost.
  if (frameNumber_ % kSizedSweepFrames != 0) return;
  for (auto it = sized_.begin(); it != sized_.end();) {
    if (frameNumber_ - it->second.lastUsed > kSizedKeepFrames) {
      dropSized(it->second);
      it = sized_.erase(it);
    } else {
      ++it;
    }
  }
}

void CpuCanvas::dropSized(SizedCopy& copy) {
  if (!copy.image) return;
  sizedBytes_ -= size_t(copy.bytes);
  pixman_image_unref(copy.image);
  copy.image = nullptr;
}

template <typename MakeSource>
const CpuCanvas::SizedCopy* CpuCanvas::sizedCopy(const SizedKey& key, MakeSource&& makeSource, int x, int y) {
  auto found = sized_.find(key);
  if (found == sized_.end()) {
    // Seen once: drawn scaled this time; the next frame at this size makes the copy.
    SizedCopy seen;
    seen.lastUsed = frameNumber_;
    sized_.emplace(key, std::move(seen));
    return nullptr;
  }
  SizedCopy& copy = found->second;
  const unsigned long previousUse = copy.lastUsed;
  copy.lastUsed = frameNumber_;
  if (copy.image) return &copy;
  // Only a picture held at one size on consecutive frames is worth a copy: one growing or pulsing (a
  // new size every frame, sizes coming back now and then) would make copies used once or twice.
  if (previousUse + 1 != frameNumber_) return nullptr;
  const long bytes = long(key.width) * long(key.height) * 4;
  if (size_t(bytes) > sizedBudget() / 4) return nullptr;
  pixman_image_t* src = makeSource();
  if (!src) return nullptr;
  while (sizedBytes_ + size_t(bytes) > sizedBudget() && evictOldestSized()) {
  }
  copy.image = pixman_image_create_bits(pixman_format_code_t(copyFormat_), key.width, key.height, nullptr, 0);
  if (!copy.image) return nullptr;
  copy.bytes = bytes;
  sizedBytes_ += size_t(bytes);
  ++totals_.made;
  totals_.bytesWritten += std::uint64_t(bytes);
  totals_.peakBytesHeld = std::max(totals_.peakBytesHeld, sizedBytes_);
  const Color4B tint(std::uint8_t(key.tint >> 16), std::uint8_t(key.tint >> 8), std::uint8_t(key.tint), 255);
  pixman_image_t* mask = nullptr;
  if (key.tint != 0xffffff) {
    mask = solid(tint);
    pixman_image_set_component_alpha(mask, 1);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src, mask, copy.image, x, y, 0, 0, 0, 0, key.width, key.height);
  if (mask) pixman_image_unref(mask);
  copy.bands = bandsOf(copy.image);
  return &copy;
}

bool CpuCanvas::evictOldestSized() {
  auto oldest = sized_.end();
  for (auto it = sized_.begin(); it != sized_.end(); ++it)
    if (it->second.image && (oldest == sized_.end() || it->second.lastUsed < oldest->second.lastUsed))
      oldest = it;
  // Copies in view (drawn this frame or the last) stay: evicting them would only make them again.
  if (oldest == sized_.end() || oldest->second.lastUsed + 1 >= frameNumber_) return false;
  dropSized(oldest->second);
  ++totals_.evicted;
  return true;
}

void CpuCanvas::setClip(const Rect* pixels) {
  clipX0_ = 0, clipY0_ = 0, clipX1_ = frameWidth_, clipY1_ = frameHeight_;
  if (!pixels) return;
  clipX0_ = std::max(clipX0_, int(pixels->getMinX()));
  clipY0_ = std::max(clipY0_, int(pixels->getMinY()));
  clipX1_ = std::min(clipX1_, int(pixels->getMaxX()));
  clipY1_ = std::min(clipY1_, int(pixels->getMaxY()));
}

bool CpuCanvas::uniformColor(const Vertex* vertices, const int* order, int count, Color4B& out) {
  out = vertices[order ? order[0] : 0].color;
  for (int i = 1; i < count; ++i) {
    if (!(vertices[order ? order[i] : i].color == out)) return false;
  }
  return true;
}

bool CpuCanvas::drawQuad(Texture2D* texture, BlendMode blend, const Vertex given[4]) {
  if (!frame_ || (blend != BlendMode::Normal && blend != BlendMode::Additive)) return false;
  Color4B color;
  if (!uniformColor(given, nullptr, 4, color)) return false;
  const float tw = texture ? float(texture->getPixelsWide()) : 0,
              th = texture ? float(texture->getPixelsHigh()) : 0;
  const Vertex corners[4] = {snapped(given[0], tw, th), snapped(given[1], tw, th), snapped(given[2], tw, th),
                             snapped(given[3], tw, th)};
  if (color.a == 0) return true;
  const Vec2 &p0 = corners[0].position, &p1 = corners[1].position, &p2 = corners[2].position,
             &p3 = corners[3].position;
  if (!texture) {
    const bool upright = p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x;
    if (!upright) {
      compositeSolid(blend, color, {p0, p1, p2, p0, p2, p3});
      return true;
    }
    // An upright fill: the plainest composite there is, no shape mask.
    const Vec2 ends[2] = {p0, p2};
    const Box b = boundsOf(ends, 2);
    pixman_image_t* src = solid(color);
    composite(src, blend, color, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, {});
    pixman_image_unref(src);
    return true;
  }
  if (!texture->getCpuImage()) return false;
  // Snapping each corner on its own bends a turned parallelogram by up to a pixel, and it would be drawn as
  // two triangles, each with a shape mask. Whether it is one is asked of the corners as given; a bent one
  // is moved as a whole by its first corner's snap (each corner stays within a pixel of its own snap) and
  // drawn as one.
  auto texel = [tw, th](const Vertex& v) { return Vec2(v.texCoord.x * tw, v.texCoord.y * th); };
  const bool parallelogram =
      (given[0].position + given[2].position - given[1].position - given[3].position).length() < 0.01f &&
      (texel(given[0]) + texel(given[2]) - texel(given[1]) - texel(given[3])).length() < 0.01f;
  if (parallelogram) {
    Vertex moved[4] = {corners[0], corners[1], corners[2], corners[3]};
    if ((p0 + p2 - p1 - p3).length() >= 0.01f) {
      const Vec2 shift = p0 - given[0].position;
      for (int i = 1; i < 4; ++i) moved[i].position = given[i].position + shift;
    }
    compositeMapped(texture, blend, color, &moved[0], &moved[1], &moved[3], {});
  } else {
    // Each half carries its own mapping, as two textured triangles would.
    compositeMapped(texture, blend, color, &corners[0], &corners[1], &corners[2], {p0, p1, p2});
    compositeMapped(texture, blend, color, &corners[0], &corners[2], &corners[3], {p0, p2, p3});
  }
  return true;
}

bool CpuCanvas::drawTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
  if (!frame_ || (blend != BlendMode::Normal && blend != BlendMode::Additive)) return false;
  const int count = indices ? indexCount - indexCount % 3 : vertexCount - vertexCount % 3;
  auto at = [&](int i) -> const Vertex& { return vertices[indices ? indices[i] : i]; };
  if (!texture) {
    Color4B color;
    if (!uniformColor(vertices, indices, count, color)) return false;
    if (color.a == 0 || count == 0) return true;
    std::vector<Vec2> triangles;
    triangles.reserve(size_t(count));
    for (int i = 0; i < count; ++i) triangles.push_back(snapped(at(i), 0, 0).position);
    compositeSolid(blend, color, triangles);
    return true;
  }
  if (!texture->getCpuImage()) return false;
  for (int i = 0; i < count;) {
    // Two triangles a b c, a c d make a quad (particles come so): one composite, no shape mask.
    if (indices && i + 6 <= count && indices[i + 3] == indices[i] && indices[i + 4] == indices[i + 2]) {
      const Vertex quad[4] = {at(i), at(i + 1), at(i + 2), at(i + 5)};
      Color4B color;
      if (uniformColor(quad, nullptr, 4, color)) {
        drawQuad(texture, blend, quad);
        i += 6;
        continue;
      }
    }
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const Vertex a = snapped(at(i), tw, th), b = snapped(at(i + 1), tw, th), c = snapped(at(i + 2), tw, th);
    // A textured triangle takes its corners' mean colour.
    Color4B color(std::uint8_t((a.color.r + b.color.r + c.color.r) / 3),
                  std::uint8_t((a.color.g + b.color.g + c.color.g) / 3),
                  std::uint8_t((a.color.b + b.color.b + c.color.b) / 3),
                  std::uint8_t((a.color.a + b.color.a + c.color.a) / 3));
    if (color.a > 0) compositeMapped(texture, blend, color, &a, &b, &c, {a.position, b.position, c.position});
    i += 3;
  }
  return true;
}

void CpuCanvas::compositeSolid(BlendMode blend, const Color4B& color, const std::vector<Vec2>& triangles) {
  if (triangles.empty()) return;
  pixman_image_t* src = solid(color);
  const Box b = boundsOf(triangles.data(), int(triangles.size()));
  float covered = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    covered += triangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
  // Scattered triangles (dots along a path) are drawn one by one rather than over their joint box.
  const bool scattered = triangles.size() > 6 && float(b.x1 - b.x0) * float(b.y1 - b.y0) > 4 * covered + 4096;
  if (scattered) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const Box one = boundsOf(&triangles[i], 3);
      composite(src, blend, color, one.x0, one.y0, one.x1 - one.x0, one.y1 - one.y0,
                {triangles[i], triangles[i + 1], triangles[i + 2]});
    }
  } else {
    composite(src, blend, color, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, triangles);
  }
  pixman_image_unref(src);
}

void CpuCanvas::compositeMapped(Texture2D* texture, BlendMode blend, const Color4B& color, const Vertex* a,
                                const Vertex* b, const Vertex* c, const std::vector<Vec2>& triangles) {
  const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  const Vec2 ta(a->texCoord.x * tw, a->texCoord.y * th), tb(b->texCoord.x * tw, b->texCoord.y * th),
      tc(c->texCoord.x * tw, c->texCoord.y * th);
  // Pixel offsets along the two sides and the texel offsets they stand for.
  const double px = b->position.x - a->position.x, py = b->position.y - a->position.y;
  const double qx = c->position.x - a->position.x, qy = c->position.y - a->position.y;
  const double det = px * qy - py * qx;
  if (std::fabs(det) < 1e-9) return;  // a quad with no area draws nothing
  // The texels in use, as their own image: samples beyond them read as clear, not as the neighbour in a
  // sheet.
  const Vec2 td = tb + tc - ta;  // the fourth corner when the three span a parallelogram
  const bool quad = triangles.empty();
  const float u0 = std::min({ta.x, tb.x, tc.x, quad ? td.x : ta.x}),
              u1 = std::max({ta.x, tb.x, tc.x, quad ? td.x : ta.x});
  const float v0 = std::min({ta.y, tb.y, tc.y, quad ? td.y : ta.y}),
              v1 = std::max({ta.y, tb.y, tc.y, quad ? td.y : ta.y});
  auto snapDown = [](float v) { return int(nearInteger(v) ? std::round(v) : std::floor(v)); };
  auto snapUp = [](float v) { return int(nearInteger(v) ? std::round(v) : std::ceil(v)); };
  // A picture stretched from a line of texels (a thin slice of a nine-part frame) keeps that line.
  const bool lineAcross = u1 - u0 < 0.5f, lineUp = v1 - v0 < 0.5f;
  const int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
  int sx0 = std::clamp(snapDown(u0), 0, texW - 1), sy0 = std::clamp(snapDown(v0), 0, texH - 1);
  int sx1 = std::clamp(lineAcross ? sx0 + 1 : snapUp(u1), sx0 + 1, texW);
  int sy1 = std::clamp(lineUp ? sy0 + 1 : snapUp(v1), sy0 + 1, texH);
  const int lineU = sx0, lineV = sy0;
  if (quad && upright(a->position, b->position, c->position)) {
    // An upright quad covers its own pixels only; it samples the whole picture as SDL always did, so the
    // texel picked at its edges stays the same.
    sx0 = sy0 = 0;
    sx1 = texW;
    sy1 = texH;
  }
  pixman_image_t* sheet = texture->getCpuImage();
  const int stride = pixman_image_get_stride(sheet);
  auto* bits = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(sheet)) + size_t(sy0) * size_t(stride) +
               size_t(sx0) * 4;
  // pixel -> texel: texel = ta + [A B] [P Q]^-1 (pixel - pa), then into the cut-out's own coordinates.
  const double ax = tb.x - ta.x, ay = tb.y - ta.y, bx = tc.x - ta.x, by = tc.y - ta.y;
  const double i00 = qy / det, i01 = -qx / det, i10 = -py / det, i11 = px / det;
  pixman_f_transform_t map;
  map.m[0][0] = ax * i00 + bx * i10;
  map.m[0][1] = ax * i01 + bx * i11;
  map.m[1][0] = ay * i00 + by * i10;
  map.m[1][1] = ay * i01 + by * i11;
  map.m[0][2] = ta.x - sx0 - map.m[0][0] * a->position.x - map.m[0][1] * a->position.y;
  map.m[1][2] = ta.y - sy0 - map.m[1][0] * a->position.x - map.m[1][1] * a->position.y;
  if (lineAcross) map.m[0][0] = map.m[0][1] = 0, map.m[0][2] = lineU - sx0 + 0.5;  // the middle of that line
  if (lineUp) map.m[1][0] = map.m[1][1] = 0, map.m[1][2] = lineV - sy0 + 0.5;
  map.m[2][0] = map.m[2][1] = 0;
  map.m[2][2] = 1;
  pixman_transform_t fixedMap;
  pixman_transform_from_pixman_f_transform(&fixedMap, &map);
  Box box;
  if (quad) {
    const Vec2 d = b->position + c->position - a->position;
    const Vec2 corners[4] = {a->position, b->position, c->position, d};
    box = boundsOf(corners, 4);
  } else {
    box = boundsOf(triangles.data(), int(triangles.size()));
  }
  const bool uprightQuad = quad && upright(a->position, b->position, c->position);
  // Our loop blends the byte order pictures are kept in (and a frame of that order, or without alpha).
  if (quad && !uprightQuad && pixman_image_get_format(sheet) == PIXMAN_a8r8g8b8 &&
      copyFormat_ == PIXMAN_a8r8g8b8 && (box.x1 - box.x0) * (box.y1 - box.y0) <= kDirectBlendPixels) {
    blendDirect(AffineSource{bits, stride, sx1 - sx0, sy1 - sy0}, fixedMap, blend, color, box.x0, box.y0,
                box.x1, box.y1);
    return;
  }
  // The cut-out as a pixman image, made only when it is sampled: an upright picture drawn from its copy
  // at drawn size does not need one.
  pixman_image_t* src = nullptr;
  auto source = [&]() -> pixman_image_t* {
    if (src) return src;
    src = pixman_image_create_bits(pixman_image_get_format(sheet), sx1 - sx0, sy1 - sy0,
                                   reinterpret_cast<std::uint32_t*>(bits), stride);
    if (!src) return nullptr;
    pixman_image_set_transform(src, &fixedMap);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    return src;
  };
  if (uprightQuad && !box.empty()) {
    // Upright pictures stay at one size from frame to frame: drawn 1:1 from a copy made at that size.
    const SizedKey key{texture->getId(),
                       texture->getPixelsVersion(),
                       int(ta.x),
                       int(ta.y),
                       int(tb.x),
                       int(tb.y),
                       int(tc.x),
                       int(tc.y),
                       box.x1 - box.x0,
                       box.y1 - box.y0,
                       std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | color.b};
    if (const SizedCopy* sized = sizedCopy(key, source, box.x0, box.y0)) {
      if (src) pixman_image_unref(src);
      drawBands(*sized, blend, color, box.x0, box.y0);
      return;
    }
  }
  if (!source()) return;  // out of memory: the draw is left out
  composite(src, blend, color, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, triangles);
  pixman_image_unref(src);
}

void CpuCanvas::blendDirect(const AffineSource& source, const pixman_transform_t& map, BlendMode blend,
                            const Color4B& color, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, clipX0_), y0 = std::max(y0, clipY0_);
  x1 = std::min(x1, clipX1_), y1 = std::min(y1, clipY1_);
  if (x1 <= x0 || y1 <= y0) return;
  // The colour premultiplied as pixman takes a solid colour (each channel times alpha, cut down).
  const std::uint32_t r = color.r * color.a / 255u, g = color.g * color.a / 255u,
                      b = color.b * color.a / 255u;
  const std::uint32_t packed = std::uint32_t(color.a) << 24 | r << 16 | g << 8 | b;
  blendAffine(source, map, packed, blend == BlendMode::Additive,
              AffineTarget{static_cast<std::uint8_t*>(framePixels_), framePitch_, x0, y0, x1, y1});
}

bool CpuCanvas::joins(const Band& above, const Band& band) {
  if (above.y1 != band.y0) return false;
  // Opaque bands stay exactly opaque: they join only one of the same columns.
  if (above.opaque && band.opaque) return above.x0 == band.x0 && above.x1 == band.x1;
  if (above.opaque != band.opaque) return false;
  // Each composite has a set-up cost: bands join while the clear pixels their joint box adds are few.
  const long joint = long(std::max(above.x1, band.x1) - std::min(above.x0, band.x0)) * (band.y1 - above.y0);
  const long own =
      long(above.x1 - above.x0) * (above.y1 - above.y0) + long(band.x1 - band.x0) * (band.y1 - band.y0);
  return joint - own <= std::max(joint / 8, kBandJoinPixels);
}

std::vector<CpuCanvas::Band> CpuCanvas::bandsOf(pixman_image_t* picture) {
  const int type = PIXMAN_FORMAT_TYPE(pixman_image_get_format(picture));
  const std::uint32_t alpha = type == PIXMAN_TYPE_RGBA || type == PIXMAN_TYPE_BGRA ? 0xffu : 0xff000000u;
  const int w = pixman_image_get_width(picture), h = pixman_image_get_height(picture);
  const int stride = pixman_image_get_stride(picture) / 4;
  const std::uint32_t* bits = pixman_image_get_data(picture);
  std::vector<Band> bands;
  for (int top = 0; top < h; top += kBandRows) {
    const int bottom = std::min(h, top + kBandRows);
    int x0 = w, x1 = 0;
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = bits + size_t(y) * size_t(stride);
      int first = 0, last = w;
      while (first < w && row[first] == 0) ++first;
      if (first == w) continue;
      while (row[last - 1] == 0) --last;
      x0 = std::min(x0, first), x1 = std::max(x1, last);
    }
    if (x1 <= x0) continue;  // clear rows draw nothing
    std::uint32_t all = alpha;
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = bits + size_t(y) * size_t(stride);
      for (int x = x0; x < x1; ++x) all &= row[x];
    }
    const Band band{x0, top, x1, bottom, all == alpha};
    if (!bands.empty() && joins(bands.back(), band)) {
      Band& above = bands.back();
      above =
          Band{std::min(above.x0, x0), above.y0, std::max(above.x1, x1), bottom, above.opaque && band.opaque};
    } else {
      bands.push_back(band);
    }
  }
  return bands;
}

void CpuCanvas::drawBands(const SizedCopy& copy, BlendMode blend, const Color4B& color, int x, int y) {
  const bool plain = color.a == 255 && blend == BlendMode::Normal;
  const Color4B fade(255, 255, 255, color.a);
  for (const Band& band : copy.bands) {
    if (plain && band.opaque)
      blit(copy.image, band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0, x, y);
    else
      composite(copy.image, blend, fade, x + band.x0, y + band.y0, band.x1 - band.x0, band.y1 - band.y0, {},
                x, y);
  }
}

void CpuCanvas::blit(pixman_image_t* src, int sx, int sy, int w, int h, int x, int y) {
  const int x0 = std::max(x + sx, clipX0_), y0 = std::max(y + sy, clipY0_);
  const int x1 = std::min(x + sx + w, clipX1_), y1 = std::min(y + sy + h, clipY1_);
  if (x1 <= x0 || y1 <= y0) return;
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, frame_, x0 - x, y0 - y, 0, 0, x0, y0, x1 - x0,
                           y1 - y0);
}

void CpuCanvas::composite(pixman_image_t* src, BlendMode blend, const Color4B& color, int x, int y, int w,
                          int h, const std::vector<Vec2>& triangles, int srcOriginX, int srcOriginY) {
  const int x0 = std::max(x, clipX0_), y0 = std::max(y, clipY0_);
  const int x1 = std::min(x + w, clipX1_), y1 = std::min(y + h, clipY1_);
  if (x1 <= x0 || y1 <= y0) return;
  const int cw = x1 - x0, ch = y1 - y0;
  const pixman_op_t op = blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  const bool textured = pixman_image_get_data(src) != nullptr;
  const bool tinted = textured && (color.r != 255 || color.g != 255 || color.b != 255);
  const bool faded = textured && color.a != 255;

  pixman_image_t* shape = nullptr;
  if (!triangles.empty()) {
    // Whole pixels in or out by their centres, as the triangles would be filled.
    shape = pixman_image_create_bits(PIXMAN_a1, cw, ch, nullptr, 0);
    std::vector<pixman_triangle_t> list;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
      list.push_back(toTriangle(triangles[i], triangles[i + 1], triangles[i + 2]));
    pixman_add_triangles(shape, -x0, -y0, int(list.size()), list.data());
  }
  pixman_image_t* source = src;
  int sourceX = x0 - srcOriginX, sourceY = y0 - srcOriginY;
  pixman_image_t* colorMask = nullptr;
  if (op == PIXMAN_OP_ADD && (tinted || faded) && !shape) {
    // Adding the picture times the colour, channel by channel, is one pass: ADD multiplies the source by
    // a component-alpha mask exactly as the scratch copy below would.
    colorMask = solid(color);
    pixman_image_set_component_alpha(colorMask, 1);
  } else if (tinted || (faded && shape)) {
    // The picture times the colour, channel by channel, into the scratch image first.
    source = scratch(cw, ch);
    if (!source) {
      if (shape) pixman_image_unref(shape);
      return;  // out of memory: the draw is left out
    }
    pixman_image_t* tint = solid(color);
    pixman_image_set_component_alpha(tint, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, src, tint, source, x0 - srcOriginX, y0 - srcOriginY, 0, 0, 0, 0,
                             cw, ch);
    pixman_image_unref(tint);
    sourceX = sourceY = 0;
  } else if (faded) {
    colorMask = solid(Color4B(0, 0, 0, color.a));
  }
  pixman_image_t* mask = shape ? shape : colorMask;
  pixman_image_composite32(op, source, mask, frame_, sourceX, sourceY, 0, 0, x0, y0, cw, ch);
  if (colorMask) pixman_image_unref(colorMask);
  if (shape) pixman_image_unref(shape);
}

}  // namespace engine
