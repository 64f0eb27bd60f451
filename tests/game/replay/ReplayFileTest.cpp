// The replay file form: what is written reads back the same, and damaged, truncated, foreign or
// out-of-date files are refused with a line saying why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameConfig.h"
#include "LogCapture.h"
#include "ReplayFile.h"
#include "Replays.h"
#include "engine/core/FileUtils.h"

namespace {

using Kind = engine::InputRecord::Kind;

// Every test here starts from this one replay and changes a copy. The version and content hash are
// taken from the running program, so a case that alters one field is refused for that field and
// not for a stale version or hash.
Replay smallReplay() {
  Replay replay;
  replay.programVersion = GameConfig::version();
  replay.contentHash = Replays::contentHash();
  // Above 2147483647, the largest signed 32-bit value, so a seed squeezed through a signed int on
  // the way would not pass unnoticed.
  replay.seed = 4000000000u;
  replay.isDay = false;
  replay.withCover = true;
  replay.builtInTick = true;
  // The keys leave gaps and one value is empty: an entry holding "" has to come back as an entry,
  // not vanish.
  replay.saveValues = {{0, "120"}, {7, ""}, {201, "1"}};
  // Ticks never go down, and three inputs share tick 250, so only their order in the list tells
  // them apart. Both values of the second field occur, and just the first input carries a filled
  // check.
  replay.inputs = {
      {190, true, {Kind::TouchBegan, 0, {210.5f, 300.25f}, {}}, {35, 12, 44, 7.25f, 9.5f}},
      {191, true, {Kind::TouchMoved, 0, {-3.0f, 1333.9f}, {}}, {}},
      {250, false, {Kind::TouchEnded, 0, {12.0f, 40.0f}, {}}, {}},
      {250, false, {Kind::FocusLost, 0, {}, {}}, {}},
      {250, false, {Kind::FocusGained, 0, {}, {}}, {}},
      {900, true, {Kind::KeyReleased, 1, {}, {}}, {}},
      {950, false, {Kind::Scroll, 0, {300.0f, 700.0f}, {0.0f, -2.0f}}, {}},
  };
  replay.outcome.score = 35;
  replay.outcome.goldGained = 12;
  replay.outcome.itemsUsed[0] = 1;
  replay.outcome.itemsUsed[2] = 2;
  replay.outcome.ticks = 4000;
  replay.outcome.eventCount = 9;
  replay.outcome.eventsDigest = "0123456789abcdef0123456789abcdef";
  return replay;
}

class ReplayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old instance goes first, so a root or search path set by an earlier test does not carry
    // over into this one.
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_RES_ROOT);
    engine::FileUtils::getInstance()->addSearchPath("res");
  }
};

TEST_F(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  const Replay written = smallReplay();
  Replay read;
  std::string error;
  ASSERT_TRUE(decodeReplay(encodeReplay(written), read, error)) << error;
  EXPECT_EQ(read.programVersion, written.programVersion);
  EXPECT_EQ(read.contentHash, written.contentHash);
  EXPECT_EQ(read.seed, written.seed);
  EXPECT_EQ(read.isDay, written.isDay);
  EXPECT_EQ(read.withCover, written.withCover);
  EXPECT_EQ(read.builtInTick, written.builtInTick);
  EXPECT_EQ(read.saveValues, written.saveValues);
  // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(read.inputs.size(), written.inputs.size());
  for (size_t i = 0; i < read.inputs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.inputs[i].tick, written.inputs[i].tick);
    EXPECT_EQ(read.inputs[i].inTick, written.inputs[i].inTick);
    EXPECT_EQ(read.inputs[i].input.kind, written.inputs[i].input.kind);
    EXPECT_EQ(read.inputs[i].input.code, written.inputs[i].input.code);
    // Points come back bit for bit: a replay must aim exactly where the finger was.
    EXPECT_EQ(read.inputs[i].input.point.x, written.inputs[i].input.point.x);
    EXPECT_EQ(read.inputs[i].input.point.y, written.inputs[i].input.point.y);
    EXPECT_EQ(read.inputs[i].input.notches, written.inputs[i].input.notches);
    EXPECT_TRUE(read.inputs[i].check == written.inputs[i].check);
  }
  EXPECT_EQ(read.outcome.score, 35);
  EXPECT_EQ(read.outcome.goldGained, 12);
  EXPECT_EQ(read.outcome.itemsUsed[2], 2);
  EXPECT_EQ(read.outcome.ticks, 4000u);
  EXPECT_EQ(read.outcome.eventCount, 9u);
  EXPECT_EQ(read.outcome.eventsDigest, written.outcome.eventsDigest);
}

TEST_F(ReplayFileTest, BadFilesAreRefusedWithTheReason) {
  const std::string good = encodeReplay(smallReplay());
  std::string flipped = good;
  // XOR with a nonzero mask always changes the byte, and the length stays the same, so only the
  // content can give the damage away.
  flipped[good.size() / 2] ^= 0x20;
  Replay otherVersion = smallReplay();
  // Encoded again below, so the file is whole and differs in its version alone.
  otherVersion.programVersion = "0.9.0";
  Replay otherContent = smallReplay();
  otherContent.contentHash = "ffffffffffffffffffffffffffffffff";
  std::string newerFormat = good;
  // Index 8 holds the format number. Nothing else is adjusted to match, yet the format must be the
  // reason reported, not the checksum.
  newerFormat[8] = 2;

  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  };
  // Length decides between two reasons: losing the last 10 bytes gives a checksum mismatch, while
  // keeping only the first 20 is reported as truncated.
  const std::vector<Case> cases = {
      {"empty", "", "not a replay file"},
      {"foreign", "\x89PNG\r\n\x1a\n and the rest of a picture", "not a replay file"},
      {"truncated", good.substr(0, good.size() - 10), "checksum mismatch"},
      {"cut in its header", good.substr(0, 20), "truncated"},
      {"one byte changed", flipped, "checksum mismatch"},
      {"newer format", newerFormat, "replay format 2, this program reads format 1"},
      {"other version", encodeReplay(otherVersion), "recorded by version 0.9.0"},
      {"other content", encodeReplay(otherContent), "recorded with other content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so a line logged for an earlier file cannot satisfy a later one.
    LogCapture log;
    EXPECT_FALSE(Replays::playFile(c.bytes, "game.replay"));
    EXPECT_TRUE(log.has("replay: 'game.replay' is refused: ")) << "no refusal line";
    EXPECT_TRUE(log.has(c.line)) << "the reason is not given";
    EXPECT_FALSE(Replays::isPlaying());
  }
}

// Values a hostile file could claim are bounded before anything is allocated or fed.
TEST_F(ReplayFileTest, OutOfRangeValuesInAWellFormedFileAreRefused) {
  Replay farTouch = smallReplay();
  farTouch.inputs[0].input.point.x = 1.0e9f;
  Replay longText = smallReplay();
  longText.programVersion.assign(300, 'v');
  // Both are encoded after the change, so the refusal has to come from checking the values
  // themselves.
  for (const Replay& bad : {farTouch, longText}) {
    Replay read;
    std::string error;
    EXPECT_FALSE(decodeReplay(encodeReplay(bad), read, error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  }
}

}  // namespace
