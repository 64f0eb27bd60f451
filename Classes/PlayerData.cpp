/*
 * Holds the player's save as a table from number keys to texts and keeps it in a Base64 file in
 * the writable directory. The first getInstance loads the file and then fills in defaults; the
 * setters change only the table, and writePlayerData, also called by the destructor, stores it.
 * Number and truth reads go through getDataString, so a missing or empty value reads as "0" in
 * each form. setData, getDataInt and writePlayerData share one stream, buffer_, and reset it
 * before use.
 */
#include "PlayerData.h"

#include <cctype>

#include "AtomicFile.h"
#include "CryptoCodec.h"
#include "StringSegMentFactory.h"
#include "TimeFormat.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

const char kSaveName[] = "savedata";
const char kLogModule[] = "PlayerData";

// The text up to its first white space.
std::string firstWord(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(0, end);
}

// The stored bytes of a save text: the text and its terminating NUL, as Base64.
std::string encodedSave(const std::string& text) {
  // The length is size() + 1, so the NUL that c_str() guarantees is encoded too; readFileData cuts
  // the decoded bytes at it.
  return CryptoCodec::base64Encode(std::string(text.c_str(), text.size() + 1));
}

}  // namespace

PlayerData* PlayerData::pydt = nullptr;

PlayerData* PlayerData::getInstance() {
  if (!pydt) {
    pydt = new PlayerData();
    pydt->readPlayerData();
    // Must follow the read: init fills only the gaps, so loaded values win over the defaults.
    pydt->init();
  }
  return pydt;
}

void PlayerData::purge() {
  // The destructor writes the save before the table goes. A getInstance call after this builds a
  // new object from the file.
  delete pydt;
  pydt = nullptr;
}

PlayerData::~PlayerData() { writePlayerData(); }

void PlayerData::setData(int key, int value) {
  // clear() resets only the error flags and str("") only the content. Both are needed, as an
  // earlier getDataInt can leave the stream at its end or failed, and output to it would then be
  // dropped.
  buffer_.clear();
  buffer_.str("");
  buffer_ << value;
  table_[key] = buffer_.str();
}

// The value must hold no ':', ';' or white space: the first two separate the fields in the save
// text, and loading cuts that text at the first white space.
void PlayerData::setData(int key, std::string& value) { table_[key] = value; }

std::string PlayerData::getDataString(int key) {
  // Reads by getDataInt and getDataBool are reported here too; writePlayerData and init use the
  // table directly and are not.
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
  // Reads the leading number: "12x" gives 12, while "abc" or a number too large for int fails and
  // gives 0.
  return buffer_.fail() ? 0 : value;
}

// Compares text, not numbers, so any stored text other than "0", such as "00", counts as true.
bool PlayerData::getDataBool(int key) { return getDataString(key) != "0"; }

void PlayerData::readPlayerData() {
  std::string text;
  readFileData(kSaveName, text, true);
  // A failed read leaves the text empty. Entries have the form key:value, so "0:250;5:1;" sets key
  // 0 to "250" and key 5 to "1".
  StringSegMentFactory::buildData(text, ';', [this](std::string& entry) {
    StringSegMentFactory fields(entry, ':');
    const int key = fields.getNextVal<int>();
    table_[key] = fields.getNextVal<std::string>();
  });
}

void PlayerData::writePlayerData() {
  buffer_.clear();
  buffer_.str("");
  for (const auto& entry : table_) {
    // Leaving out empty values loses nothing, since a missing key reads as "0" just like an empty
    // one.
    if (!entry.second.empty()) buffer_ << entry.first << ':' << entry.second << ';';
  }
  std::string text = buffer_.str();
  // A set sink takes the encoded save in place of the file, which stays as it is.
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

bool PlayerData::readFileData(const char* name, std::string& text, bool inWritableDir) {
  const std::string path = pathFor(name, inWritableDir);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // A first launch has no file: that is no error of the file layer.
  const std::string fileText = files->isFileExist(path) ? files->getStringFromFile(path) : "";
  if (fileText.empty()) {
    engine::logInfo(kLogModule, "No %s Found", name);
    return false;
  }
  std::string bytes;
  // Only the first word is decoded, so a line break after the Base64 text does no harm.
  if (!CryptoCodec::base64Decode(firstWord(fileText), bytes)) {
    // Kept aside before the next save overwrites it; the game goes on with the defaults.
    if (AtomicFile::replace(path + ".bad", fileText)) {
      engine::logError(kLogModule, "'%s' does not decode: kept as '%s.bad', using the defaults", name, name);
    } else {
      engine::logError(kLogModule, "'%s' does not decode and can't be kept as '%s.bad'; using the defaults",
                       name, name);
    }
    return false;
  }
  // The stored text ends at its NUL; bytes without one are taken whole, never read past.
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  text = firstWord(bytes);
  engine::logInfo(kLogModule, "Load '%s' Data: %s", name, text.c_str());
  return true;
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
  for (const int key : {201, 301, 302, 303, 304, 4, 5}) {
    const auto found = table_.find(key);
    // A stored "0" is kept, so a setting the player switched off, such as sound under key 5, stays
    // off at the next launch.
    if (found == table_.end() || found->second.empty()) table_[key] = "1";
  }
}

// Day runs from 6:00 to 17:59. The -1 that TimeFormat gives when the local time can't be found
// counts as night.
bool PlayerData::isDayHour(int hour) { return hour >= 6 && hour <= 17; }

bool PlayerData::isDayTime() { return isDayHour(TimeFormat().getMemberNum(TimeFormat::HOUR)); }

const char* PlayerData::getDayChar(bool day) { return day ? "d" : "n"; }
