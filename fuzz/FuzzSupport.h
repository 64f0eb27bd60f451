// What every fuzz target shares: a headless engine, a scratch folder for the files that loaders
// read by name, and logs cut down to errors so runs stay fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Scene;
class View;
}  // namespace engine

namespace fuzz {

// Headless drivers, a fresh scratch folder (first search path and writable directory) and
// error-only logs. Call once, from LLVMFuzzerInitialize.
void setUpEnvironment();
// The scratch folder, ending with '/'.
const std::string& scratchDir();
// Writes `bytes` to `name` under the scratch folder (folders created) and returns its full path.
// A failure here is the harness's, so it aborts the run.
std::string writeScratchFile(const std::string& name, const std::string& bytes);
// A `width` x `height` PNG of one colour at `name` under the scratch folder.
void writeScratchPng(const std::string& name, int width, int height);
// Makes `view` the director's view, runs a new empty scene on it and shows it for one tick; the
// scene is owned by the director. Call once, from LLVMFuzzerInitialize.
engine::Scene* runScene(engine::View* view);
// The fuzzer's bytes as text.
inline std::string asText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
