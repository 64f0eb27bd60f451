// The replay file reader: any bytes are refused with a reason or read into a replay that writes
// back to bytes reading the same.
#include <cstdio>
#include <cstdlib>

#include "CryptoCodec.h"
#include "FuzzSupport.h"
#include "ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpEnvironment();
  return 0;
}

// The first byte picks what the rest is: odd, a file's bytes before its checksum, which the
// target appends (so mutations reach the fields behind it); even, the file exactly as stored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes = fuzz::asText(data + 1, size - 1);
  if (data[0] & 1) bytes += CryptoCodec::md5Hex(bytes);
  Replay replay;
  std::string error;
  if (!decodeReplay(bytes, replay, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  Replay again;
  if (!decodeReplay(encodeReplay(replay), again, error) || again.inputs.size() != replay.inputs.size() ||
      again.saveValues != replay.saveValues || again.outcome.eventsDigest != replay.outcome.eventsDigest) {
    std::fprintf(stderr, "a replay read back differently after writing: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
