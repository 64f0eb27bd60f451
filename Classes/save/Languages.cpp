/*
 * Holds which shipped language is shown and switches the game to it. The launch choice and the
 * player's choice both go through makeCurrent, which changes the picture folder, font language and
 * translations together; only the player's choice is written to the save. The shown language is a
 * pointer into the fixed list of all(), and other functions here rely on that.
 */
#include "Languages.h"

#include <cctype>

#include "PlayerData.h"
#include "SaveKey.h"
#include "Translations.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Locales.h"
#include "engine/render/FontLanguage.h"
#include "engine/ui/LayoutLoader.h"

namespace Languages {
namespace {

const char kLog[] = "Languages";

std::string lower(std::string text) {
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The language part of a tag: "pt" of "pt-BR" or "pt_BR".
std::string base(const std::string& tag) { return lower(tag.substr(0, tag.find_first_of("-_"))); }

const Language* find(const std::string& code) {
  for (const Language& language : all()) {
    if (lower(language.code) == lower(code)) return &language;
  }
  return nullptr;
}

// Returns the pointer itself by reference so that makeCurrent can replace it. It starts at
// English, so current() is valid before any choice is made.
const Language*& shown() {
  static const Language* language = &all().front();
  return language;
}

// A language's own pictures, those that carry words, under their shared names.
std::string pictureFolder(const Language& language) { return std::string("res/lang/") + language.code; }

void makeCurrent(const Language& language) {
  // Its pictures are found before the shared ones; English has none.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // Must come before shown() changes, as it names the folder of the language being left.
  files->removeSearchPath(pictureFolder(*shown()));
  if (hasOwnPictures(language)) files->addSearchPath(pictureFolder(language), true);
  shown() = &language;
  engine::setFontLanguage(language.code);
  Translations::load(language.code);
}

}  // namespace

const std::vector<Language>& all() {
  static const std::vector<Language> languages = {
      {"en", "English"}, {"es", "Español"}, {"pt-BR", "Português"}, {"fr", "Français"},
      {"de", "Deutsch"}, {"ru", "Русский"}, {"zh-Hans", "中文"},
  };
  return languages;
}

const Language& current() { return *shown(); }

// Compares addresses, so `language` must be an element of all(); a copy of English would count as
// having pictures.
bool hasOwnPictures(const Language& language) { return &language != &all().front(); }

// The order of preferences outranks the order of the list, and region and script are ignored:
// "it-IT", "pt-PT", "fr" gives "pt-BR".
const Language& fromPreferences(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    for (const Language& language : all()) {
      if (base(language.code) == base(tag)) return language;
    }
  }
  return all().front();
}

void chooseAtLaunch() {
  // Layout texts show in the language current when their screen is built.
  engine::ui::LayoutLoader::setTextFilter([](const std::string& file, const std::string& node,
                                             const std::string& text) {
    // Language files name a layout by its file name without the folder.
    return Translations::orEnglish(Translations::layoutText(file.substr(file.rfind('/') + 1), node), text);
  });
  // getDataString answers "0" for a missing or empty value, so "0" means the player has chosen
  // nothing.
  const std::string saved = PlayerData::getInstance()->getDataString(SaveKey::kLanguage);
  const Language* language = saved == "0" ? nullptr : find(saved);
  if (!language && saved != "0")
    engine::logWarn(kLog, "saved language '%s' is not shipped; using the system's", saved.c_str());
  const std::vector<std::string> preferences = engine::preferredLocales();
  makeCurrent(language ? *language : fromPreferences(preferences));
  engine::logInfo(kLog, "showing '%s' (%s)", current().code,
                  language ? "the player's choice" : "from the system");
}

void choose(const std::string& code) {
  const Language* language = find(code);
  if (!language) {
    engine::logWarn(kLog, "no language '%s'; '%s' stays", code.c_str(), current().code);
    return;
  }
  makeCurrent(*language);
  // The string overload of setData takes a non-const reference, so it needs a named variable. The
  // list's own spelling is saved, whatever the case of `code`.
  std::string value = language->code;
  PlayerData* save = PlayerData::getInstance();
  save->setData(SaveKey::kLanguage, value);
  save->writePlayerData();
}

const Language& next() {
  const std::vector<Language>& languages = all();
  // The distance from the list's start is the index; from the last of seven, (6 + 1) % 7 leads
  // back to 0.
  const size_t index = static_cast<size_t>(shown() - languages.data());
  return languages[(index + 1) % languages.size()];
}

}  // namespace Languages
