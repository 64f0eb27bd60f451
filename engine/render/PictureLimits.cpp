/*
 * Checks picture sizes before memory is spent on decoding: the size is read from the PNG or JPEG
 * header, then held against side limits and a pixel budget. The sides come from the current SDL
 * renderer when there is one, capped by the engine's own maximum. The shorter pictureSizeAllowed()
 * looks the sides up and hands over to the longer one, which needs no renderer.
 */
#include "PictureLimits.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

bool peekPng(const std::vector<std::uint8_t>& b, int& width, int& height) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach to the end of the height: 8 of signature, then 4 each of chunk length, chunk
  // type, width and height.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
    return false;
  const std::uint32_t w = bigEndian(&b[16], 4), h = bigEndian(&b[20], 4);
  // A larger value could turn negative as an int and slip under the limits.
  width = w > 0x7FFFFFFFu ? 0x7FFFFFFF : int(w);
  height = h > 0x7FFFFFFFu ? 0x7FFFFFFF : int(h);
  return true;
}

// Walks the JPEG markers to the first start-of-frame, which holds the size.
bool peekJpeg(const std::vector<std::uint8_t>& b, int& width, int& height) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  size_t pos = 2;
  while (pos + 9 <= b.size()) {
    if (b[pos] != 0xFF) return false;
    const std::uint8_t marker = b[pos + 1];
    // C4, C8 and CC sit in this range but do not start a frame.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      height = int(bigEndian(&b[pos + 5], 2));
      width = int(bigEndian(&b[pos + 7], 2));
      return true;
    }
    // The length counts its own two bytes but not the marker's: 16 moves on by 18.
    pos += 2 + bigEndian(&b[pos + 2], 2);
  }
  return false;
}

}  // namespace

void currentPictureSides(int& maxWidth, int& maxHeight) {
  maxWidth = kMaxPictureSide, maxHeight = kMaxPictureSide;
  SDL_RendererInfo info;
  if (Renderer* renderer = Renderer::getCurrent();
      renderer && SDL_GetRendererInfo(renderer->getSDLRenderer(), &info) == 0) {
    // Zero means the renderer sets no limit of its own.
    if (info.max_texture_width > 0 && info.max_texture_width < maxWidth) maxWidth = info.max_texture_width;
    if (info.max_texture_height > 0 && info.max_texture_height < maxHeight)
      maxHeight = info.max_texture_height;
  }
}

bool pictureSizeAllowed(int width, int height, const std::string& nameForLog) {
  int maxWidth = 0, maxHeight = 0;
  currentPictureSides(maxWidth, maxHeight);
  return pictureSizeAllowed(width, height, maxWidth, maxHeight, nameForLog);
}

bool pictureSizeAllowed(int width, int height, int maxWidth, int maxHeight, const std::string& nameForLog) {
  if (width > maxWidth || height > maxHeight) {
    logError("render", "picture '%s' is %dx%d, larger than the %dx%d the renderer takes", nameForLog.c_str(),
             width, height, maxWidth, maxHeight);
    return false;
  }
  // Widened so the product cannot overflow int. 8192 x 2048 meets the budget exactly and passes.
  if (static_cast<long long>(width) * height > kMaxPicturePixels) {
    logError("render", "picture '%s' is %dx%d, more than the %lld pixels a picture may have",
             nameForLog.c_str(), width, height, kMaxPicturePixels);
    return false;
  }
  return true;
}

// Width and height are written only on success.
bool peekPictureSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
  return peekPng(bytes, width, height) || peekJpeg(bytes, width, height);
}

}  // namespace engine
