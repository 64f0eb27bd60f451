// One pixman composite per recorded quad or triangle list.
#include "PlainComposite.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

namespace {

using engine::Vertex;

// Premultiplies each channel and widens it to 16 bits, 257 taking 255 to 65535. Red 200 at alpha
// 128 becomes 200 * 128 / 255 = 100, then 25700. The caller unrefs the image.
pixman_image_t* solidOf(const engine::Color4B& c) {
  pixman_color_t color{std::uint16_t(c.r * c.a / 255 * 257), std::uint16_t(c.g * c.a / 255 * 257),
                       std::uint16_t(c.b * c.a / 255 * 257), std::uint16_t(c.a * 257)};
  return pixman_image_create_solid_fill(&color);
}

// Pixel -> texel map through three corners.
pixman_transform_t mapOf(const Vertex& a, const Vertex& b, const Vertex& c, float tw, float th) {
  // p and q are the edges from a to b and from a to c in pixels; (ax, ay) and (bx, by) are the
  // same edges in texels. The matrix that turns the first pair into the second comes from
  // inverting the pixel edges. For a 128 x 64 texture shown whole in a 64 x 32 box at x = 100, det
  // is 2048 and m[0][0] is 128 * 32 / 2048 = 2.
  const double px = b.position.x - a.position.x, py = b.position.y - a.position.y;
  const double qx = c.position.x - a.position.x, qy = c.position.y - a.position.y;
  double det = px * qy - py * qx;
  // Corners on one line have no inverse; the tiny value avoids a division by zero.
  if (std::fabs(det) < 1e-9) det = 1e-9;
  const double ax = (b.texCoord.x - a.texCoord.x) * tw, ay = (b.texCoord.y - a.texCoord.y) * th;
  const double bx = (c.texCoord.x - a.texCoord.x) * tw, by = (c.texCoord.y - a.texCoord.y) * th;
  pixman_f_transform_t m;
  m.m[0][0] = (ax * qy - bx * py) / det;
  m.m[0][1] = (-ax * qx + bx * px) / det;
  m.m[1][0] = (ay * qy - by * py) / det;
  m.m[1][1] = (-ay * qx + by * px) / det;
  // The offset makes corner a land on its own texel: in the example 0 - 2 * 100 = -200, so pixel
  // 100 reads texel 0 and pixel 164 reaches 128.
  m.m[0][2] = a.texCoord.x * tw - m.m[0][0] * a.position.x - m.m[0][1] * a.position.y;
  m.m[1][2] = a.texCoord.y * th - m.m[1][0] * a.position.x - m.m[1][1] * a.position.y;
  m.m[2][0] = m.m[2][1] = 0;
  m.m[2][2] = 1;
  pixman_transform_t fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &m);
  return fixed;
}

pixman_triangle_t triangleOf(const Vertex& a, const Vertex& b, const Vertex& c) {
  auto f = [](float v) { return pixman_double_to_fixed(double(v)); };
  return {{f(a.position.x), f(a.position.y)},
          {f(b.position.x), f(b.position.y)},
          {f(c.position.x), f(c.position.y)}};
}

// The clip stays on the frame image between composites, so a draw without one must clear what the
// previous draw set.
void clipTo(pixman_image_t* frame, const engine::RecordedDraw& draw) {
  if (!draw.clipped) {
    pixman_image_set_clip_region32(frame, nullptr);
    return;
  }
  pixman_region32_t region;
  pixman_region32_init_rect(&region, int(draw.clip.getMinX()), int(draw.clip.getMinY()),
                            unsigned(draw.clip.size.width), unsigned(draw.clip.size.height));
  pixman_image_set_clip_region32(frame, &region);
  // pixman keeps its own copy of the region, so the local one can be released here.
  pixman_region32_fini(&region);
}

void compositeQuad(pixman_image_t* frame, engine::Texture2D* texture, pixman_op_t op, const Vertex* v) {
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x), y0 = std::min(y0, v[i].position.y);
    x1 = std::max(x1, v[i].position.x), y1 = std::max(y1, v[i].position.y);
  }
  // Rounds outwards, so partly covered pixels are in the box.
  const int bx = int(std::floor(x0)), by = int(std::floor(y0));
  const int bw = int(std::ceil(x1)) - bx, bh = int(std::ceil(y1)) - by;
  if (bw <= 0 || bh <= 0) return;
  if (!texture) {
    // Without a texture the whole box is filled with the first corner's colour.
    pixman_image_t* src = solidOf(v[0].color);
    pixman_image_composite32(op, src, nullptr, frame, 0, 0, 0, 0, bx, by, bw, bh);
    pixman_image_unref(src);
    return;
  }
  pixman_image_t* image = texture->getCpuImage();
  // Three corners settle an affine map; corners 1 and 3 supply the two edges that start at corner
  // 0.
  const pixman_transform_t map =
      mapOf(v[0], v[1], v[3], float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
  pixman_image_set_transform(image, &map);
  pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
  // The mask carries only the opacity, from the first corner. Full alpha needs none, which spares
  // pixman the extra step.
  pixman_image_t* mask = v[0].color.a < 255 ? solidOf(engine::Color4B(0, 0, 0, v[0].color.a)) : nullptr;
  // The source offset equals the frame position because the map expects frame pixels, not
  // positions within the box.
  pixman_image_composite32(op, image, mask, frame, bx, by, 0, 0, bx, by, bw, bh);
  if (mask) pixman_image_unref(mask);
  // The image belongs to the texture and outlives this call, so the map must not stay on it for
  // the next user.
  pixman_image_set_transform(image, nullptr);
}

}  // namespace

void compositePlainly(pixman_image* frame, const std::vector<engine::RecordedDraw>& draws) {
  for (const engine::RecordedDraw& draw : draws) {
    clipTo(frame, draw);
    const pixman_op_t op = draw.blend == engine::BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    engine::Texture2D* texture = draw.texture.get();
    // A texture with no CPU image gives pixman nothing to read, so its draw is skipped.
    if (texture && !texture->getCpuImage()) continue;
    if (draw.indices.empty()) {
      compositeQuad(frame, texture, op, draw.vertices.data());
      continue;
    }
    const auto& ix = draw.indices;
    if (texture) {
      // Particles: quads as pairs of triangles.
      for (size_t i = 0; i + 5 < ix.size(); i += 6) {
        // Indices 0 1 2 0 2 3 give corners 0, 1, 2, 3: the first triangle plus the last index of
        // the second. The loop bound drops an incomplete group of six.
        const Vertex quad[4] = {draw.vertices[size_t(ix[i])], draw.vertices[size_t(ix[i + 1])],
                                draw.vertices[size_t(ix[i + 2])], draw.vertices[size_t(ix[i + 5])]};
        compositeQuad(frame, texture, op, quad);
      }
      continue;
    }
    // Untextured triangles are gathered first so that the list costs one composite, in the first
    // vertex's colour.
    std::vector<pixman_triangle_t> triangles;
    for (size_t i = 0; i + 2 < ix.size(); i += 3)
      triangles.push_back(triangleOf(draw.vertices[size_t(ix[i])], draw.vertices[size_t(ix[i + 1])],
                                     draw.vertices[size_t(ix[i + 2])]));
    pixman_image_t* src = solidOf(draw.vertices[0].color);
    // The a1 mask format makes a pixel either covered or not, with no smoothed edges.
    pixman_composite_triangles(op, src, frame, PIXMAN_a1, 0, 0, 0, 0, int(triangles.size()),
                               triangles.data());
    pixman_image_unref(src);
  }
  // The bench reuses this frame, and a clip left behind would also limit the black fill that
  // starts its next run.
  pixman_image_set_clip_region32(frame, nullptr);
}
