// The renderer a desktop window draws with: the GPU's, or SDL's software one composited on the CPU
// where the GPU is itself a software rasteriser (our compositor costs a fraction of its CPU time).
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// True for the OpenGL renderer names of software rasterisers (llvmpipe, softpipe, swrast, SwiftShader).
bool isSoftwareRasteriser(const std::string& glRenderer);

// Makes the window's renderer for `choice` ("gl": the accelerated one if there is one; "software":
// SDL's software renderer; "auto": the accelerated one unless it rasterises in software; a driver
// named in SDL_RENDER_DRIVER is always taken as SDL gives it). Logs which was taken and why; null
// (logged) when none can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window, const std::string& choice);

}  // namespace engine
