/*
 * Keeps one application name for the whole process, default-constructed until it is set, and
 * returned by reference.
 */
#include "engine/core/ApplicationName.h"

namespace engine {
namespace {

ApplicationName& current() {
  static ApplicationName name;
  return name;
}

}  // namespace

void setApplicationName(const ApplicationName& name) { current() = name; }

const ApplicationName& applicationName() { return current(); }

}  // namespace engine
