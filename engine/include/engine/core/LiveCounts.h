// Counts of live objects, kept as they are made and freed (cheap and always on), so a long run can
// show whether anything piles up from one game to the next.
#pragma once

#include <functional>
#include <string>

namespace engine {
namespace live {

enum class Kind { Nodes, Textures, Bodies, Sounds };

// Adds `delta` to the running count of `kind`; any thread.
void add(Kind kind, long delta);
// The count of `kind`: its source's answer when one is set, else the running count.
long count(Kind kind);
// Lets the owner of `kind` answer for it on request (the audio engine for sounds, the game for
// physics bodies); an empty function goes back to the running count. Engine thread only.
void setSource(Kind kind, std::function<long()> source);
// Resident memory of the process in KiB (0 where the system does not tell).
long residentKiB();
// One line of every count and the resident memory: "nodes N textures N bodies N sounds N rss-kib N".
std::string summary();

}  // namespace live
}  // namespace engine
