/*
 * Registers the single application object for global lookup and keeps the surface attributes in a
 * file-level variable, so they can be set before any application exists.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

Application* g_application = nullptr;
SurfaceAttributes g_surface;

}  // namespace

Application::Application() {
  ENGINE_ASSERT(g_application == nullptr, "only one application object may exist");
  g_application = this;
}

Application::~Application() {
  // Only the registered object clears the pointer.
  if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setSurfaceAttributes(const SurfaceAttributes& attributes) { g_surface = attributes; }

SurfaceAttributes Application::getSurfaceAttributes() { return g_surface; }

}  // namespace engine
