// Pictures decoded to RGBA and uploaded to the renderer on first use, or premultiplied in the CPU path's
// channel order for the compositor.
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "PictureLimits.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The CPU path's order of a pixel's bytes: BGRA on little-endian machines, the a8r8g8b8 order pixman has
// its fast paths for; RGBA (r8g8b8a8) elsewhere.
constexpr bool kSwapRedBlue = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// RGBA pixels to the CPU path's order, colour multiplied by alpha, in place.
void premultiply(std::uint8_t* rgba, size_t bytes) {
  // Adding 127 before the division rounds to the nearest value: colour 200 at alpha 128 gives
  // (25600 + 127) / 255 = 100. Opaque pixels need no multiplication, but their red and blue are
  // still swapped where the byte order asks for it.
  for (size_t p = 0; p < bytes; p += 4) {
    const unsigned a = rgba[p + 3];
    if (a != 255)
      for (int k = 0; k < 3; ++k) rgba[p + size_t(k)] = std::uint8_t((rgba[p + size_t(k)] * a + 127) / 255);
    if (kSwapRedBlue) std::swap(rgba[p], rgba[p + 2]);
  }
}

// Straight RGBA again, for an SDL upload of premultiplied pixels.
std::vector<std::uint8_t> unpremultiplied(const std::vector<std::uint8_t>& premultiplied) {
  // Works on a copy, so the CPU path's pixels stay as they are. The swap is undone first, then the
  // colour is divided by alpha with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, so
  // the 200 that premultiply started from is not fully recovered. Alpha 0 is skipped to avoid
  // dividing by zero; its colour is already lost.
  std::vector<std::uint8_t> out(premultiplied);
  for (size_t p = 0; p < out.size(); p += 4) {
    if (kSwapRedBlue) std::swap(out[p], out[p + 2]);
    const unsigned a = out[p + 3];
    if (a == 255 || a == 0) continue;
    for (int k = 0; k < 3; ++k)
      out[p + size_t(k)] = std::uint8_t(std::min(255u, (out[p + size_t(k)] * 255 + a / 2) / a));
  }
  return out;
}

}  // namespace

// The counter is atomic, so textures made on different threads still get different ids. Counting
// starts at 1.
std::uint64_t Texture2D::nextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Decodes to tightly packed, straight-alpha RGBA. The size limits come in as arguments, so the
// caller settles them beforehand. `out` is written only on success; on failure it keeps what it
// held.
bool Texture2D::decodeImageData(const std::vector<std::uint8_t>& bytes, const std::string& nameForLog,
                                int maxWidth, int maxHeight, DecodedPicture& out) {
  if (bytes.empty()) {
    logError("render", "picture '%s' is empty or unreadable", nameForLog.c_str());
    return false;
  }
  // Refused from the header where it tells the size, before decoding takes the memory.
  int declaredWidth = 0, declaredHeight = 0;
  if (peekPictureSize(bytes, declaredWidth, declaredHeight) &&
      !pictureSizeAllowed(declaredWidth, declaredHeight, maxWidth, maxHeight, nameForLog)) {
    return false;
  }
  // The stream reads straight from `bytes` without copying them, and IMG_Load_RW closes it (the 1)
  // whether or not decoding succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!decoded) {
    logError("render", "cannot decode picture '%s': %s", nameForLog.c_str(), IMG_GetError());
    return false;
  }
  // Checked again on the real size, because the header may not have told one.
  if (!pictureSizeAllowed(decoded->w, decoded->h, maxWidth, maxHeight, nameForLog)) {
    SDL_FreeSurface(decoded);
    return false;
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what premultiply
  // and the uploads index by.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    logError("render", "cannot convert picture '%s': %s", nameForLog.c_str(), SDL_GetError());
    return false;
  }
  const bool ok = rgba->w > 0 && rgba->h > 0;
  if (ok) {
    out.width = rgba->w;
    out.height = rgba->h;
    out.premultiplied = false;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's pitch may be larger than its pixels: a row 3 pixels
    // wide holds 12 bytes of colour, and any padding after them must not reach the packed buffer.
    for (int row = 0; row < out.height; ++row) {
      std::memcpy(&out.rgba[size_t(row) * size_t(out.width) * 4], src + size_t(row) * size_t(rgba->pitch),
                  size_t(out.width) * 4);
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  } else {
    logError("render", "picture '%s' has no pixels", nameForLog.c_str());
  }
  SDL_FreeSurface(rgba);
  return ok;
}

// The flag keeps a second call from multiplying again: 200 at alpha 128 becomes 100, and a second
// pass would make it 50 and swap red and blue back.
void Texture2D::premultiplyDecoded(DecodedPicture& picture) {
  if (picture.premultiplied) return;
  premultiply(picture.rgba.data(), picture.rgba.size());
  picture.premultiplied = true;
}

Texture2D* Texture2D::createWithImageData(const std::vector<std::uint8_t>& bytes,
                                          const std::string& nameForLog) {
  DecodedPicture picture;
  int maxWidth = 0, maxHeight = 0;
  currentPictureSides(maxWidth, maxHeight);
  if (!decodeImageData(bytes, nameForLog, maxWidth, maxHeight, picture)) return nullptr;
  Texture2D* texture = createWithDecoded(std::move(picture));
  // createWithDecoded knows no name, so it is set here for the log messages of a later upload.
  if (texture) texture->path_ = nameForLog;
  return texture;
}

// Takes over the pixel buffer without copying it, along with the flag telling whether it is
// premultiplied. The buffer must hold exactly width * height * 4 bytes, 16 for a 2x2 picture,
// because later uploads read that many. The result is autoreleased: a caller who keeps it must
// retain it.
Texture2D* Texture2D::createWithDecoded(DecodedPicture&& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
    return nullptr;
  auto* texture = new Texture2D();
  texture->width_ = picture.width;
  texture->height_ = picture.height;
  texture->pixels_ = std::move(picture.rgba);
  texture->premultiplied_ = picture.premultiplied;
  texture->autorelease();
  return texture;
}

// Copies width * height * 4 bytes, so the source rows must be packed without padding and the
// caller may free them afterwards.
Texture2D* Texture2D::createWithPixels(const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  auto* texture = new Texture2D();
  texture->width_ = width;
  texture->height_ = height;
  texture->pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
  texture->autorelease();
  return texture;
}

namespace {

SDL_Texture* makeTargetTexture(Renderer* renderer, int width, int height) {
  SDL_Texture* sdl = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sdl) {
    logError("render", "cannot create a %dx%d off-screen target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  return sdl;
}

}  // namespace

// A target lives only in its renderer: it has no pixels_, so getCpuImage gives null for it and
// restorePixels refuses. Registering it here pairs with the unregistering in releaseSDLTexture.
Texture2D* Texture2D::createRenderTarget(Renderer* renderer, int width, int height) {
  if (!renderer || width <= 0 || height <= 0 || !pictureSizeAllowed(width, height, "(off-screen target)"))
    return nullptr;
  SDL_Texture* sdl = makeTargetTexture(renderer, width, height);
  if (!sdl) return nullptr;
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

// Makes a new, undrawn target of the same size on the same renderer. The Texture2D object stays
// the same, so pointers to it remain valid, but what was drawn into it is gone.
void Texture2D::remakeRenderTarget() {
  if (!renderTarget_ || !owner_) return;
  if (sdlTexture_) SDL_DestroyTexture(sdlTexture_);
  sdlTexture_ = makeTargetTexture(owner_, width_, height_);
}

Texture2D::Texture2D() { live::add(live::Kind::Textures, 1); }

// The pixman image goes here, while pixels_ still exists, because it points into that buffer.
Texture2D::~Texture2D() {
  releaseSDLTexture();
  if (cpuImage_) pixman_image_unref(cpuImage_);
  live::add(live::Kind::Textures, -1);
}

// Built once and then kept. Pixman uses pixels_ directly instead of copying it, so from here on
// that buffer must not be freed or moved: updatePixels rewrites it in place, and getSDLTexture
// does not clear it while the image exists.
pixman_image* Texture2D::getCpuImage() {
  if (cpuImage_ || renderTarget_ || !restorePixels()) return cpuImage_;
  if (!premultiplied_) premultiply(pixels_.data(), pixels_.size());
  premultiplied_ = true;
  // BGRA bytes in memory on little-endian machines (a8r8g8b8), RGBA (r8g8b8a8) elsewhere.
  const pixman_format_code_t format = kSwapRedBlue ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8a8;
  cpuImage_ = pixman_image_create_bits(format, width_, height_,
                                       reinterpret_cast<std::uint32_t*>(pixels_.data()), width_ * 4);
  return cpuImage_;
}

// Makes sure pixels_ is filled, decoding the file again if getSDLTexture let the pixels go.
// Textures that did not come from a file cannot be restored.
bool Texture2D::restorePixels() {
  if (!pixels_.empty()) return true;
  if (!fromFile_ || renderTarget_) return false;
  int maxWidth = 0, maxHeight = 0;
  currentPictureSides(maxWidth, maxHeight);
  DecodedPicture picture;
  if (!decodeImageData(FileUtils::getInstance()->getDataFromFile(path_), path_, maxWidth, maxHeight, picture))
    return false;
  // The new size must match, since width_ and height_ set the buffer size and the row length of
  // every later upload.
  if (picture.width != width_ || picture.height != height_) {
    logError("render", "picture '%s' changed size on disk (%dx%d, was %dx%d); not drawn", path_.c_str(),
             picture.width, picture.height, width_, height_);
    return false;
  }
  pixels_ = std::move(picture.rgba);
  // Freshly decoded pixels are straight, even if the earlier ones had been multiplied.
  premultiplied_ = false;
  return true;
}

// Expects width_ * height_ packed pixels with straight alpha.
bool Texture2D::updatePixels(const std::uint8_t* rgba) {
  if (!rgba || renderTarget_) return false;
  // Refills a buffer that was dropped after an upload. If it is already full size, resize moves
  // nothing and the pixman image stays valid.
  pixels_.resize(size_t(width_) * size_t(height_) * 4);
  fromFile_ = false;  // the file no longer holds these pixels
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  ++pixelsVersion_;
  // Keeps the buffer in the form the flag promises. The SDL texture below gets the caller's
  // straight pixels instead.
  if (premultiplied_) premultiply(pixels_.data(), pixels_.size());
  if (sdlTexture_ && SDL_UpdateTexture(sdlTexture_, nullptr, rgba, width_ * 4) != 0) {
    logError("render", "cannot update a %dx%d texture: %s", width_, height_, SDL_GetError());
    return false;
  }
  return true;
}

// Uploads on first use and returns the same texture while the renderer stays the same. Another
// renderer makes the old texture go and the picture upload again, from pixels_ or from its file.
SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
  if (sdlTexture_ && owner_ == renderer) return sdlTexture_;
  if (renderTarget_ || !renderer || failedOn_ == renderer) return nullptr;  // a target stays on its renderer
  releaseSDLTexture();
  if (!restorePixels()) {
    failedOn_ = renderer;  // logged once, not every frame
    return nullptr;
  }
  SDL_Texture* sdl = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, width_, height_);
  // SDL's blend mode multiplies by alpha itself, so premultiplied pixels are turned straight
  // first; otherwise half-transparent edges would come out too dark.
  const std::vector<std::uint8_t> straight =
      premultiplied_ ? unpremultiplied(pixels_) : std::vector<std::uint8_t>();
  const std::uint8_t* upload = premultiplied_ ? straight.data() : pixels_.data();
  if (!sdl || SDL_UpdateTexture(sdl, nullptr, upload, width_ * 4) != 0) {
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
  // A texture whose pixels cannot be read from a file again also keeps them, as does one whose
  // pixman image points into them.
  if (fromFile_ && !cpuImage_ && !renderer->compositesOnCpu()) {
    // The renderer holds the picture now; the file has it again if it is ever needed. (The CPU path
    // draws the screen from our pixels: there they stay.)
    pixels_.clear();
    // clear() alone keeps the capacity, so the memory would not be given back.
    pixels_.shrink_to_fit();
  }
  return sdlTexture_;
}

// Unregisters before destroying, while owner_ is still known. pixels_ is left alone, so an
// ordinary picture can be uploaded again later.
void Texture2D::releaseSDLTexture() {
  if (!sdlTexture_) return;
  if (owner_) owner_->unregisterTexture(this);
  SDL_DestroyTexture(sdlTexture_);
  sdlTexture_ = nullptr;
  owner_ = nullptr;
}

// The choice is remembered for an upload still to come, and applied at once to a texture that
// exists.
void Texture2D::setAntiAlias(bool linear) {
  linear_ = linear;
  if (sdlTexture_) SDL_SetTextureScaleMode(sdlTexture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine
