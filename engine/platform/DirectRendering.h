// Whether a window's GL could reach a GPU at all, asked of the window system before any GL context is
// made. Private to engine/platform.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// Why GL on this window can only be drawn by a software rasteriser (an X server with neither direct
// rendering extension nor a vendor's own GL), or "" when it may reach a GPU or the window system
// cannot say.
std::string softwareOnlyGlReason(SDL_Window* window);

}  // namespace engine
