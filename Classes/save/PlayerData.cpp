#include "PlayerData.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "CryptoCodec.h"
#include "SaveBounds.h"
#include "SaveKey.h"
#include "SaveTextCheck.h"
#include "StringSegMentFactory.h"
#include "TimeFormat.h"
#include "WritableDirLock.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace {

const char kSaveName[] = "savedata";
const char kLogModule[] = "PlayerData";
// A save is a few hundred bytes; anything near this size is not one of ours.
constexpr std::size_t kMaxSaveBytes = 1 << 20;
// At most this many damaged copies are kept; past them a damaged save is left alone, not lost.
const int kMaxBadCopies = 100;

// Keeps `bytes` under the first free name of "<path>.bad", "<path>.bad.2", ...; the name used, or
// "" when none could be written.
std::string keepDamagedCopy(const std::string& path, const std::string& bytes) {
  for (int n = 1; n <= kMaxBadCopies; ++n) {
    const std::string name = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(name, error))) continue;
    return AtomicFile::replace(name, bytes) ? name : "";
  }
  return "";
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stored bytes of a save text: the text and its terminating NUL, as Base64.
std::string encodedSave(const std::string& text) {
  return CryptoCodec::base64Encode(std::string(text.c_str(), text.size() + 1));
}

}  // namespace

PlayerData* PlayerData::pydt = nullptr;

PlayerData* PlayerData::getInstance() {
  if (!pydt) {
    pydt = new PlayerData();
    pydt->readPlayerData();
    pydt->init();
  }
  return pydt;
}

void PlayerData::purge() {
  delete pydt;
  pydt = nullptr;
}

PlayerData::~PlayerData() {
  batches_ = 0;  // the last save is written now, even inside a batch
  writePlayerData();
}

void PlayerData::setData(int key, int value) {
  buffer_.clear();
  buffer_.str("");
  buffer_ << SaveBounds::clamp(key, value);
  table_[key] = buffer_.str();
}

int PlayerData::addData(int key, int delta) {
  const long long sum = static_cast<long long>(SaveBounds::clamp(key, getDataInt(key))) + delta;
  setData(key, SaveBounds::clamp(key, sum));
  return getDataInt(key);
}

void PlayerData::setData(int key, std::string& value) { table_[key] = value; }

std::string PlayerData::getDataString(int key) {
  if (readObserver_) readObserver_(key);
  const auto found = table_.find(key);
  if (found == table_.end() || found->second.empty()) return "0";
  return found->second;
}

int PlayerData::getDataInt(int key) {
  buffer_.clear();
  buffer_.str(getDataString(key));
  int value = 0;
  buffer_ >> value;
  return buffer_.fail() ? 0 : value;
}

bool PlayerData::getDataBool(int key) { return getDataString(key) != "0"; }

void PlayerData::readPlayerData() {
  std::string text;
  // No save (or one that cannot be read) leaves the table empty, for the defaults to fill.
  static_cast<void>(readFileData(kSaveName, text, true));
  StringSegMentFactory::buildData(text, ';', [this](std::string& entry) {
    StringSegMentFactory fields(entry, ':');
    const int key = fields.getNextVal<int>();
    table_[key] = fields.getNextVal<std::string>();
  });
  clampLoadedNumbers();
}

void PlayerData::clampLoadedNumbers() {
  for (auto& entry : table_) {
    if (!SaveBounds::isBounded(entry.first)) continue;
    errno = 0;
    const long long stored = std::strtoll(entry.second.c_str(), nullptr, 10);
    const int held = SaveBounds::clamp(entry.first, stored);
    if (held == stored && errno != ERANGE) continue;
    engine::logWarn(kLogModule, "key %d holds '%s', past its range: taken as %d", entry.first,
                    entry.second.c_str(), held);
    entry.second = std::to_string(held);
  }
}

PlayerData::NotKept PlayerData::progressNotKept() const {
  if (leaveFileAlone_ != NotKept::No) return leaveFileAlone_;
  return WritableDirLock::mayWrite() ? NotKept::No : NotKept::AnotherCopy;
}

void PlayerData::writePlayerData() {
  if (progressNotKept() != NotKept::No && !writeSink_) return;
  if (batches_ > 0) {
    saveDue_ = true;
    return;
  }
  buffer_.clear();
  buffer_.str("");
  for (const auto& entry : table_) {
    if (!entry.second.empty()) buffer_ << entry.first << ':' << entry.second << ';';
  }
  std::string text = buffer_.str();
  if (writeSink_) {
    writeSink_(encodedSave(text));
    return;
  }
  writeFileData(kSaveName, text, true);
}

std::string PlayerData::pathFor(const char* name, bool inWritableDir) const {
  if (!inWritableDir) return name;
  return engine::FileUtils::getInstance()->getWritablePath() + name;
}

PlayerData::SaveBatch::SaveBatch() { ++getInstance()->batches_; }

PlayerData::SaveBatch::~SaveBatch() {
  // The instance may have been purged (and saved) meanwhile; a new one holds no batch.
  if (!pydt || pydt->batches_ == 0 || --pydt->batches_ > 0 || !pydt->saveDue_) return;
  pydt->saveDue_ = false;
  pydt->writePlayerData();
}

bool PlayerData::readFileData(const char* name, std::string& text, bool inWritableDir) {
  const std::string path = pathFor(name, inWritableDir);
  std::string refusal;
  if (inWritableDir &&
      engine::SafeFile::inspect(path, kMaxSaveBytes, refusal) == engine::SafeFile::ReadStatus::Refused) {
    // A pipe would block the start, a link could lead anywhere: the thing there is left as it is.
    leaveFileAlone_ = NotKept::SaveUnreadable;
    engine::logError(kLogModule,
                     "'%s' can't be read (%s): playing on the defaults; it is left as it is and not "
                     "written over this run",
                     name, refusal.c_str());
    return false;
  }
  engine::Data data;
  const engine::FileUtils::ReadStatus status = engine::FileUtils::getInstance()->readWholeFile(path, data);
  if (status == engine::FileUtils::ReadStatus::Unreadable) {
    // The progress is still there: the player can mend the permission or the device and keep it.
    leaveFileAlone_ = NotKept::SaveUnreadable;
    engine::logError(kLogModule,
                     "'%s' is there but can't be read: playing on the defaults; it is left as it is "
                     "and not written over this run",
                     name);
    return false;
  }
  const std::string fileText(data.begin(), data.end());
  if (fileText.empty()) {
    engine::logInfo(kLogModule, "No %s Found", name);
    return false;
  }
  const SaveTextCheck::Result checked = SaveTextCheck::check(fileText);
  if (!checked.whole && WritableDirLock::mayWrite()) {
    // Kept aside before the next save replaces it; only the entries that read whole are used.
    const std::string copy = keepDamagedCopy(path, fileText);
    if (copy.empty()) {
      leaveFileAlone_ = NotKept::SaveNotKeptAside;
      engine::logError(kLogModule,
                       "'%s' is damaged and can't be kept aside: playing on the defaults; it is left as "
                       "it is and not written over this run",
                       name);
      return false;
    }
    engine::logError(kLogModule, "'%s' is damaged: kept as '%s', using the %zu bytes of whole entries", name,
                     baseName(copy).c_str(), checked.certain.size());
  }
  text = checked.certain;
  engine::logInfo(kLogModule, "Load '%s' Data: %s", name, text.c_str());
  return checked.whole || !text.empty();
}

bool PlayerData::writeFileData(const char* name, std::string& text, bool inWritableDir) {
  const std::string path = pathFor(name, inWritableDir);
  const std::string encoded = encodedSave(text);
  if (!AtomicFile::replace(path, encoded)) {
    engine::logError(kLogModule, "Can't Save File '%s'", name);
    return false;
  }
  engine::logInfo(kLogModule, "Save '%s' Data: %s", name, text.c_str());
  return true;
}

void PlayerData::init() {
  for (const int key :
       {SaveKey::playerOwned(0), SaveKey::backgroundOwned(0), SaveKey::backgroundOwned(1),
        SaveKey::backgroundOwned(2), SaveKey::backgroundOwned(3), SaveKey::kMusicOn, SaveKey::kSoundOn}) {
    const auto found = table_.find(key);
    if (found == table_.end() || found->second.empty()) table_[key] = "1";
  }
}

bool PlayerData::isDayHour(int hour) { return hour >= 6 && hour <= 17; }

bool PlayerData::isDayTime() { return isDayHour(TimeFormat().getMemberNum(TimeFormat::HOUR)); }

const char* PlayerData::getDayChar(bool day) { return day ? "d" : "n"; }
