// Pictures decoded to RGBA and uploaded to the renderer on first use.
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "PictureLimits.h"

namespace engine {

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes,
                                          const std::string& nameForLog) {
  if (bytes.empty()) {
    logError("render", "picture '%s' is empty or unreadable", nameForLog.c_str());
    return nullptr;
  }
  // Refused from the header where it tells the size, before decoding takes the memory.
  int declaredWidth = 0, declaredHeight = 0;
  if (peekPictureSize(bytes, declaredWidth, declaredHeight) &&
      !pictureSizeAllowed(declaredWidth, declaredHeight, nameForLog)) {
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!decoded) {
    logError("render", "cannot decode picture '%s': %s", nameForLog.c_str(), IMG_GetError());
    return nullptr;
  }
  if (!pictureSizeAllowed(decoded->w, decoded->h, nameForLog)) {
    SDL_FreeSurface(decoded);
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    logError("render", "cannot convert picture '%s': %s", nameForLog.c_str(), SDL_GetError());
    return nullptr;
  }
  auto* texture = new Texture2D();
  bool ok = texture->initWithSurface(rgba);
  SDL_FreeSurface(rgba);
  if (!ok) {
    logError("render", "picture '%s' has no pixels", nameForLog.c_str());
    delete texture;
    return nullptr;
  }
  texture->path_ = nameForLog;
  texture->autorelease();
  return texture;
}

Texture2D* Texture2D::createWithPixels(const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  auto* texture = new Texture2D();
  texture->width_ = width;
  texture->height_ = height;
  texture->pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
  texture->autorelease();
  return texture;
}

Texture2D* Texture2D::createRenderTarget(Renderer* renderer, int width, int height) {
  if (!renderer || width <= 0 || height <= 0 || !pictureSizeAllowed(width, height, "(off-screen target)")) return nullptr;
  SDL_Texture* sdl = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sdl) {
    logError("render", "cannot create a %dx%d off-screen target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  auto* texture = new Texture2D();
  texture->width_ = width;
  texture->height_ = height;
  texture->renderTarget_ = true;
  texture->sdlTexture_ = sdl;
  texture->owner_ = renderer;
  renderer->registerTexture(texture);
  texture->autorelease();
  return texture;
}

Texture2D::Texture2D() { live::add(live::Kind::Textures, 1); }

Texture2D::~Texture2D() {
  releaseSDLTexture();
  live::add(live::Kind::Textures, -1);
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  width_ = surface->w;
  height_ = surface->h;
  pixels_.resize(size_t(width_) * size_t(height_) * 4);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const auto* src = static_cast<const std::uint8_t*>(surface->pixels);
  for (int row = 0; row < height_; ++row) {
    std::memcpy(&pixels_[size_t(row) * size_t(width_) * 4], src + size_t(row) * size_t(surface->pitch),
                size_t(width_) * 4);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

std::uint8_t Texture2D::getAlphaAt(int x, int y) const {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3];
}

bool Texture2D::updatePixels(const std::uint8_t* rgba) {
  if (!rgba || renderTarget_) return false;
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  if (sdlTexture_ && SDL_UpdateTexture(sdlTexture_, nullptr, pixels_.data(), width_ * 4) != 0) {
    logError("render", "cannot update a %dx%d texture: %s", width_, height_, SDL_GetError());
    return false;
  }
  return true;
}

SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
  if (sdlTexture_ && owner_ == renderer) return sdlTexture_;
  if (renderTarget_ || !renderer || failedOn_ == renderer) return nullptr;  // a target stays on its renderer
  releaseSDLTexture();
  SDL_Texture* sdl = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, width_, height_);
  if (!sdl || SDL_UpdateTexture(sdl, nullptr, pixels_.data(), width_ * 4) != 0) {
    logError("render", "cannot upload picture '%s' (%dx%d): %s", path_.c_str(), width_, height_,
             SDL_GetError());
    if (sdl) SDL_DestroyTexture(sdl);
    failedOn_ = renderer;  // logged once, not every frame
    return nullptr;
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdl, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  sdlTexture_ = sdl;
  owner_ = renderer;
  renderer->registerTexture(this);
  return sdlTexture_;
}

void Texture2D::releaseSDLTexture() {
  if (!sdlTexture_) return;
  if (owner_) owner_->unregisterTexture(this);
  SDL_DestroyTexture(sdlTexture_);
  sdlTexture_ = nullptr;
  owner_ = nullptr;
}

void Texture2D::setAntiAlias(bool linear) {
  linear_ = linear;
  if (sdlTexture_) SDL_SetTextureScaleMode(sdlTexture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine
