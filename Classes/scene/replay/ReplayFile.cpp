/*
 * Turns a replay into one compact byte string and back. The layout is the magic, a version byte,
 * the start state, the inputs, the outcome and then an MD5 of all before it. Writer and Reader
 * mirror each other field by field and nothing in the bytes tags a field, so encodeReplay and
 * decodeReplay must change together, in the same order, with a new format version. Decoding checks
 * magic, length, version and checksum before it reads a field, then checks each value's range, and
 * hands over the replay only if everything passed.
 */
#include "ReplayFile.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "CryptoCodec.h"

namespace {

constexpr char kMagic[] = "TBREPLAY";
constexpr std::size_t kMagicSize = 8;
constexpr std::size_t kChecksumSize = 32;  // MD5 in hexadecimal
// Limits that keep a hostile file from asking for much memory.
constexpr std::uint64_t kMaxText = 256;
constexpr std::uint64_t kMaxSaveValues = 4096;
constexpr std::uint64_t kMaxInputs = 1u << 20;
constexpr float kMaxCoordinate = 1.0e6f;
// The highest kind the decoder accepts; a kind added after Scroll in the enum is refused until
// this moves.
constexpr unsigned kLastKind = static_cast<unsigned>(engine::InputRecord::Kind::Scroll);

// Relies on the touch kinds coming first in the enum, with TouchCancelled the last of them.
bool isTouch(engine::InputRecord::Kind kind) { return kind <= engine::InputRecord::Kind::TouchCancelled; }
bool hasPoint(engine::InputRecord::Kind kind) {
  return isTouch(kind) || kind == engine::InputRecord::Kind::Scroll;
}

class Writer {
 public:
  void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02:
  // its low seven bits are 2C, marked with 80, and 300 >> 7 leaves 2. Values below 128 take one
  // byte.
  void unsignedNumber(std::uint64_t value) {
    while (value >= 0x80) {
      byte(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    byte(static_cast<std::uint8_t>(value));
  }
  // Folds the sign into the lowest bit so small negative numbers stay short: 0, -1, 1, -2 become
  // 0, 1, 2, 3. Without it, -1 would take ten bytes.
  void signedNumber(std::int64_t value) {
    unsignedNumber((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }
  void text(const std::string& value) {
    unsignedNumber(value.size());
    bytes_ += value;
  }
  // Writes the float's exact bits, lowest byte first whatever the machine's order, because
  // playback compares piece positions for equality and rounding would break that.
  void real(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads from a bounded range; the first failure sticks and names what was being read.
class Reader {
 public:
  Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return at_ == end_; }
  // Keeps the first reason only; what fails later is usually just its consequence.
  void fail(const std::string& why) {
    if (ok()) error_ = why;
  }

  // After a failure this returns 0 without moving on, so callers can read several fields in a row
  // and check ok once.
  std::uint8_t byte(const char* what) {
    if (!ok()) return 0;
    if (at_ >= end_) {
      fail(std::string("truncated (in ") + what + ")");
      return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  // Undoes the writer's seven-bit groups: AC 02 gives 2C + (2 << 7) = 44 + 256 = 300. The loop
  // ends after ten bytes at most, so an endless run of marked bytes fails as a bad number. A value
  // over `limit` fails, and any failure returns 0.
  std::uint64_t unsignedNumber(const char* what, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64 && ok(); shift += 7) {
      const std::uint8_t next = byte(what);
      value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
      if (!(next & 0x80)) {
        if (value > limit) fail(std::string(what) + " out of range");
        return ok() ? value : 0;
      }
    }
    fail(std::string("bad number (in ") + what + ")");
    return 0;
  }
  // Unfolds the sign: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2 ^ 0 = 2. The limit is the same on
  // both sides of zero, so with INT32_MAX the lowest 32-bit number is refused.
  std::int64_t signedNumber(const char* what, std::int64_t limit) {
    const std::uint64_t raw = unsignedNumber(what, UINT64_MAX);
    const std::int64_t value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    if (value > limit || value < -limit) fail(std::string(what) + " out of range");
    return ok() ? value : 0;
  }
  std::string text(const char* what) {
    const std::uint64_t size = unsignedNumber(what, kMaxText);
    if (!ok()) return {};
    // Compares with the bytes left rather than adding to `at_`, which never passes `end_`, so the
    // subtraction cannot wrap.
    if (end_ - at_ < size) {
      fail(std::string("truncated (in ") + what + ")");
      return {};
    }
    std::string value = bytes_.substr(at_, size);
    at_ += size;
    return value;
  }
  float real(const char* what) {
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<std::uint32_t>(byte(what)) << shift;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Written as "not within" so that NaN, for which every comparison is false, fails too.
    if (ok() && !(std::fabs(value) <= kMaxCoordinate)) fail(std::string(what) + " out of range");
    return ok() ? value : 0.0f;
  }

 private:
  // A reference, not a copy: the string must outlive the reader.
  const std::string& bytes_;
  std::size_t end_;
  // Starts past the magic, which the caller has already compared.
  std::size_t at_ = kMagicSize;
  std::string error_;
};

}  // namespace

std::string encodeReplay(const Replay& replay) {
  Writer out;
  out.bytes().assign(kMagic, kMagicSize);
  out.byte(Replay::kFormatVersion);
  out.text(replay.programVersion);
  out.text(replay.contentHash);
  out.unsignedNumber(replay.seed);
  // One bit each: a day game built inside a tick but without the cover is 1 + 4 = 5. The decoder
  // refuses anything above 7.
  out.byte(static_cast<std::uint8_t>((replay.isDay ? 1 : 0) | (replay.withCover ? 2 : 0) |
                                     (replay.builtInTick ? 4 : 0)));
  out.unsignedNumber(replay.saveValues.size());
  for (const auto& value : replay.saveValues) {
    out.signedNumber(value.first);
    out.text(value.second);
  }
  out.unsignedNumber(replay.inputs.size());
  std::uint32_t lastTick = 0;
  for (const ReplayInput& input : replay.inputs) {
    // Only the step from the previous input's tick is stored, which keeps it short: ticks 100,
    // 100, 130 are written as 100, 0, 30. The inputs must be in tick order, or the unsigned
    // subtraction wraps.
    out.unsignedNumber(input.tick - lastTick);
    lastTick = input.tick;
    // The top bit carries `inTick`, which leaves seven bits for the kind.
    out.byte(static_cast<std::uint8_t>(static_cast<unsigned>(input.input.kind) | (input.inTick ? 0x80 : 0)));
    out.signedNumber(input.input.code);
    if (hasPoint(input.input.kind)) {
      out.real(input.input.point.x);
      out.real(input.input.point.y);
    }
    if (input.input.kind == engine::InputRecord::Kind::Scroll) {
      out.real(input.input.notches.x);
      out.real(input.input.notches.y);
    }
    // Only touches going down carry a check, so the decoder must test for the same kind or every
    // later field shifts.
    if (input.input.kind == engine::InputRecord::Kind::TouchBegan) {
      out.signedNumber(input.check.score);
      out.signedNumber(input.check.goldGained);
      out.signedNumber(input.check.secondsLeft);
      out.real(input.check.pieceX);
      out.real(input.check.pieceY);
    }
  }
  const ReplayOutcome& end = replay.outcome;
  out.signedNumber(end.score);
  out.signedNumber(end.goldGained);
  for (const std::int32_t used : end.itemsUsed) out.signedNumber(used);
  out.unsignedNumber(end.ticks);
  out.unsignedNumber(end.eventCount);
  out.text(end.eventsDigest);
  // The digest is taken before it is appended, so it covers everything from the magic to the
  // outcome.
  out.bytes() += CryptoCodec::md5Hex(out.bytes());
  return out.bytes();
}

bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error) {
  if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic, kMagicSize) != 0) {
    error = "not a replay file";
    return false;
  }
  if (bytes.size() < kMagicSize + 1 + kChecksumSize) {
    error = "truncated (no room for its checksum)";
    return false;
  }
  const std::size_t body = bytes.size() - kChecksumSize;
  // Checked before the checksum and the fields, so a file of another format is reported as that
  // and not as damaged.
  if (static_cast<std::uint8_t>(bytes[kMagicSize]) != Replay::kFormatVersion) {
    error = "replay format " + std::to_string(static_cast<std::uint8_t>(bytes[kMagicSize])) +
            ", this program reads format " + std::to_string(Replay::kFormatVersion);
    return false;
  }
  if (CryptoCodec::md5Hex(bytes.substr(0, body)) != bytes.substr(body)) {
    error = "damaged or truncated (checksum mismatch)";
    return false;
  }
  Reader in(bytes, body);
  in.byte("format version");
  // Filled aside, so a failed decode leaves the caller's `replay` untouched.
  Replay read;
  read.programVersion = in.text("program version");
  read.contentHash = in.text("content hash");
  read.seed = static_cast<std::uint32_t>(in.unsignedNumber("seed", UINT32_MAX));
  const std::uint8_t flags = in.byte("start flags");
  if (flags > 7) in.fail("start flags out of range");
  read.isDay = flags & 1;
  read.withCover = flags & 2;
  read.builtInTick = flags & 4;
  const std::uint64_t values = in.unsignedNumber("save value count", kMaxSaveValues);
  for (std::uint64_t i = 0; i < values && in.ok(); ++i) {
    const int key = static_cast<int>(in.signedNumber("save key", INT32_MAX));
    read.saveValues[key] = in.text("save value");
  }
  const std::uint64_t inputs = in.unsignedNumber("input count", kMaxInputs);
  // Wider than a stored tick, so a sum past 32 bits shows up in the check below instead of
  // wrapping.
  std::uint64_t tick = 0;
  for (std::uint64_t i = 0; i < inputs && in.ok(); ++i) {
    ReplayInput input;
    tick += in.unsignedNumber("input tick", UINT32_MAX);
    if (tick > UINT32_MAX) in.fail("input tick out of range");
    input.tick = static_cast<std::uint32_t>(tick);
    const std::uint8_t kind = in.byte("input kind");
    if ((kind & 0x7F) > kLastKind) in.fail("input kind out of range");
    input.inTick = kind & 0x80;
    input.input.kind = static_cast<engine::InputRecord::Kind>(kind & 0x7F);
    input.input.code = static_cast<int>(in.signedNumber("input code", INT32_MAX));
    if (hasPoint(input.input.kind)) {
      input.input.point.x = in.real("touch x");
      input.input.point.y = in.real("touch y");
    }
    if (input.input.kind == engine::InputRecord::Kind::Scroll) {
      input.input.notches.x = in.real("scroll x");
      input.input.notches.y = in.real("scroll y");
    }
    if (input.input.kind == engine::InputRecord::Kind::TouchBegan) {
      input.check.score = static_cast<std::int32_t>(in.signedNumber("check score", INT32_MAX));
      input.check.goldGained = static_cast<std::int32_t>(in.signedNumber("check gold", INT32_MAX));
      input.check.secondsLeft = static_cast<std::int32_t>(in.signedNumber("check seconds", INT32_MAX));
      input.check.pieceX = in.real("check piece x");
      input.check.pieceY = in.real("check piece y");
    }
    // An input that failed partway is dropped, and the loop ends with it.
    if (in.ok()) read.inputs.push_back(input);
  }
  ReplayOutcome& end = read.outcome;
  end.score = static_cast<std::int32_t>(in.signedNumber("score", INT32_MAX));
  end.goldGained = static_cast<std::int32_t>(in.signedNumber("gold", INT32_MAX));
  for (std::int32_t& used : end.itemsUsed)
    used = static_cast<std::int32_t>(in.signedNumber("items used", INT32_MAX));
  end.ticks = static_cast<std::uint32_t>(in.unsignedNumber("ticks", UINT32_MAX));
  end.eventCount = static_cast<std::uint32_t>(in.unsignedNumber("event count", UINT32_MAX));
  end.eventsDigest = in.text("events digest");
  // The fields must use up the body exactly; leftover bytes mean that writer and reader disagree
  // about the layout.
  if (in.ok() && !in.atEnd()) in.fail("bytes after the outcome");
  if (!in.ok()) {
    error = in.error();
    return false;
  }
  replay = std::move(read);
  return true;
}
