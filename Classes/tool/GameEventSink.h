// Where the game's analytics events go once GameTool::sendEvent has made them: one gate that may hold
// an event back (a replay playing back sends nothing), then every listener in the order it was added
// (the platform's events log, the log server). The toolbox knows none of them. Engine thread only.
#pragma once

#include <functional>
#include <string>

namespace GameEventSink {

// True to let the event through to the listeners.
using Gate = std::function<bool(const char* name, const std::string& payload)>;
using Listener = std::function<void(const char* name, const std::string& payload)>;

// Replaces the gate; an empty gate lets every event through.
void setGate(Gate gate);
// Adds a listener; returns its id for removeListener.
int addListener(Listener listener);
void removeListener(int id);

// Asks the gate about one event.
bool admit(const char* name, const std::string& payload);
// Hands an admitted event to every listener, or keeps it while deliveries are held.
void deliver(const char* name, const std::string& payload);

// Keeps the events delivered from now on (the platform's listeners start after the first frame, the
// game's first events come before it).
void holdDeliveries();
// Hands the kept events to the listeners there are now, in the order they came, and keeps no more.
void releaseDeliveries();

}  // namespace GameEventSink
