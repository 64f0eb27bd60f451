// Every asset named in assets/manifest.txt, with its families expanded from the catalogue, loads
// from the built tree through the engine's own loaders; a missing or misnamed one fails by name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ContentFixture.h"
#include "engine/armature/ArmatureData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

namespace {

using Families = std::map<std::string, std::vector<std::string>>;

// Both ends are included and numbers are not padded: range(3, 5) gives "3", "4", "5". When from is
// greater than to the result is empty, and expand then yields no line at all.
std::vector<std::string> range(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

// Replaces the first placeholder (every occurrence of it at once) by each of its values, recursively.
void expand(const std::string& line, const Families& families, std::vector<std::string>& out) {
  // A placeholder is either a lower-case family name, as in {player}, or a number range, as in
  // {1-3}.
  static const std::regex placeholder(R"(\{([a-z]+|-?\d+--?\d+)\})");
  std::smatch m;
  // End of the recursion: a line with no placeholder left is a finished entry.
  if (!std::regex_search(line, m, placeholder)) {
    out.push_back(line);
    return;
  }
  const std::string token = m[0];
  const std::string key = m[1];
  std::vector<std::string> values;
  // Starting at index 1 keeps a leading sign from being taken for the separator. For the key "1-3"
  // the dash is at 1, so the two halves read as 1 and 3.
  const auto dash = key.find('-', 1);
  if (std::isdigit(static_cast<unsigned char>(key[0])) && dash != std::string::npos) {
    values = range(std::stoi(key.substr(0, dash)), std::stoi(key.substr(dash + 1)));
  } else if (families.count(key)) {
    values = families.at(key);
  } else {
    // The failure is not fatal: this line adds no entries, and the rest of the manifest is still
    // expanded.
    ADD_FAILURE() << "manifest: unknown family " << token << " in: " << line;
    return;
  }
  for (const auto& v : values) {
    std::string copy = line;
    // The search resumes behind the inserted value, so that value is not scanned again. All copies
    // of one token change together: "a{dn} b{dn}" becomes "ad bd" and "an bn", never "ad bn".
    for (auto at = copy.find(token); at != std::string::npos; at = copy.find(token, at + v.size()))
      copy.replace(at, token.size(), v);
    // The next call takes the next different placeholder, so families multiply: a line with {dn}
    // and {1-3} ends as six entries.
    expand(copy, families, out);
  }
}

// Tests by dynamic_cast, so a class derived from the named one also passes, and "Node" accepts
// whatever was found. An unknown type name fails the test by itself and also returns false, which
// makes check report the entry.
bool hasType(engine::Node* node, const std::string& type) {
  namespace ui = engine::ui;
  if (type == "Node") return true;
  if (type == "Sprite") return dynamic_cast<engine::Sprite*>(node) != nullptr;
  if (type == "ImageView") return dynamic_cast<ui::ImageView*>(node) != nullptr;
  if (type == "Button") return dynamic_cast<ui::Button*>(node) != nullptr;
  if (type == "CheckBox") return dynamic_cast<ui::CheckBox*>(node) != nullptr;
  if (type == "Text") return dynamic_cast<ui::Text*>(node) != nullptr;
  if (type == "TextBMFont") return dynamic_cast<ui::TextBMFont*>(node) != nullptr;
  if (type == "ScrollView") return dynamic_cast<ui::ScrollView*>(node) != nullptr;
  if (type == "Panel") return dynamic_cast<ui::Layout*>(node) != nullptr;
  ADD_FAILURE() << "manifest: unknown widget type " << type;
  return false;
}

class ManifestTest : public ContentFixture {
 protected:
  // Builds the values behind the family names from the shop and task tables, so a new player,
  // background or level widens the manifest without an edit to it. Background 0 is left out of its
  // family.
  Families catalogue() {
    Families f;
    ShopData* shop = ShopData::getInstance();
    for (int i = 0; i < shop->getPlayerCount(); ++i) f["player"].push_back(std::to_string(i));
    for (int i = 1; i < shop->getBackgroundCount(); ++i) f["background"].push_back(std::to_string(i));
    AchievementData* tasks = AchievementData::getInstance();
    // A set, so a player given by several levels is listed once. The test for 1 or more below
    // leaves out player 0 and the -1 of levels that give nobody.
    std::set<int> rewarded;
    for (int level = 0; level <= AchievementData::kLastPictureLevel; ++level) {
      f["level"].push_back(std::to_string(level));
      if (tasks->getAchieveData(level)->playerId >= 1)
        rewarded.insert(tasks->getAchieveData(level)->playerId);
    }
    for (int p : rewarded) f["rewardplayer"].push_back(std::to_string(p));
    f["dn"] = {"d", "n"};
    return f;
  }

  std::vector<std::vector<std::string>> entries() {
    std::ifstream in(std::string(THREEBOARDS_SOURCE_DIR) + "/assets/manifest.txt");
    // Not fatal: with no file the loop reads nothing and the list comes back empty, which the size
    // check in the loading test then stops on.
    EXPECT_TRUE(in.good()) << "manifest: assets/manifest.txt is missing";
    const Families families = catalogue();
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> lines;
      expand(line, families, lines);
      for (const auto& l : lines) {
        std::istringstream words(l);
        std::vector<std::string> w;
        // Words are split at white space, so a name in the manifest cannot contain a space. The
        // first word is the kind and the others are its arguments.
        for (std::string s; words >> s;) w.push_back(s);
        out.push_back(w);
      }
    }
    return out;
  }

  // Checks one entry; returns what is wrong, empty when it holds.
  std::string check(const std::vector<std::string>& e) {
    auto* files = engine::FileUtils::getInstance();
    // Later words are read with at(), so an entry with too few of them throws instead of reading
    // past the end.
    const std::string& kind = e[0];
    if (kind == "file") return files->isFileExist(e.at(1)) ? "" : "missing file";
    if (kind == "sound") {
      const std::string file = "audio/" + e.at(1) + ".mp3";
      if (!files->isFileExist(file)) return "missing sound";
      // Decoding it proves the encoder's output plays; looping effects start as loops.
      auto* audio = engine::AudioEngine::getInstance();
      const unsigned id = audio->playEffect(file, true);
      if (id == engine::AudioEngine::kInvalidId) return "sound does not decode";
      // The effect was started as a loop and would otherwise keep playing while the rest of the
      // list is checked.
      audio->stopEffect(id);
      return "";
    }
    if (kind == "sheet")
      return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(e.at(1))
                 ? ""
                 : "sheet does not load";
    // The frame is looked up in the cache only, so the sheet that holds it must have been loaded
    // by an earlier entry.
    if (kind == "frame")
      return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(e.at(1))
                 ? ""
                 : "no such frame in the sheets";
    if (kind == "font") {
      auto font = engine::BMFont::load(e.at(1));
      if (!font) return "font does not load";
      // A sample of what labels show: the digits, the signs, and letters from both ends of the
      // alphabet in both cases. The first glyph that is absent ends the check.
      for (char32_t c : std::u32string(U"0123456789+-:xABCZabcz"))
        if (!font->getGlyph(c)) return "font lacks a glyph";
      return "";
    }
    if (kind == "particle") {
      engine::ParticleEmitterConfig config;
      if (!engine::loadParticleEmitterConfig(e.at(1), config)) return "particle system does not load";
      return config.textureFile.empty() ? "particle system has no texture" : "";
    }
    if (kind == "armature") {
      auto* manager = engine::ArmatureDataManager::getInstance();
      if (!manager->addArmatureFileInfo(e.at(1))) return "armature file does not load";
      auto data = manager->getArmatureData(e.at(2));
      if (!data) return "armature " + e.at(2) + " is not in the file";
      // The fourth word is a minimum, so an armature with more movements than the manifest asks
      // for still passes.
      if (data->movements.size() < static_cast<size_t>(std::stoi(e.at(3))))
        return "armature has " + std::to_string(data->movements.size()) + " movements";
      // Only displays of the Frame kind are looked up as sprite frames; other kinds are skipped.
      for (const auto& bone : data->bones)
        for (const auto& display : bone.displays)
          if (display.kind == engine::DisplayData::Kind::Frame &&
              !engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(display.name))
            return "bone " + bone.name + " shows a missing frame " + display.name;
      return "";
    }
    if (kind == "layout") {
      engine::Node* node = layout(e.at(1));
      if (!node || node->getChildrenCount() == 0) return "layout does not load";
      // The path is walked one name at a time, each search starting from the node found before:
      // "a/b" looks for a from the root, then for b from a. The type test applies to the last
      // node.
      std::istringstream path(e.at(2));
      for (std::string step; std::getline(path, step, '/');) {
        node = engine::ui::LayoutLoader::findNodeByName(node, step);
        if (!node) return "no node " + step;
      }
      return hasType(node, e.at(3)) ? "" : "node is not a " + e.at(3);
    }
    return "unknown kind " + kind;
  }

  // Builds a layout once per file, since several entries may name nodes of the same one. The map
  // keeps a reference to the root between entries, and a failed load is remembered too, so it is
  // not tried again.
  engine::Node* layout(const std::string& file) {
    auto found = layouts_.find(file);
    if (found != layouts_.end()) return found->second.get();
    engine::Node* root = engine::ui::LayoutLoader::createNode(file);
    layouts_[file] = engine::RefPtr<engine::Node>(root);
    return root;
  }

  std::map<std::string, engine::RefPtr<engine::Node>> layouts_;
};

// Asset names written in the game's code: literals with an asset extension (printf patterns
// included), and the bare names given to the sound calls.
std::set<std::string> namesInCode() {
  // The whole quoted literal has to fit, and group 1 is the name without its quotes. The percent
  // sign is allowed so that patterns such as "a%d.png" are collected as well.
  static const std::regex asset(R"re("([A-Za-z0-9_/%.]+\.(png|plist|csb|fnt|ExportJson|mp3|xml))")re");
  // Group 2 is the bare sound name. It is stored as "audio/name.mp3", the same spelling that the
  // listing test gives to sound entries, so the two can be compared.
  static const std::regex sound(R"re((checkToPlaySound\(|putSoundSign\([^,;]*,\s*)"([A-Za-z0-9_%]+)")re");
  std::set<std::string> names;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(THREEBOARDS_SOURCE_DIR) + "/Classes")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(code.begin(), code.end(), asset), end; m != end; ++m) names.insert((*m)[1]);
    for (std::sregex_iterator m(code.begin(), code.end(), sound), end; m != end; ++m)
      names.insert("audio/" + (*m)[2].str() + ".mp3");
  }
  return names;
}

// A printf pattern as a regular expression: %d and %02d take numbers, %s takes a word.
std::regex patternOf(const std::string& name) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  // Escaping comes first, because the replacements below insert brackets and plus signs that must
  // stay active. "a%02d.png" becomes "a%02d\.png" and then "a-?[0-9]+\.png", which matches
  // "a07.png" but not "a07xpng".
  std::string r = std::regex_replace(name, special, R"(\$&)");
  r = std::regex_replace(r, std::regex("%0?[0-9]*d"), "-?[0-9]+");
  r = std::regex_replace(r, std::regex("%s"), "[A-Za-z0-9_]+");
  return std::regex(r);
}

TEST_F(ManifestTest, EveryAssetTheCodeNamesIsListed) {
  std::set<std::string> listed;
  for (const auto& e : entries()) {
    // An entry of a single word names no asset, and e[1] would not exist.
    if (e.size() < 2) continue;
    listed.insert(e[0] == "sound" ? "audio/" + e[1] + ".mp3" : e[1]);
  }
  std::vector<std::string> missing;
  for (const auto& name : namesInCode()) {
    const std::regex pattern = patternOf(name);
    bool found = false;
    // The name from the code is the pattern and the listed name is the text. One match is enough,
    // so "a%d.png" counts as listed once a single numbered file of that form is.
    for (const auto& l : listed) found = found || std::regex_match(l, pattern);
    if (!found) missing.push_back(name);
  }
  std::string report;
  for (const auto& m : missing) report += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "the game's code names assets that assets/manifest.txt does not list:"
                               << report;
}

TEST_F(ManifestTest, EveryNamedAssetLoadsFromTheBuiltTree) {
  auto list = entries();
  // Stops a missing or nearly empty manifest from passing because there was little to check.
  ASSERT_GT(list.size(), 100u);
  // Sheets first: frames, layouts and armatures use their frames.
  std::stable_partition(list.begin(), list.end(), [](const auto& e) { return e[0] == "sheet"; });
  std::vector<std::string> failures;
  // Failures are gathered instead of ending the loop, so one run names all the entries that are
  // wrong.
  for (const auto& e : list) {
    const std::string wrong = check(e);
    std::string line;
    for (const auto& w : e) line += (line.empty() ? "" : " ") + w;
    if (!wrong.empty()) failures.push_back(line + ": " + wrong);
  }
  // The fixture's TearDown does not shut the audio engine down, so it is ended here, once the
  // sound entries are done.
  engine::AudioEngine::end();
  std::string report;
  for (const auto& f : failures) report += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " assets missing or wrong:" << report;
  std::string logged;
  for (const auto& p : problems) logged += "\n  " + p;
  // Checked apart from the failures, since a loader can report success and still log a warning.
  EXPECT_TRUE(problems.empty()) << "loading the content logged:" << logged;
}

}  // namespace
