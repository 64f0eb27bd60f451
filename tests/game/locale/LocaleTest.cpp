// Every number reader and writer of the engine and the game under a process locale whose decimal
// mark is a comma, as the desktop's Java VM leaves the process after its setlocale(LC_ALL, ""):
// the built content (sprite sheets, layouts, armatures, particles, bitmap fonts), the
// log lines, the frame-stats file and the save read and write exactly what they do in the C locale.
// The locales are made with localedef when the machine has none (tests/support/TestLocales.h).
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CaseDirectory.h"
#include "DesignView.h"
#include "PlayerData.h"
#include "TestLocales.h"
#include "TimeFormat.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/engine.h"
#include "engine/platform/FrameStats.h"
#include "engine/render/BMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"

namespace fs = std::filesystem;

namespace {

// A value in a form no locale touches: the shortest text that reads back to it.
std::string num(double value) {
  // The longest shortest-form double takes 24 characters, so 64 leaves room and the result's error
  // code needs no check. Callers pass floats too, which widen first: 0.1f comes out as
  // 0.10000000149011612, so a difference in the last bit of a parsed float still shows in a dump.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
std::string vec(const engine::Vec2& v) { return num(v.x) + "," + num(v.y); }
std::string size(const engine::Size& s) { return num(s.width) + "x" + num(s.height); }
std::string rect(const engine::Rect& r) { return vec(r.origin) + "/" + size(r.size); }

// SetUp hands FileUtils the same root with "res" as search path, so a name relative to this folder
// serves both the engine's loaders and readFile(kRes / name).
const fs::path kRes = fs::path(THREEBOARDS_RES_ROOT) / "res";

// The content files under res/ (the 1x set) whose names end with `suffix`, as asset names.
std::vector<std::string> contentFiles(const std::string& suffix,
                                      const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(kRes)) {
    // The generic form has forward slashes on each platform, which the "particle/" prefix test in
    // isParticles relies on.
    const std::string name = fs::relative(entry.path(), kRes).generic_string();
    // The length test comes first because the subtraction is unsigned: for "a.fnt" against
    // ".plist", 5 - 6 would wrap round and compare would throw std::out_of_range.
    if (entry.is_regular_file() && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 && keep(name))
      names.push_back(name);
  }
  // Directory iteration has no promised order. Sorting gives the two dumps that are compared the
  // same sequence of files.
  std::sort(names.begin(), names.end());
  return names;
}

bool isParticles(const std::string& name) { return name.rfind("particle/", 0) == 0; }
// Sprite sheets and particle emitters share the .plist ending, so the folder alone tells them
// apart; dumpParticles takes the files this filter leaves out.
std::vector<std::string> sheets() {
  return contentFiles(".plist", [](const std::string& n) { return !isParticles(n); });
}

// Returns the bytes unchanged, or an empty string when the file can't be opened, so a missing file
// shows up as missing text in the dump and not as an exception.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each row runs twice in one process. Unless the caches are dropped in between, the second run
// could be answered with values parsed in the C locale and would match without reading a number
// again. The dumps run no director tick, so the autorelease pool is emptied here by hand.
void forgetContent() {
  engine::SpriteFrameCache::destroyInstance();
  engine::ArmatureDataManager::destroyInstance();
  engine::BMFont::clearCache();
  engine::AutoreleasePool::getInstance().clear();
}

// The cache is only asked for frames by name, so the names come from the sheet's own text: a key
// such as <key>ball.png</key> matches, while keys without the .png ending are passed over. What is
// printed for a name is the engine's parsed frame, never the text of the file.
std::string dumpSheets() {
  std::string out;
  const std::regex frameKey("<key>([^<]+\\.png)</key>");
  for (const std::string& sheet : sheets()) {
    const bool loaded = engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    out += sheet + (loaded ? " loaded\n" : " NOT LOADED\n");
    const std::string text = readFile(kRes / sheet);
    for (std::sregex_iterator it(text.begin(), text.end(), frameKey), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (engine::SpriteFrame* frame =
              loaded ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) : nullptr)
        out += "  " + name + " " + rect(frame->getRect()) + " offset " + vec(frame->getOffset()) +
               " original " + size(frame->getOriginalSize()) + (frame->isRotated() ? " rotated" : "") + "\n";
    }
  }
  forgetContent();
  return out;
}

// Writes a node before its children, indented two spaces per level. Fractions go through num
// because std::to_string formats them with the C locale's decimal mark; whole numbers have none,
// so std::to_string will do for opacity and z order.
void dumpNode(engine::Node* node, int depth, std::string& out) {
  out += std::string(size_t(depth) * 2, ' ') + node->getName() + " at " + vec(node->getPosition()) +
         " anchor " + vec(node->getAnchorPoint()) + " size " + size(node->getContentSize()) + " scale " +
         num(node->getScaleX()) + "," + num(node->getScaleY()) + " rotation " + num(node->getRotation()) +
         " opacity " + std::to_string(node->getOpacity()) + " z " + std::to_string(node->getLocalZOrder()) +
         (node->isVisible() ? "" : " hidden") + "\n";
  for (engine::Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

// The sheets are loaded before the first layout is built, so frames that a layout names can
// already be in the cache. Each tree is written out before forgetContent empties the pool, since
// nothing here retains the root.
std::string dumpLayouts() {
  for (const std::string& sheet : sheets())
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  std::string out;
  for (const std::string& layout : contentFiles(".csb", [](const std::string&) { return true; })) {
    engine::Node* root = engine::ui::LayoutLoader::createNode(layout);
    out += layout + (root ? "\n" : " NOT BUILT\n");
    if (root) dumpNode(root, 1, out);
  }
  forgetContent();
  return out;
}

std::string dumpPose(const engine::BonePose& p) {
  return vec({p.x, p.y}) + " r " + num(p.rotation) + " s " + num(p.scaleX) + "," + num(p.scaleY) + " o " +
         num(p.opacity) + " d " + std::to_string(p.display);
}

std::string dumpArmatures() {
  std::string out;
  for (const std::string& file : contentFiles(".ExportJson", [](const std::string&) { return true; })) {
    // Parsing the text directly goes round ArmatureDataManager and its cache, so this dump has
    // nothing to forget at its end.
    const auto data = engine::parseArmatureData(readFile(kRes / file), "", file);
    out += file + (data ? "\n" : " NOT PARSED\n");
    if (!data) continue;
    out += "  frame rate " + num(data->frameRate) + "\n";
    for (const auto& bone : data->bones) {
      out += "  bone " + bone.name + " < " + bone.parent + " z " + std::to_string(bone.z) + " rest " +
             dumpPose(bone.rest) + "\n";
      for (const auto& display : bone.displays)
        out += "    display " + display.name + " " + vec({display.x, display.y}) + " r " +
               num(display.rotation) + " s " + num(display.scaleX) + "," + num(display.scaleY) + "\n";
    }
    for (const auto& movement : data->movements) {
      out += "  movement " + movement.name + " " + std::to_string(movement.duration) + " speed " +
             num(movement.speed) + " blend " + std::to_string(movement.blend) +
             (movement.loop ? " loop" : "") + "\n";
      for (const auto& bone : movement.keyframes)
        for (const auto& key : bone.second)
          out += "    " + bone.first + " @" + std::to_string(key.frame) + " " + dumpPose(key.pose) +
                 " tween " + std::to_string(int(key.tween)) + "\n";
    }
  }
  return out;
}

std::string color(const engine::Color4F& c) {
  return num(c.r) + "," + num(c.g) + "," + num(c.b) + "," + num(c.a);
}

// In a line "~" comes before a variance and ">" before the end value: "size 10~2>4~1" starts at 10
// give or take 2 and ends at 4 give or take 1.
std::string dumpParticles() {
  std::string out;
  for (const std::string& file : contentFiles(".plist", isParticles)) {
    // Declared inside the loop so that no value of one emitter carries over into the next.
    engine::ParticleEmitterConfig c;
    const bool loaded = engine::loadParticleEmitterConfig(file, c);
    out += file + (loaded ? "" : " NOT LOADED") + " mode " + std::to_string(int(c.mode)) + " total " +
           std::to_string(c.totalParticles) + " rate " + num(c.emissionRate) + " duration " +
           num(c.duration) + " life " + num(c.life) + "~" + num(c.lifeVariance) + " size " +
           num(c.startSize) + "~" + num(c.startSizeVariance) + ">" + num(c.endSize) + "~" +
           num(c.endSizeVariance) + " colour " + color(c.startColor) + "~" + color(c.startColorVariance) +
           ">" + color(c.endColor) + "~" + color(c.endColorVariance) + " spin " + num(c.startSpin) + "~" +
           num(c.startSpinVariance) + ">" + num(c.endSpin) + "~" + num(c.endSpinVariance) + " angle " +
           num(c.angle) + "~" + num(c.angleVariance) + " spread " + vec(c.positionVariance) + " texture " +
           fs::path(c.textureFile).filename().string() + (c.additive ? " additive" : "") + " speed " +
           num(c.speed) + "~" + num(c.speedVariance) + " gravity " + vec(c.gravity) + " radial " +
           num(c.radialAccel) + "~" + num(c.radialAccelVariance) + " tangential " + num(c.tangentialAccel) +
           "~" + num(c.tangentialAccelVariance) + " radius " + num(c.startRadius) + "~" +
           num(c.startRadiusVariance) + ">" + num(c.endRadius) + "~" + num(c.endRadiusVariance) + " turn " +
           num(c.rotatePerSecond) + "~" + num(c.rotatePerSecondVariance) + "\n";
  }
  return out;
}

std::string dumpFonts() {
  std::string out;
  for (const std::string& file : contentFiles(".fnt", [](const std::string&) { return true; })) {
    const auto font = engine::BMFont::load(file);
    out += file + (font ? "" : " NOT LOADED") + "\n";
    if (!font) continue;
    out += "  line " + num(font->getLineHeight()) + " base " + num(font->getBase()) + "\n";
    // Covers printable ASCII, 32 to 126. Kerning is sampled only between a character and its
    // successor, such as A with B, which is enough to put kerning numbers into the dump without
    // trying all pairs.
    for (char32_t c = 32; c < 127; ++c) {
      if (const engine::BMFontGlyph* g = font->getGlyph(c))
        out += "  " + std::to_string(int(c)) + " " + rect(g->rect) + " " + num(g->xOffset) + "," +
               num(g->yOffset) + " +" + num(g->xAdvance) + " p" + std::to_string(g->page) + " k" +
               num(font->getKerning(c, c + 1)) + "\n";
    }
  }
  forgetContent();
  return out;
}

std::string dumpLogLines() {
  std::string out;
  // The sink writes into the local string by reference, so it has to be removed before the
  // function returns.
  const int sink =
      engine::addLogSink([&out](engine::LogLevel, const std::string& module, const std::string& message) {
        out += module + ": " + message + "\n";
      });
  // Rounded to one decimal, the first pair reads (450.6, 903.3), as both floats lie just under the
  // halfway point. Formatting that followed the locale would give (450,6, 903,3).
  engine::logInfo("autoplay", "frame %lu, throw %d: lift (%.1f, %.1f), aimed (%.1f, %.1f)", 214ul, 1, 450.65f,
                  903.35f, 432.0f, 900.0f);
  // Three conversions that each write a decimal mark: %e turns 12345.678 into 1.234568e+04, which
  // would start with "1," under a comma locale.
  engine::logError("replay", "piece at (%.3f, %.3f) m; %g %e", 1.5, -0.25, 0.001, 12345.678);
  engine::logWarn("render", "text of %zu bytes at size %.0f", size_t(1234567), 24.0f);
  engine::removeLogSink(sink);
  return out;
}

std::string dumpFrameStats() {
  engine::FrameStats stats;
  // The samples climb from 0.0001 to 0.0099 and the hundredth jumps to 0.03, so the statistics get
  // one clear outlier. The input is fixed, so two runs can differ only in how the numbers are
  // written.
  for (int i = 1; i <= 100; ++i) stats.add(0.0001 * i + (i == 100 ? 0.02 : 0));
  const fs::path path = freshCaseDirectory("frame-stats-") / "stats.txt";
  const bool written = stats.writeTo(path.string());
  return (written ? "" : "NOT WRITTEN\n") + readFile(path);
}

// Purging comes after the new writable path is set, so the next instance starts from this
// directory, and again between writing and reading, so the values read back come from a new
// instance and not from the one that was just filled. Seven digits matter as well: a stream using
// the German locale would group 1234567 as 1.234.567.
std::string dumpSave() {
  const fs::path dir = freshCaseDirectory("save-");
  engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
  PlayerData::purge();
  PlayerData::getInstance()->setData(0, 1234567);
  PlayerData::getInstance()->setData(1, 2500000);
  PlayerData::getInstance()->writePlayerData();
  const std::string file = readFile(dir / "savedata");
  PlayerData::purge();
  const std::string read = std::to_string(PlayerData::getInstance()->getDataInt(0)) + " " +
                           std::to_string(PlayerData::getInstance()->getDataInt(1));
  PlayerData::purge();
  return "file " + file + "\nread " + read + "\ntime " + TimeFormat("1234567890123").toString() + "\n";
}

// The name becomes part of the test's name, so it must be unique among the rows and hold only
// letters, digits and underscores.
struct Row {
  const char* name;
  std::string (*dump)();
};

const Row kRows[] = {
    {"SpriteSheets", dumpSheets},   {"Layouts", dumpLayouts},   {"Armatures", dumpArmatures},
    {"Particles", dumpParticles},   {"BitmapFonts", dumpFonts}, {"LogLines", dumpLogLines},
    {"FrameStats", dumpFrameStats}, {"Save", dumpSave},
};

// How the process comes to be in the locale: as the Java VM does it, one category only, or
// through the C++ global locale (which also sets the C one, and is what streams take by default).
enum class Way { SetLocaleAll, NumericOnly, CxxGlobal };

struct Case {
  Row row;
  const char* locale;
  Way way;
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the locale is
// cut at its dot: the Save row with NumericOnly becomes "Save_de_DE_LC_NUMERIC". The list of ways
// is indexed by the enum's value and must keep the order of Way.
std::string nameOf(const Case& c) {
  const std::string locale = c.locale;
  const char* ways[] = {"setlocale", "LC_NUMERIC", "cxx_global"};
  return std::string(c.row.name) + "_" + locale.substr(0, locale.find('.')) + "_" + ways[int(c.way)];
}
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return nameOf(info.param); }
// How the case shows in test lists and failures.
[[maybe_unused]] void PrintTo(const Case& c, std::ostream* out) { *out << nameOf(c); }

// Gives each row four cases, so the eight rows make 32 and a new entry in kRows is covered without
// any change here.
std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Row& row : kRows) {
    cases.push_back({row, "de_DE.UTF-8", Way::SetLocaleAll});
    cases.push_back({row, "tr_TR.UTF-8", Way::SetLocaleAll});
    cases.push_back({row, "de_DE.UTF-8", Way::NumericOnly});
    cases.push_back({row, "de_DE.UTF-8", Way::CxxGlobal});
  }
  return cases;
}

}  // namespace

class LocaleTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setResourceRoot(THREEBOARDS_RES_ROOT);
    engine::FileUtils::getInstance()->addSearchPath("res");
    director = engine::Director::getInstance();
    setDesignView(director);
    director->runWithScene(engine::Scene::create());
    director->tick();
  }
  // Runs after a failed ASSERT too, so no locale leaks into the next test. Both resets stand here
  // because setlocale alone would leave the C++ global locale as CxxGlobal set it.
  void TearDown() override {
    std::locale::global(std::locale::classic());
    setlocale(LC_ALL, "C");
    forgetContent();
    PlayerData::purge();
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
  }

  // The row's dump, with the warnings and errors logged while it ran.
  static std::string run(const Row& row) {
    std::string problems;
    const int sink = engine::addLogSink(
        [&problems](engine::LogLevel level, const std::string& module, const std::string& message) {
          if (level >= engine::LogLevel::Warn) problems += "logged " + module + ": " + message + "\n";
        });
    // Kept in a variable because the sink fills the problems while the dump runs; they are joined
    // only afterwards. A complaint logged in just one of the two locales thus makes the texts
    // differ, even when the dumped values agree.
    std::string dump = row.dump();
    engine::removeLogSink(sink);
    return dump + problems;
  }

  engine::Director* director = nullptr;
};

TEST_P(LocaleTest, ReadsAndWritesAsInTheCLocale) {
  const Case& c = GetParam();
  PROVIDE_LOCALE_OR_SKIP(c.locale);
  ASSERT_STREQ(setlocale(LC_ALL, "C"), "C");
  const std::string inC = run(c.row);
  // Two empty dumps would compare equal, so the reference must hold some text before it can prove
  // anything.
  ASSERT_GT(inC.size(), 20u) << "the row read nothing";

  switch (c.way) {
    case Way::SetLocaleAll:
      ASSERT_NE(setlocale(LC_ALL, c.locale), nullptr);
      break;
    case Way::NumericOnly:
      ASSERT_NE(setlocale(LC_NUMERIC, c.locale), nullptr);
      break;
    case Way::CxxGlobal:
      std::locale::global(std::locale(c.locale));
      break;
  }
  // The C library itself now writes a comma; what the program reads and writes must not change.
  char local[16];
  // Shows that the chosen way really took effect. Had the locale stayed "C", 1.5 would print as
  // "1.5" and the comparison below would pass without testing anything.
  std::snprintf(local, sizeof local, "%.1f", 1.5);
  ASSERT_STREQ(local, "1,5");
  const std::string inLocale = run(c.row);
  EXPECT_EQ(inLocale, inC);
}

INSTANTIATE_TEST_SUITE_P(Rows, LocaleTest, ::testing::ValuesIn(allCases()), caseName);
