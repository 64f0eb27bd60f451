// The largest pictures the engine takes: within the current renderer's texture size and a pixel
// budget, so a hostile or mistaken file cannot exhaust memory or crash the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Longest side and pixel count of any picture (4096 x 4096 is 64 MB of RGBA).
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

// The longest sides the current renderer takes (within kMaxPictureSide). Engine thread.
void currentPictureSides(int& maxWidth, int& maxHeight);

// True when a `width` x `height` picture fits the current renderer; otherwise logs why, naming `nameForLog`.
// Engine thread.
bool pictureSizeAllowed(int width, int height, const std::string& nameForLog);
// The same against sides found before (currentPictureSides); any thread.
bool pictureSizeAllowed(int width, int height, int maxWidth, int maxHeight, const std::string& nameForLog);

// The size a PNG or JPEG header declares, read before decoding; false for other or short data.
bool peekPictureSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);

}  // namespace engine
