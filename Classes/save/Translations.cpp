/*
 * Holds the shown language's texts in one process-wide table, which load replaces as a whole and
 * the lookups read. A lookup returns a pointer into that table, or null so that the caller can
 * fall back to English. Such a pointer must not be kept across a load.
 */
#include "Translations.h"

#include <map>
#include <utility>

#include "XmlFileReader.h"

namespace Translations {
namespace {

struct Table {
  std::map<int, std::string> labels, playerNames, playerInfos, backgrounds;
  std::map<int, std::pair<TaskWording, TaskWording>> tasks;
  std::map<std::string, std::string> layouts;  // "file node" -> text
};

Table& table() {
  static Table shown;
  return shown;
}

// A missing element and one without text both give an empty string. Stored under its key, that
// string counts as found, so it is shown in place of the English.
const char* textOf(const tinyxml2::XMLElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

template <typename Read>
void eachData(const tinyxml2::XMLElement* section, Read read) {
  if (!section) return;
  for (auto* data = section->FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
    read(data);
}

// The first text of a repeated key wins, as in the English tables.
const std::string* lookup(const std::map<int, std::string>& texts, int key) {
  const auto found = texts.find(key);
  return found == texts.end() ? nullptr : &found->second;
}

}  // namespace

void load(const std::string& code) {
  // Filled apart from the shown table. For "en", or when the file does not load, it stays empty,
  // and moving it in at the end clears the previous language.
  Table read;
  if (code != "en") {
    const std::string file = "res/lang/" + code + ".xml";
    XmlFileReader reader("Translations", file.c_str());
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (reader.load(document) && document.RootElement()) {
      const tinyxml2::XMLElement* root = document.RootElement();
      eachData(root->FirstChildElement("labels"), [&](const tinyxml2::XMLElement* data) {
        read.labels.emplace(reader.intAttribute(data, "key"), reader.textAttribute(data, "value"));
      });
      eachData(root->FirstChildElement("tasks"), [&](const tinyxml2::XMLElement* data) {
        // Both wordings are stored even when the entry has only one kind of form, so taskLong can
        // return a wording with empty texts instead of null.
        read.tasks.emplace(reader.intAttribute(data, "id"),
                           std::make_pair(TaskWording::read(data, "short"), TaskWording::read(data, "long")));
      });
      eachData(root->FirstChildElement("players"), [&](const tinyxml2::XMLElement* data) {
        const int index = reader.intAttribute(data, "index");
        read.playerNames.emplace(index, textOf(data->FirstChildElement("name")));
        read.playerInfos.emplace(index, textOf(data->FirstChildElement("info")));
      });
      eachData(root->FirstChildElement("backgrounds"), [&](const tinyxml2::XMLElement* data) {
        read.backgrounds.emplace(reader.intAttribute(data, "index"), textOf(data));
      });
      eachData(root->FirstChildElement("layouts"), [&](const tinyxml2::XMLElement* data) {
        // File and node are joined by one space, and layoutText must build its key the same way:
        // "menu" and "title" are found under "menu title".
        read.layouts.emplace(reader.textAttribute(data, "file") + ' ' + reader.textAttribute(data, "node"),
                             textOf(data));
      });
    }
  }
  // The old texts are dropped here, which ends every pointer and reference the lookups gave out
  // before.
  table() = std::move(read);
}

const std::string* label(int key) { return lookup(table().labels, key); }
const std::string* playerName(int index) { return lookup(table().playerNames, index); }
const std::string* playerInfo(int index) { return lookup(table().playerInfos, index); }
const std::string* backgroundName(int index) { return lookup(table().backgrounds, index); }

const TaskWording* taskShort(int id) {
  const auto found = table().tasks.find(id);
  return found == table().tasks.end() ? nullptr : &found->second.first;
}

const TaskWording* taskLong(int id) {
  const auto found = table().tasks.find(id);
  return found == table().tasks.end() ? nullptr : &found->second.second;
}

const std::string* layoutText(const std::string& file, const std::string& node) {
  const auto found = table().layouts.find(file + ' ' + node);
  return found == table().layouts.end() ? nullptr : &found->second;
}

}  // namespace Translations
