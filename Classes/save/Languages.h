// The languages the game ships: English and its translations, the one shown, chosen from the
// system or by the player on the about screen (SaveKey::kLanguage).
#pragma once

#include <string>
#include <vector>

namespace Languages {

struct Language {
  const char* code;  // the tag and the file name under "res/lang/" ("pt-BR")
  const char* name;  // the language's name in itself, for the language button (as its file's root says)
};

// Every language shipped, English first.
const std::vector<Language>& all();

// The language shown now: the saved choice, else the system's, else English.
const Language& current();
// Whether `language` has pictures of its own under "res/lang/<code>/"; English draws the shared ones.
bool hasOwnPictures(const Language& language);
// Reads the saved choice (or the system's preference) and makes it current; called at launch.
void chooseAtLaunch();
// Makes `code` current and saves it under SaveKey::kLanguage; an unknown code is logged and leaves it.
void choose(const std::string& code);
// The language after the current one, in the order of all(), back to English after the last.
const Language& next();

// The shipped language for a system's preference list ("ru-RU", "pt", "zh-Hans-CN"): the first
// preference whose language part matches a shipped one, else English.
const Language& fromPreferences(const std::vector<std::string>& tags);

}  // namespace Languages
