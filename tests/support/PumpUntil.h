// Drives the engine while another thread (the HTTP worker, the JVM) finishes its work.
#pragma once

#include <chrono>
#include <thread>

#include "engine/core/Director.h"

// Runs engine ticks 5 ms apart until `done` holds, at most 2000 of them so that a fault fails
// instead of hanging; returns whether `done` held in the end.
template <class Done>
bool pumpUntil(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    engine::Director::getInstance()->tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}
