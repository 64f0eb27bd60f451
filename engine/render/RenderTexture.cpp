// Off-screen drawing. Design y maps straight to texture rows, so row 0 is the bottom edge.
#include "engine/render/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
  return create(Renderer::getCurrent(), width, height);
}

RenderTexture* RenderTexture::create(Renderer* renderer, int width, int height) {
  auto* node = new RenderTexture();
  if (!node->initWithSize(renderer, width, height)) {
    // A node that fails halfway can be deleted because the destructor tests each pointer before
    // releasing it.
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool RenderTexture::initWithSize(Renderer* renderer, int width, int height) {
  if (!renderer) {
    logError("render", "render texture %dx%d: no renderer", width, height);
    return false;
  }
  // init() comes last in the test, so it runs only for a usable size.
  if (width <= 0 || height <= 0 || !init()) {
    logError("render", "render texture needs a positive size, got %dx%d", width, height);
    return false;
  }
  texture_ = Texture2D::createRenderTarget(renderer, width, height);
  if (!texture_) return false;
  // Held for the node's lifetime and given back in the destructor.
  texture_->retain();
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  // A new render target has undefined contents, so it is cleared to transparent before anything
  // can show it. Pushing and popping here leaves the renderer on the target it had before.
  renderer->pushTarget(texture_, AffineTransform::IDENTITY);
  renderer->clear(Color4B(0, 0, 0, 0));
  renderer->popTarget();
  sprite_ = Sprite::createWithTexture(texture_);
  sprite_->retain();
  // Row 0 of the texture is the bottom edge while texture coordinates start at the top, so the
  // sprite that shows it has to be flipped.
  sprite_->setFlippedY(true);
  sprite_->setAnchorPoint(Vec2(0, 0));
  setContentSize(Size(float(width), float(height)));
  return true;
}

RenderTexture::~RenderTexture() {
  // Takes the texture off the renderer's target stack if drawing was left open, before the
  // references are released.
  if (begun_) end();
  if (sprite_) sprite_->release();
  if (texture_) texture_->release();
}

// Pushes the texture onto the renderer's target stack. The matching end() pops whatever is on top,
// so render textures begun inside one another must end in reverse order.
void RenderTexture::begin() {
  if (begun_) {
    ENGINE_ASSERT(false, "render texture begun twice");
    return;
  }
  renderer_->pushTarget(texture_, AffineTransform::IDENTITY);
  begun_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  if (!begun_) {
    ENGINE_ASSERT(false, "render texture cleared outside begin/end");
    return;
  }
  renderer_->clear(Color4F(r, g, b, a).toColor4B());
}

void RenderTexture::end() {
  if (!begun_) {
    ENGINE_ASSERT(false, "render texture ended without begin");
    return;
  }
  renderer_->popTarget();
  begun_ = false;
}

void RenderTexture::drawNode(Node* node) {
  if (!begun_ || !node) {
    ENGINE_ASSERT(begun_, "drawNode outside begin/end");
    return;
  }
  // The identity parent transform makes the node draw at its own position within the texture,
  // whatever parent it has in a scene.
  node->visit(renderer_, AffineTransform::IDENTITY);
}

std::vector<std::uint8_t> RenderTexture::readPixels() {
  std::vector<std::uint8_t> raw;
  // Usable inside and outside begin/end: the texture is made the target only when it is not
  // already, and popped again under the same condition.
  if (!begun_) renderer_->pushTarget(texture_, AffineTransform::IDENTITY);
  renderer_->readPixels(0, 0, width_, height_, raw);
  if (!begun_) renderer_->popTarget();
  if (raw.empty()) return raw;
  // Stored bottom row first: turn upright.
  std::vector<std::uint8_t> upright(raw.size());
  size_t rowBytes = size_t(width_) * 4;
  for (int row = 0; row < height_; ++row) {
    // With three rows, upright row 0 comes from stored row 2, row 1 from row 1 and row 2 from row
    // 0.
    std::memcpy(&upright[size_t(row) * rowBytes], &raw[size_t(height_ - 1 - row) * rowBytes], rowBytes);
  }
  return upright;
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA) {
  return saveToFile(fileName, format, Rect(0, 0, float(width_), float(height_)), 1.0f, isRGBA);
}

// Saves part of the texture, scaled if asked. The crop is tested before the pixels are read, so a
// useless crop costs no read-back.
bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, const Rect& crop, float scale,
                               bool isRGBA) {
  if (fileName.empty()) {
    logError("render", "render texture: empty file name");
    return false;
  }
  std::string path = fileName[0] == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
  // The crop in upright pixel rows (top first), clamped to the picture.
  int cx0 = std::max(0, int(std::floor(crop.getMinX())));
  int cx1 = std::min(width_, int(std::ceil(crop.getMaxX())));
  // The crop's y runs upwards and picture rows run downwards, so the edges swap. With a height of
  // 100, a crop from y 10 to 30 covers rows 70 to 90. Floor and ceil widen the crop so that pixels
  // partly inside it are kept.
  int cyTop = std::max(0, height_ - int(std::ceil(crop.getMaxY())));
  int cyBottom = std::min(height_, height_ - int(std::floor(crop.getMinY())));
  // The output size is truncated: 21 columns at scale 0.5 give 10.
  int outW = int(float(cx1 - cx0) * scale), outH = int(float(cyBottom - cyTop) * scale);
  if (cx1 <= cx0 || cyBottom <= cyTop || outW <= 0 || outH <= 0) {
    logError("render", "cannot save '%s': the crop leaves no pixels", path.c_str());
    return false;
  }
  std::vector<std::uint8_t> pixels = readPixels();
  if (pixels.empty()) {
    logError("render", "cannot save '%s': the pixels cannot be read", path.c_str());
    return false;
  }
  if (format == ImageFormat::JPEG || !isRGBA) {
    // Makes every pixel opaque by setting its alpha byte; the colour bytes stay as they were read.
    for (size_t p = 3; p < pixels.size(); p += 4) pixels[p] = 255;
  }
  // This surface uses the memory of pixels without copying it, so the vector must live until the
  // surface is freed.
  SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32, width_ * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = whole && out;
  if (ok) {
    // Surfaces with alpha blend by default. Without this, translucent pixels would be mixed with
    // the empty output instead of being copied with their alpha.
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_Rect from{cx0, cyTop, cx1 - cx0, cyBottom - cyTop};
    SDL_Rect to{0, 0, outW, outH};
    ok = (outW == from.w && outH == from.h ? SDL_BlitSurface(whole, &from, out, &to)
                                           : SDL_BlitScaled(whole, &from, out, &to)) == 0;
  }
  if (ok) {
    ok = (format == ImageFormat::JPEG ? IMG_SaveJPG(out, path.c_str(), 90)
                                      : IMG_SavePNG(out, path.c_str())) == 0;
  }
  // The error text is read before the surfaces are freed, so it still belongs to the step that
  // failed.
  if (!ok) logError("render", "cannot save '%s': %s", path.c_str(), SDL_GetError());
  if (out) SDL_FreeSurface(out);
  if (whole) SDL_FreeSurface(whole);
  return ok;
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
  if (!sprite_) return;
  // The sprite is visited by hand, so the node's displayed opacity and colour are passed on at
  // each draw.
  sprite_->setOpacity(getDisplayedOpacity());
  sprite_->setColor(getDisplayedColor());
  sprite_->visit(renderer, nodeToWorld);
}

}  // namespace engine
