/*
 * Tests how PlayerData keeps the player's progress on disk: the file format, defaults, ranges,
 * batches, damaged files, failing writes and a second running copy. Most tests set values, save,
 * then purge and fetch the instance again, which forces a load from the file. Purging also saves,
 * so the order of purging and planting a file matters throughout. Disk failures are simulated
 * through a read hook in FileUtils and a replaceable write layer in AtomicFile, both of which must
 * be reset before the object behind them goes. StringSegMentFactory, day hours and WritableDirLock
 * are tested along the way.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "CryptoCodec.h"
#include "DataTestSupport.h"
#include "SaveBounds.h"
#include "StringSegMentFactory.h"
#include "WritableDirLock.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileUtils.h"

namespace {

// A missing file reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream closes at the end of the statement, so the bytes are on file when this
// returns. Earlier content is replaced.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The entry text a save file holds, with its NUL.
std::string decodedFile(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(CryptoCodec::base64Decode(readFile(path), bytes));
  return bytes;
}

// Stands for leaving and starting the game: purge() saves and drops the table, and getInstance()
// loads it from disk. With no instance alive, purge() writes nothing, so a file planted just
// before is what gets loaded.
PlayerData* restart() {
  PlayerData::purge();
  return PlayerData::getInstance();
}

}  // namespace

using PlayerDataTest = DataTest;

// The text and its closing NUL make 6 bytes, which Base64 turns into 8 letters without padding:
// "0:3" gives MDoz and "0;" with the NUL gives MDsA.
TEST_F(PlayerDataTest, GoldThirtyIsStoredAsTheDocumentedBytes) {
  PlayerData* save = PlayerData::getInstance();
  std::string text = "0:30;";
  EXPECT_TRUE(save->writeFileData("savedata", text, true));
  EXPECT_EQ(readFile(savePath()), "MDozMDsA");
}

// Asking for an absent key answers 0 or false without adding it: none of the keys read in the
// second loop turns up in the saved text, apart from key 0, which is set.
TEST_F(PlayerDataTest, FirstLaunchHasTheDefaultsAndWritesNothingUntilSaved) {
  PlayerData* save = PlayerData::getInstance();
  EXPECT_EQ(linesWith("No savedata Found"), 1);
  for (int key : {4, 5, 201, 301, 302, 303, 304}) EXPECT_TRUE(save->getDataBool(key)) << key;
  for (int key : {0, 1, 2, 3, 6, 7, 8, 100, 101, 102, 200, 202, 300, 305}) {
    EXPECT_EQ(save->getDataInt(key), 0) << key;
    EXPECT_FALSE(save->getDataBool(key)) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(savePath()));

  save->setData(0, 30);
  save->writePlayerData();
  EXPECT_EQ(decodedFile(savePath()), std::string("0:30;4:1;5:1;201:1;301:1;302:1;303:1;304:1;") + '\0');
}

// Keys are sorted as numbers, so 9 comes before 201 and 1000 comes last. An empty value isn't
// written at all: key 7 is missing from the file and reads as "0" afterwards.
TEST_F(PlayerDataTest, ValuesSurviveARestartInAscendingKeyOrder) {
  PlayerData* save = PlayerData::getInstance();
  save->setData(300, 2);
  save->setData(8, 1);
  save->setData(9, -5);
  save->setData(2, 0);
  save->setData(5, 0);  // sound effects switched off
  std::string word = "abc";
  save->setData(1000, word);
  std::string empty;
  save->setData(7, empty);
  save->writePlayerData();
  EXPECT_EQ(decodedFile(savePath()),
            std::string("2:0;4:1;5:0;8:1;9:-5;201:1;300:2;301:1;302:1;303:1;304:1;1000:abc;") + '\0');

  save = restart();
  EXPECT_EQ(save->getDataInt(300), 2);
  EXPECT_EQ(save->getDataInt(9), -5);
  EXPECT_EQ(save->getDataString(9), "-5");
  EXPECT_EQ(save->getDataString(2), "0");
  EXPECT_FALSE(save->getDataBool(5)) << "a stored 0 must not be replaced by the default";
  EXPECT_TRUE(save->getDataBool(4));
  EXPECT_EQ(save->getDataString(1000), "abc");
  EXPECT_EQ(save->getDataInt(1000), 0);
  // Text counts as true though its number is 0.
  EXPECT_TRUE(save->getDataBool(1000));
  EXPECT_EQ(save->getDataString(7), "0");
}

// setData() changes only the table in memory; here it is purge() that brings the 77 to disk.
TEST_F(PlayerDataTest, PurgeSaves) {
  PlayerData::getInstance()->setData(0, 77);
  PlayerData::purge();
  EXPECT_EQ(PlayerData::pydt, nullptr);
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 77);
}

// Batches nest. A save asked for inside one is put off until the outermost batch ends, so the end
// of the inner one writes nothing and the file holds 6, never 5. A batch in which no save was
// asked for writes nothing either.
TEST_F(PlayerDataTest, SavesInsideABatchAreWrittenOnceWithTheLastValues) {
  PlayerData* save = PlayerData::getInstance();
  {
    PlayerData::SaveBatch outer;
    {
      PlayerData::SaveBatch inner;
      save->setData(0, 5);
      save->writePlayerData();
    }
    save->setData(0, 6);
    save->writePlayerData();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
  }
  EXPECT_EQ(linesWith("Save 'savedata'"), 1);
  { PlayerData::SaveBatch nothingAsked; }
  EXPECT_EQ(linesWith("Save 'savedata'"), 1);
  EXPECT_EQ(restart()->getDataInt(0), 6);
}

// The instance goes while the batch is still open, so purge() can't leave its save to the end of
// the batch.
TEST_F(PlayerDataTest, PurgeInsideABatchStillSaves) {
  PlayerData::SaveBatch batch;
  PlayerData::getInstance()->setData(0, 9);
  PlayerData::purge();
  EXPECT_EQ(PlayerData::getInstance()->getDataInt(0), 9);
}

// The byte strings carry explicit lengths because a plain literal would end at the first NUL.
// "0:30;1:7;" has 9 characters, and 10 with its NUL.
TEST_F(PlayerDataTest, LoadsWellFormedTables) {
  struct Case {
    const char* what;
    std::string decoded;  // bytes the file encodes
    std::string trailer;  // appended to the Base64 line
    int gold;
    int best;
  };
  const Case cases[] = {
      {"plain", std::string("0:30;1:7;\0", 10), "", 30, 7},
      {"a repeated key: the later wins", std::string("0:1;0:2;\0", 9), "", 2, 0},
      {"white space after the line", std::string("0:30;\0", 6), "\n", 30, 0},
      {"an empty table", std::string("\0", 1), "", 0, 0},
  };
  for (const Case& c : cases) {
    writeFile(savePath(), CryptoCodec::base64Encode(c.decoded) + c.trailer);
    PlayerData* save = restart();
    EXPECT_EQ(save->getDataInt(0), c.gold) << c.what;
    EXPECT_EQ(save->getDataInt(1), c.best) << c.what;
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".bad")) << c.what;
    // Must come before the next file is planted: otherwise the purge inside restart() would write
    // this table over it.
    PlayerData::purge();
  }
}

TEST_F(PlayerDataTest, DamagedFilesAreKeptAsBadAndOnlyWholeEntriesLoad) {
  // 15 characters and the NUL make 16 bytes, so the Base64 line ends in padding.
  const std::string full = CryptoCodec::base64Encode(std::string("0:30;1:7;100:3;\0", 16));
  struct Case {
    const char* what;
    std::string file;
    int gold;
    int best;
  };
  // An entry counts only with its ';', and loading stops at the first one that is malformed. The
  // first 8 letters of full decode to "0:30;1", which gives gold 30 and no best. With "x:4;1:3;"
  // even the whole entry after the bad key is left out. Without a NUL both entries load, but the
  // file still counts as damaged.
  const Case cases[] = {
      {"leading white space", " " + full, 30, 7},
      {"a second word after the line", full + " junk", 30, 7},
      {"cut at a four-letter boundary, no NUL", full.substr(0, 8), 30, 0},
      {"no NUL at all", CryptoCodec::base64Encode("0:5;1:6;"), 5, 6},
      {"Base64 letters that decode to garbage", "abcdefghijkl", 0, 0},
      {"bytes after the NUL",
       CryptoCodec::base64Encode(std::string("0:5;\0"
                                             "1:9;",
                                             9)),
       5, 0},
      {"last entry without ';'", CryptoCodec::base64Encode(std::string("0:30;1:7\0", 9)), 30, 0},
      {"white space inside a value", CryptoCodec::base64Encode(std::string("0:5;1:12 34;\0", 13)), 5, 0},
      {"a key that is not a number", CryptoCodec::base64Encode(std::string("x:4;1:3;\0", 9)), 0, 0},
  };
  for (const Case& c : cases) {
    // With an older copy in place the next one would get a numbered name, and the comparison below
    // would read the wrong file.
    std::filesystem::remove(savePath() + ".bad");
    writeFile(savePath(), c.file);
    PlayerData* save = restart();
    EXPECT_EQ(readFile(savePath() + ".bad"), c.file) << c.what;
    EXPECT_EQ(save->getDataInt(0), c.gold) << c.what;
    EXPECT_EQ(save->getDataInt(1), c.best) << c.what;
    EXPECT_TRUE(save->getDataBool(5)) << c.what << ": the defaults fill the rest";
    PlayerData::purge();
  }
}

// Nothing can be decoded here, so the table starts from the defaults. Unlike after a failed read,
// saving goes on: the original is safe under its .bad name, and a later save doesn't touch that
// copy.
TEST_F(PlayerDataTest, UndecodableFileIsKeptAsBadAndDefaultsApply) {
  writeFile(savePath(), "not base64!");
  PlayerData* save = PlayerData::getInstance();
  EXPECT_EQ(readFile(savePath() + ".bad"), "not base64!");
  EXPECT_EQ(linesWith("savedata.bad"), 1);
  EXPECT_TRUE(save->getDataBool(5));
  save->setData(0, 30);
  save->writePlayerData();
  EXPECT_EQ(save->getDataInt(0), 30);
  EXPECT_EQ(readFile(savePath() + ".bad"), "not base64!");
  EXPECT_EQ(restart()->getDataInt(0), 30);
}

// The name .bad is taken the second time, so the copy goes to .bad.2 and the first one survives.
TEST_F(PlayerDataTest, EachDamagedFileGetsItsOwnCopy) {
  writeFile(savePath(), "first damage");
  restart();
  // Saves a good file, which the next line replaces with damage again.
  PlayerData::purge();
  writeFile(savePath(), "second damage");
  PlayerData::getInstance();
  EXPECT_EQ(readFile(savePath() + ".bad"), "first damage");
  EXPECT_EQ(readFile(savePath() + ".bad.2"), "second damage");
  EXPECT_EQ(linesWith("kept as 'savedata.bad.2'"), 1);
}

namespace {

// Fails reads of one file as a permission or an I/O error would (root reads through chmod).
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& path) {
    // The hook answers for every path, so files other than the chosen one are read from disk here.
    // Returning false reports a failed read. The path is captured by value and doesn't depend on
    // the caller's string.
    engine::FileUtils::getInstance()->setReadHook([path](const std::string& full, engine::Data& out) {
      if (full == path) return false;
      std::ifstream in(full, std::ios::binary);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return true;
    });
  }
  ~UnreadableFile() { engine::FileUtils::getInstance()->setReadHook(nullptr); }
};

}  // namespace

// A save that can't be read may still be good. It is therefore neither replaced nor copied to
// .bad, and saving is off for as long as this instance lives, purge() included.
TEST_F(PlayerDataTest, AnUnreadableSaveIsNeverWrittenOver) {
  PlayerData* save = PlayerData::getInstance();
  save->setData(0, 30);
  save->writePlayerData();
  const std::string old = readFile(savePath());
  PlayerData::purge();
  // Forgets the messages so far, so that the count below covers only the unreadable load.
  lines_.clear();
  {
    // The scope keeps the hook in place until after the purge. Once it ends, the old file can be
    // read again.
    UnreadableFile unreadable(savePath());
    save = PlayerData::getInstance();
    EXPECT_EQ(save->getDataInt(0), 0) << "the game goes on with the defaults";
    EXPECT_EQ(save->progressNotKept(), PlayerData::NotKept::SaveUnreadable) << "and the player is told why";
    EXPECT_TRUE(save->getDataBool(5));
    EXPECT_EQ(linesWith("can't be read"), 1);
    save->setData(0, 99);
    save->writePlayerData();
    PlayerData::purge();  // saves on the way out
  }
  EXPECT_EQ(readFile(savePath()), old);
  EXPECT_FALSE(std::filesystem::exists(savePath() + ".bad"));
  EXPECT_EQ(restart()->getDataInt(0), 30) << "once readable again, the progress is there";
}

// Something other than a file where the save goes: a pipe would block the start for good, a link
// could lead anywhere. Each is left as it is, the game plays on the defaults and says why.
TEST_F(PlayerDataTest, ASaveThatIsNoFileIsLeftAloneAndNeverBlocksTheStart) {
  PlayerData* save = PlayerData::getInstance();
  save->setData(0, 30);
  save->writePlayerData();
  PlayerData::purge();
  // Holds a real save with gold 30. If the link were followed, the load would show 30 instead of
  // 0.
  const std::string elsewhere = savePath() + ".elsewhere";
  std::filesystem::rename(savePath(), elsewhere);
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(savePath().c_str(), 0600), 0); }},
      {"a directory", [&] { std::filesystem::create_directory(savePath()); }},
      {"a link to a save", [&] { std::filesystem::create_symlink(elsewhere, savePath()); }},
      {"too large", [&] { writeFile(savePath(), std::string(2 << 20, 'A')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    // symlink_status() reports the link itself, while status() would give the type of its target.
    const auto kind = std::filesystem::symlink_status(savePath()).type();
    lines_.clear();
    save = PlayerData::getInstance();
    EXPECT_EQ(save->getDataInt(0), 0) << "the game goes on with the defaults";
    EXPECT_EQ(save->progressNotKept(), PlayerData::NotKept::SaveUnreadable) << "and the player is told why";
    EXPECT_EQ(linesWith("can't be read"), 1);
    save->setData(0, 99);
    // Has to run while the odd object is still there, since it is this save that must leave it
    // alone.
    PlayerData::purge();  // would save on the way out
    EXPECT_EQ(std::filesystem::symlink_status(savePath()).type(), kind) << "what was there is left as it was";
    if (kind == std::filesystem::file_type::regular)
      EXPECT_EQ(std::filesystem::file_size(savePath()), 2u << 20);
    // Removes a link without following it, so the save it points to stays for the check at the
    // end.
    std::filesystem::remove_all(savePath());
  }
  EXPECT_EQ(decodedFile(elsewhere), std::string("0:30;4:1;5:1;201:1;301:1;302:1;303:1;304:1;") + '\0')
      << "the save a link led to is untouched";
}

// The path is relative to the working directory, and the test doesn't create rel/ itself.
TEST_F(PlayerDataTest, ARelativeWritableDirectoryKeepsTheProgress) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(writableDir_);
  engine::FileUtils::getInstance()->setWritablePath("rel/");
  PlayerData* save = restart();
  save->setData(0, 30);
  save->writePlayerData();
  const int gold = restart()->getDataInt(0);
  // Purging saves, so it must happen while rel/ still leads to the same place. Only then may the
  // working directory change back.
  PlayerData::purge();
  std::filesystem::current_path(before);
  EXPECT_EQ(gold, 30);
  EXPECT_EQ(decodedFile((writableDir_ / "rel" / "savedata").string()).substr(0, 5), "0:30;");
}

// A link waits where the temporary file goes. Writing through it would destroy the victim, and
// renaming it would make the save a link. The save must succeed all the same and end up as a
// regular file.
TEST_F(PlayerDataTest, TheTemporaryFileIsNeverWrittenThroughALink) {
  const std::string victim = (writableDir_ / "victim").string();
  writeFile(victim, "not yours");
  std::filesystem::create_symlink(victim, savePath() + ".tmp");
  PlayerData* save = PlayerData::getInstance();
  std::string text = "0:30;";
  EXPECT_TRUE(save->writeFileData("savedata", text, true));
  EXPECT_EQ(readFile(victim), "not yours");
  EXPECT_EQ(readFile(savePath()), "MDozMDsA");
  EXPECT_FALSE(std::filesystem::is_symlink(savePath()));
}

// Values out of range are pulled to the nearest bound on loading, even 99999999999999999999, which
// no 64-bit integer can hold. Keys 0, 1, 2 and 100 are corrected, hence four messages; 101 is
// within its range and key 7 has none.
TEST_F(PlayerDataTest, SavedNumbersStayInTheirRanges) {
  writeFile(savePath(),
            CryptoCodec::base64Encode(
                std::string("0:2147483647;1:-4;2:99999999999999999999;100:-1;101:7;7:2147483647;") + '\0'));
  PlayerData* save = PlayerData::getInstance();
  EXPECT_EQ(save->getDataInt(0), SaveBounds::kMaxGold);
  EXPECT_EQ(save->getDataInt(1), 0);
  EXPECT_EQ(save->getDataInt(2), SaveBounds::kMaxLevel);
  EXPECT_EQ(save->getDataInt(100), 0);
  EXPECT_EQ(save->getDataInt(101), 7);
  EXPECT_EQ(save->getDataInt(7), 2147483647) << "keys without a range are left alone";
  EXPECT_EQ(linesWith("past its range"), 4);

  // addData() keeps the same bounds and returns the value it stored: 3 - 10 gives 0, and kMaxGold
  // - 1 + 5 gives kMaxGold.
  const struct {
    int key, start, delta, result;
  } sums[] = {
      {0, SaveBounds::kMaxGold - 1, 5, SaveBounds::kMaxGold},         {0, 3, -10, 0}, {0, 3, 4, 7},
      {102, SaveBounds::kMaxItemCount, 1, SaveBounds::kMaxItemCount}, {2, 5, 1, 6},
  };
  for (const auto& c : sums) {
    save->setData(c.key, c.start);
    EXPECT_EQ(save->addData(c.key, c.delta), c.result) << c.key << " " << c.start << " " << c.delta;
    EXPECT_EQ(save->getDataInt(c.key), c.result);
  }
}

// A failed save costs nothing but that save: the old file stays, the table keeps the new value,
// and the next attempt can succeed.
TEST_F(PlayerDataTest, UnwritableTargetKeepsTheOldFile) {
  PlayerData* save = PlayerData::getInstance();
  save->setData(0, 30);
  save->writePlayerData();
  const std::string old = readFile(savePath());

  // A directory where the temporary file must go: creating it fails even for root.
  std::filesystem::create_directory(savePath() + ".tmp");
  save->setData(0, 99);
  save->writePlayerData();
  EXPECT_EQ(linesWith("Can't Save File 'savedata'"), 1);
  EXPECT_EQ(readFile(savePath()), old);
  EXPECT_EQ(save->getDataInt(0), 99) << "the table in memory is unchanged";
  std::filesystem::remove(savePath() + ".tmp");
  save->writePlayerData();
  EXPECT_EQ(restart()->getDataInt(0), 99) << "the next save tries again";
}

// The file layer as the system answers a user who may not write into a read-only directory: no file
// can be made or renamed into it. Root may write anyway, so the tests ask the permission bits.
class PermissionsLayer : public FileWriteLayer {
 public:
  int open(const std::string& path) override {
    if (!writable(path)) return refuse(-1);
    return FileWriteLayer::open(path);
  }
  bool rename(const std::string& from, const std::string& to) override {
    // Only the target's directory is asked, as that is where the new name would appear.
    return writable(to) ? FileWriteLayer::rename(from, to) : refuse(false);
  }

 private:
  // Looks at the owner's write bit of the parent directory. A directory that can't be examined
  // counts as not writable.
  static bool writable(const std::string& path) {
    struct stat info {};
    const std::string dir = std::filesystem::path(path).parent_path().string();
    return ::stat(dir.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
  }
  // Sets errno as a refused system call does. The template lets one helper return both the -1 of
  // open() and the false of rename().
  template <class T>
  static T refuse(T result) {
    errno = EACCES;
    return result;
  }
};

TEST_F(PlayerDataTest, ReadOnlyDirectoryKeepsTheOldFile) {
  PlayerData* save = PlayerData::getInstance();
  // Saves the defaults, so there is an old file to compare with.
  save->writePlayerData();
  const std::string old = readFile(savePath());
  std::filesystem::permissions(writableDir_,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  PermissionsLayer permissions;
  AtomicFile::setWriteLayer(&permissions);
  save->setData(0, 99);
  save->writePlayerData();
  // The layer is a local object, so it is taken out again before the test ends. The directory gets
  // its permissions back here too, before anything else has to write in it.
  AtomicFile::setWriteLayer(nullptr);
  std::filesystem::permissions(writableDir_, std::filesystem::perms::owner_all);
  EXPECT_EQ(linesWith("Can't Save File 'savedata'"), 1);
  EXPECT_EQ(readFile(savePath()), old);
}

namespace {

// Fails one chosen step of the atomic replace, as a full disk or a broken device would.
class FailingLayer : public FileWriteLayer {
 public:
  enum Step { Open, Write, Sync, Close, Rename, SyncDirectory };
  explicit FailingLayer(Step failing) : failing_(failing) {}

  // Fails before the real call, so no temporary file comes into being.
  int open(const std::string& path) override { return failing_ == Open ? -1 : FileWriteLayer::open(path); }
  bool write(int fd, const char* bytes, std::size_t size) override {
    // A full disk takes part of the bytes, then refuses.
    if (failing_ == Write) return FileWriteLayer::write(fd, bytes, size / 2) && false;
    return FileWriteLayer::write(fd, bytes, size);
  }
  bool sync(int fd) override { return failing_ != Sync && FileWriteLayer::sync(fd); }
  // Closes for real first and reports the failure afterwards; with the operands swapped, the
  // descriptor would stay open. The sync and rename steps do the opposite and skip the real call.
  bool close(int fd) override { return FileWriteLayer::close(fd) && failing_ != Close; }
  bool rename(const std::string& from, const std::string& to) override {
    return failing_ != Rename && FileWriteLayer::rename(from, to);
  }
  bool syncDirectory(const std::string& dir) override {
    return failing_ != SyncDirectory && FileWriteLayer::syncDirectory(dir);
  }

 private:
  Step failing_;
};

}  // namespace

// SyncDirectory is left out because by then the rename has happened and the new file is in place.
// Up to the rename, any failure must leave the old bytes and no temporary file.
TEST_F(PlayerDataTest, FailingAnyWriteStepKeepsTheOldFileWhole) {
  PlayerData* save = PlayerData::getInstance();
  save->setData(0, 30);
  save->writePlayerData();
  const std::string old = readFile(savePath());

  for (auto step : {FailingLayer::Open, FailingLayer::Write, FailingLayer::Sync, FailingLayer::Close,
                    FailingLayer::Rename}) {
    lines_.clear();
    FailingLayer layer(step);
    AtomicFile::setWriteLayer(&layer);
    // Gives each step a gold value of its own, from 1000 to 1004, so a wrongly written file would
    // differ from the old one.
    save->setData(0, 1000 + step);
    save->writePlayerData();
    AtomicFile::setWriteLayer(nullptr);
    EXPECT_EQ(linesWith("Can't Save File 'savedata'"), 1) << "step " << step;
    EXPECT_EQ(readFile(savePath()), old) << "step " << step;
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp")) << "step " << step;
  }
}

// The failing open stops the copy to .bad. The real layer is back before the save and the purge,
// so both could write; they must hold back because the damaged file is the only copy there is.
TEST_F(PlayerDataTest, ADamagedSaveThatCannotBeKeptAsideIsNotWrittenOver) {
  writeFile(savePath(), " damaged");
  FailingLayer failing(FailingLayer::Open);
  AtomicFile::setWriteLayer(&failing);
  PlayerData* save = PlayerData::getInstance();
  AtomicFile::setWriteLayer(nullptr);
  EXPECT_EQ(linesWith("can't be kept aside"), 1);
  save->setData(0, 99);
  save->writePlayerData();
  PlayerData::purge();
  EXPECT_EQ(readFile(savePath()), " damaged");
}

// The directory is synced after the rename. The call returns false since the new name may not last
// through a crash, yet the new bytes can already be read.
TEST_F(PlayerDataTest, FailedDirectorySyncIsReportedWithTheNewFileInPlace) {
  PlayerData* save = PlayerData::getInstance();
  FailingLayer layer(FailingLayer::SyncDirectory);
  AtomicFile::setWriteLayer(&layer);
  save->setData(0, 30);
  std::string text = "0:30;";
  EXPECT_FALSE(save->writeFileData("savedata", text, true));
  AtomicFile::setWriteLayer(nullptr);
  EXPECT_EQ(linesWith("Can't Save File 'savedata'"), 1);
  EXPECT_EQ(readFile(savePath()), "MDozMDsA");
}

// With false the name is a full path; with true it is taken inside the writable directory, as for
// "savedata".
TEST_F(PlayerDataTest, FileNamesOutsideTheWritableDirectory) {
  PlayerData* save = PlayerData::getInstance();
  const std::string path = (writableDir_ / "other").string();
  std::string text = "0:30;";
  EXPECT_TRUE(save->writeFileData(path.c_str(), text, false));
  std::string back;
  EXPECT_TRUE(save->readFileData(path.c_str(), back, false));
  EXPECT_EQ(back, "0:30;");
  EXPECT_FALSE(save->readFileData("absent", back, true));
  EXPECT_EQ(back, "0:30;") << "a missing file leaves the text untouched";
}

// Tests both sides of each change: 5 and 6 in the morning, 17 and 18 in the evening.
TEST(DayTime, HoursSixToSeventeenAreDay) {
  const struct {
    int hour;
    bool day;
  } cases[] = {{0, false}, {5, false}, {6, true}, {12, true}, {17, true}, {18, false}, {23, false}};
  for (const auto& c : cases) EXPECT_EQ(PlayerData::isDayHour(c.hour), c.day) << c.hour;
  EXPECT_STREQ(PlayerData::getDayChar(true), "d");
  EXPECT_STREQ(PlayerData::getDayChar(false), "n");
}

// A last segment without its delimiter isn't delivered: "0:30;1:7" yields just "0:30". Empty
// segments do count, so ";;" yields two, and spaces are kept.
TEST(StringSegMentFactory, BuildDataDeliversSegmentsFollowedByTheDelimiter) {
  const struct {
    std::string text;
    std::vector<std::string> delivered;
  } cases[] = {
      {"0:30;1:7;", {"0:30", "1:7"}}, {"0:30;1:7", {"0:30"}}, {"", {}}, {"0:30", {}}, {";;", {"", ""}},
      {" a b ;c;", {" a b ", "c"}},
  };
  // Copies each case, so buildData() is handed a string that isn't const.
  for (auto c : cases) {
    std::vector<std::string> delivered;
    StringSegMentFactory::buildData(c.text, ';', [&](std::string& segment) { delivered.push_back(segment); });
    EXPECT_EQ(delivered, c.delivered) << '"' << c.text << '"';
  }
}

// A value is read up to the first white space, so "ab cd" gives "ab". Numbers take their leading
// digits after any space: " -7z" gives -7, while "x1" and an empty segment give 0. The second text
// splits into four segments, the last two empty.
TEST(StringSegMentFactory, GetNextValConvertsEachSegment) {
  std::string text = "12:ab cd";
  StringSegMentFactory factory(text, ':');
  EXPECT_EQ(factory.getNextVal<int>(), 12);
  EXPECT_FALSE(factory.isFinished());
  EXPECT_EQ(factory.getNextVal<std::string>(), "ab");
  EXPECT_TRUE(factory.isFinished());
  EXPECT_EQ(factory.getNextVal<std::string>(), "ab") << "the last segment is read again";

  std::string odd = "x1: -7z::";
  StringSegMentFactory other(odd, ':');
  EXPECT_EQ(other.getNextVal<int>(), 0);
  EXPECT_EQ(other.getNextVal<int>(), -7);
  EXPECT_EQ(other.getNextVal<std::string>(), "");
  EXPECT_EQ(other.getNextVal<int>(), 0);
  EXPECT_TRUE(other.isFinished());
}

TEST_F(PlayerDataTest, ASecondCopyOnTheDirectoryPlaysOnTheSaveButWritesNothing) {
  PlayerData::getInstance()->setData(0, 30);
  // Writes the save and must leave the lock free, or the flock() below would fail.
  PlayerData::purge();
  const std::string old = readFile(savePath());
  const std::string dir = engine::FileUtils::getInstance()->getWritablePath();

  // The first copy's lock, held through a file of its own as another process holds it.
  const int first = ::open((dir + WritableDirLock::kFileName).c_str(), O_RDWR | O_CREAT, 0644);
  // flock() locks belong to the open file, not to the process, so a descriptor opened separately
  // conflicts with claim() even within this one test.
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(WritableDirLock::claim(dir), WritableDirLock::Claim::HeldByAnother);
  PlayerData* save = PlayerData::getInstance();
  EXPECT_EQ(save->getDataInt(0), 30) << "the second copy plays on the progress there is";
  EXPECT_EQ(save->progressNotKept(), PlayerData::NotKept::AnotherCopy);
  save->setData(0, 99);
  save->writePlayerData();
  // Like the explicit save before it, the save made on purging is held back while the other copy
  // runs.
  PlayerData::purge();
  EXPECT_EQ(readFile(savePath()), old);
  EXPECT_EQ(linesWith("another copy of the game is running"), 1);

  ::close(first);
  // Closing the descriptor gave up its lock, so the same directory can be claimed now.
  EXPECT_EQ(WritableDirLock::claim(dir), WritableDirLock::Claim::Owned) << "the lock goes with its copy";
  // The save is a regular file, so a path that goes through it as a directory is refused.
  EXPECT_EQ(WritableDirLock::claim(dir + "savedata/"), WritableDirLock::Claim::NotADirectory);
  // Frees the claim made above, so that the new PlayerData starts with no lock held and reports
  // that progress is kept.
  WritableDirLock::release();
  EXPECT_EQ(PlayerData::getInstance()->progressNotKept(), PlayerData::NotKept::No);
}
