/*
 * Lets one replaceable watcher accept or refuse each input record, except while a FedBackInput
 * object lives: then, or with no watcher set, every record is admitted.
 */
#include "engine/core/InputGate.h"

#include <utility>

namespace engine {
namespace {

InputWatcher& watcher() {
  static InputWatcher installed;
  return installed;
}

int g_fedBackDepth = 0;

}  // namespace

void setInputWatcher(InputWatcher replacement) { watcher() = std::move(replacement); }

bool admitInput(const InputRecord& input) {
  if (g_fedBackDepth > 0 || !watcher()) return true;
  return watcher()(input);
}

bool isFeedingBack() { return g_fedBackDepth > 0; }

FedBackInput::FedBackInput() { ++g_fedBackDepth; }

FedBackInput::~FedBackInput() { --g_fedBackDepth; }

}  // namespace engine
