// The gate and the listeners of the game's analytics events.
#include "GameEventSink.h"

#include <string>
#include <utility>
#include <vector>

namespace GameEventSink {

namespace {

// State shared by all the functions below. Ids start at 1 and are not reused, so a stale id cannot
// remove a later listener.
struct Sink {
  Gate gate;
  std::vector<std::pair<int, Listener>> listeners;
  int nextId = 1;
  bool holding = false;
  std::vector<std::pair<std::string, std::string>> held;  // name and payload
};

// Built on first call, so it is ready even for callers running during static initialisation.
Sink& sink() {
  static Sink instance;
  return instance;
}

}  // namespace

void setGate(Gate gate) { sink().gate = std::move(gate); }

int addListener(Listener listener) {
  Sink& s = sink();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void removeListener(int id) {
  auto& listeners = sink().listeners;
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (it->first == id) {
      listeners.erase(it);
      // The erase invalidates the iterator, so the search must stop here.
      return;
    }
  }
}

// Only asks: deliver does not consult the gate, so callers check here first.
bool admit(const char* name, const std::string& payload) {
  const Gate& gate = sink().gate;
  return !gate || gate(name, payload);
}

void deliver(const char* name, const std::string& payload) {
  if (sink().holding) {
    sink().held.emplace_back(name, payload);
    return;
  }
  // A listener may add or remove listeners: it is called from a copy.
  const auto listeners = sink().listeners;
  // A listener added during this loop first hears the next event.
  for (const auto& entry : listeners) entry.second(name, payload);
}

void holdDeliveries() { sink().holding = true; }

void releaseDeliveries() {
  Sink& s = sink();
  // Cleared first, or deliver would put the events straight back. The swap keeps the loop's list
  // apart from s.held, which may grow again if a listener resumes holding.
  s.holding = false;
  std::vector<std::pair<std::string, std::string>> held;
  held.swap(s.held);
  for (const auto& event : held) deliver(event.first.c_str(), event.second);
}

}  // namespace GameEventSink
