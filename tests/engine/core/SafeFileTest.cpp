// Reading files from outside: only regular files under the cap are read, anything else is refused
// at once with a reason (never blocking on a pipe, never reading through a link).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CaseDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace {

using engine::SafeFile::ReadStatus;

TEST(SafeFileTest, OnlyRegularFilesUnderTheCapAreRead) {
  const std::filesystem::path dir = freshCaseDirectory();
  const auto at = [&](const char* name) { return (dir / name).string(); };
  std::ofstream(at("small")) << "twelve bytes";
  // One byte over the cap of 64 passed to read below.
  std::ofstream(at("large")) << std::string(65, 'x');
  std::filesystem::create_directory(at("folder"));
  // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang the
  // test here.
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", at("zero"));
  // The target is a file that reads well by itself, so a refusal can only be due to the link.
  std::filesystem::create_symlink(at("small"), at("link"));

  const struct {
    const char* name;
    ReadStatus status;
    const char* reason;
  } cases[] = {
      {"small", ReadStatus::Ok, ""},
      {"absent", ReadStatus::Missing, ""},
      {"large", ReadStatus::Refused, "too large"},
      {"folder", ReadStatus::Refused, "a directory"},
      {"pipe", ReadStatus::Refused, "a pipe"},
      {"zero", ReadStatus::Refused, "a link"},
      {"link", ReadStatus::Refused, "a link"},
  };
  for (const auto& c : cases) {
    // `bytes` starts with old content to show that a missing or refused file empties it, so a
    // caller cannot mistake leftovers for the file.
    std::string bytes = "old", reason;
    EXPECT_EQ(engine::SafeFile::read(at(c.name), 64, bytes, reason), c.status) << c.name;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(bytes, c.status == ReadStatus::Ok ? "twelve bytes" : "") << c.name;
  }
}

TEST(SafeFileTest, ARealDirectoryIsMadeAndALinkInItsPlaceRefused) {
  const std::filesystem::path dir = freshCaseDirectory();
  std::string reason;
  EXPECT_TRUE(engine::SafeFile::realDirectory((dir / "made/").string(), reason)) << reason;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "made"));
  std::filesystem::create_directory_symlink(dir / "made", dir / "linked");
  // With a trailing slash, path lookup follows the link and finds a real directory, so the link
  // must be detected in spite of the slash.
  EXPECT_FALSE(engine::SafeFile::realDirectory((dir / "linked/").string(), reason));
  EXPECT_EQ(reason, "it is a link");
  std::ofstream((dir / "file").string()) << "x";
  EXPECT_FALSE(engine::SafeFile::realDirectory((dir / "file").string(), reason));
}

TEST(SafeFileTest, OutsideTextIsOneLogLineOfPrintableCharacters) {
  EXPECT_EQ(engine::printable("1.2.0"), "1.2.0");
  // A raw newline would let outside text start what looks like a log entry of its own.
  EXPECT_EQ(engine::printable("1.0\nINFO PlayerData: Save"), "1.0\\x0aINFO PlayerData: Save");
  // The backslash is escaped too, so text that spells out "\x0a" stays distinct from an escaped
  // newline. The length 5 keeps the NUL inside the string.
  EXPECT_EQ(engine::printable(std::string("a\\b\0\xff", 5)), "a\\x5cb\\x00\\xff");
}

}  // namespace
