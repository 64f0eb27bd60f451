// Records the game's analytics events from the "event" log lines ("Name payload") while the
// sink is registered; the events are logged at debug level, so the caller enables that level.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Appends each event as (name, payload) to `events`, which must outlive the sink; returns the
// sink id for engine::removeLogSink.
inline int addEventSink(std::vector<std::pair<std::string, std::string>>& events) {
  return engine::addLogSink(
      [&events](engine::LogLevel, const std::string& module, const std::string& message) {
        if (module != "event") return;
        const size_t space = message.find(' ');
        events.emplace_back(message.substr(0, space),
                            space == std::string::npos ? "" : message.substr(space + 1));
      });
}
