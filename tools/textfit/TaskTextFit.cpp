// Measures every task text of the built "taskdata.xml" with the engine's own labels, at the font,
// size and box each screen uses, and fails when one does not fit.
// usage: task_text_fit <res-root>
#include <SDL_image.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CounterFit.h"
#include "Plurals.h"
#include "TaskTextBoxes.h"
#include "TaskWording.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Numbers.h"
#include "engine/core/Ref.h"
#include "engine/render/FontLanguage.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Pixels per design point of the screens the game runs on: a small window up to a dense phone.
// Text is rendered at the density and hinted per size, so widths and line breaks can differ.
const float kDensities[] = {1.0f, 1.44f, 2.0f, 3.0f};

// One shown text: the task kind and the number put in for "@n".
struct Sample {
  int kind;
  int count;
  std::string text;
};

struct Texts {
  TaskWording shortText, longText;
};

// The first "sign" replaced, as the screens do.
std::string replaceFirst(std::string text, const std::string& sign, const std::string& with) {
  size_t at = text.find(sign);
  if (at != std::string::npos) text.replace(at, sign.size(), with);
  return text;
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Numbers in the C locale's form, whatever locale the process is in.
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string text = engine::formatTextV(pattern, args);
  va_end(args);
  return text;
}

std::string withNumber(const std::string& text, int count) {
  return replaceFirst(text, "@n", std::to_string(count));
}

class Checker {
 public:
  // Every text of `texts` in the language `code`, with every number a level sets, the largest
  // target of any level, each count that has its own form and one count of each plural category.
  void measure(const std::string& code, const std::map<int, Texts>& texts,
               std::map<int, std::set<int>>& targets, int largest) {
    language_ = code;
    for (const auto& [kind, wording] : texts) {
      std::set<int> counts = targets[kind];
      counts.insert(largest);
      for (const auto& form : wording.shortText.byCount) counts.insert(form.first);
      for (const auto& form : wording.longText.byCount) counts.insert(form.first);
      counts.insert({1, 2, 5, 21, 22, 25});
      for (int count : counts) {
        const Plurals::Plural plural = Plurals::of(code, count);
        const Sample shortSample{kind, count, withNumber(wording.shortText.forCount(count, plural), count)};
        tip(shortSample);
        row(TaskTextBoxes::kLadderRow, "task ladder", shortSample,
            replaceFirst(shortSample.text, "\\n", "\n"));
        const Sample longSample{kind, count, withNumber(wording.longText.forCount(count, plural), count)};
        row(TaskTextBoxes::kHelpRow, "help page", longSample, longSample.text);
      }
    }
  }

  Checker(float tipBandWidth, float tipBandHeight)
      : tipBandWidth_(tipBandWidth), tipBandHeight_(tipBandHeight) {}

  // The in-game tip: one line, the line-break sign dropped, inside the band right of the text's start.
  void tip(const Sample& s) {
    using namespace TaskTextBoxes;
    const float room = tipBandWidth_ - (kTipTextX - kTipBandX) - kTipEndMargin;
    measure(kTip, s, "in-game tip", replaceFirst(s.text, "\\n", ""), [&](Label* label) {
      const Size size = label->getContentSize();
      if (size.width <= room && size.height <= tipBandHeight_) return std::string();
      return format("%.0f x %.0f points; the band leaves %.0f x %.0f", size.width, size.height, room,
                    tipBandHeight_);
    });
  }

  // A row of the task ladder (short text) or of the help page (long text), wrapped in its box.
  void row(const TaskTextBoxes::Box& box, const char* screen, const Sample& s, const std::string& text) {
    measure(box, s, screen, text, [&](Label* label) {
      if (label->getStringNumLines() <= box.maxLines) return std::string();
      return format("%d lines at width %.0f; the row holds %d", label->getStringNumLines(), box.wrapWidth,
                    box.maxLines);
    });
  }

  const std::vector<std::string>& problems() const { return problems_; }

 private:
  // Lays the text out at each density; `judge` names what does not fit ("" when it fits). The
  // first density that fails is reported.
  template <class Judge>
  void measure(const TaskTextBoxes::Box& box, const Sample& s, const char* screen, const std::string& text,
               Judge judge) {
    for (float density : kDensities) {
      Renderer renderer(nullptr);  // labels render at the density of the newest renderer
      AffineTransform scale;
      scale.a = scale.d = density;
      renderer.setDesignToPixel(scale);
      RefPtr<Label> label(Label::createWithSystemFont(text, box.font, box.fontSize, Size(box.wrapWidth, 0)));
      const std::string why = label ? judge(label.get()) : format("not drawn: no font '%s'", box.font);
      if (!why.empty()) {
        problems_.push_back(format("%s: task %d (%d) on the %s: \"%s\" at %.2f pixels per point is %s",
                                   language_.c_str(), s.kind, s.count, screen,
                                   replaceFirst(text, "\n", " / ").c_str(), density, why.c_str()));
        return;
      }
    }
  }

  float tipBandWidth_, tipBandHeight_;
  std::string language_;
  std::vector<std::string> problems_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: task_text_fit <res-root>\n");
    return 2;
  }
  const std::string res = std::string(argv[1]) + "/res/";
  // Labels find their fonts in the tree, as the game does: the shipped files are the ones measured.
  FileUtils::getInstance()->setResourceRoot(argv[1]);
  FileUtils::getInstance()->addSearchPath("res");
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.LoadFile((res + "taskdata.xml").c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) {
    std::fprintf(stderr, "content: cannot read %staskdata.xml to measure its texts\n", res.c_str());
    return 1;
  }
  SDL_Surface* band = IMG_Load((res + "rect.png").c_str());
  if (!band) {
    std::fprintf(stderr, "content: cannot read %srect.png: %s\n", res.c_str(), IMG_GetError());
    return 1;
  }
  const float bandWidth = TaskTextBoxes::kTipScaleX * float(band->w);
  const float bandHeight = TaskTextBoxes::kTipScaleY * float(band->h);
  SDL_FreeSurface(band);

  const tinyxml2::XMLElement* root = document.RootElement();
  std::map<int, std::set<int>> targets;  // task kind -> targets set by the levels
  int largest = 0;
  if (auto* levels = root->FirstChildElement("appellation")) {
    for (auto* level = levels->FirstChildElement("data"); level; level = level->NextSiblingElement("data")) {
      for (auto* task = level->FirstChildElement("task"); task; task = task->NextSiblingElement("task")) {
        const int num = task->IntAttribute("num");
        targets[task->IntAttribute("id")].insert(num);
        largest = std::max(largest, num);
      }
    }
  }
  std::map<int, Texts> texts;
  if (auto* descriptions = root->FirstChildElement("description")) {
    for (auto* data = descriptions->FirstChildElement("data"); data;
         data = data->NextSiblingElement("data")) {
      texts.emplace(data->IntAttribute("id"),
                    Texts{TaskWording::read(data, "short"), TaskWording::read(data, "long")});
    }
  }

  std::vector<std::string> missing;
  Checker checker(bandWidth, bandHeight);
  for (const auto& [kind, wanted] : targets) {
    auto found = texts.find(kind);
    if (found == texts.end() || found->second.shortText.general.empty() ||
        found->second.longText.general.empty()) {
      missing.push_back("content: task " + std::to_string(kind) +
                        " is set by a level but has no short or long text");
    }
  }
  checker.measure("en", texts, targets, largest);
  // Each translation the same way, drawn with the font its labels use.
  std::vector<std::string> languages;
  std::error_code listing;
  for (const auto& entry : std::filesystem::directory_iterator(res + "lang", listing)) {
    if (entry.path().extension() == ".xml") languages.push_back(entry.path().stem().string());
  }
  std::sort(languages.begin(), languages.end());
  for (const std::string& code : languages) {
    tinyxml2::XMLDocument translation(true, tinyxml2::PRESERVE_WHITESPACE);
    const std::string file = res + "lang/" + code + ".xml";
    const tinyxml2::XMLElement* tasks =
        translation.LoadFile(file.c_str()) == tinyxml2::XML_SUCCESS && translation.RootElement()
            ? translation.RootElement()->FirstChildElement("tasks")
            : nullptr;
    if (!tasks) {
      missing.push_back("content: cannot read the task texts of " + file);
      continue;
    }
    std::map<int, Texts> translated;
    for (auto* data = tasks->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
      translated.emplace(data->IntAttribute("id"),
                         Texts{TaskWording::read(data, "short"), TaskWording::read(data, "long")});
    }
    engine::setFontLanguage(code);
    checker.measure(code, translated, targets, largest);
  }
  engine::setFontLanguage("");
  std::vector<std::string> counters = checkCounters(argv[1], largest);
  AutoreleasePool::getInstance().clear();
  for (const std::string& line : counters) std::fprintf(stderr, "content: %s\n", line.c_str());
  for (const std::string& line : missing) std::fprintf(stderr, "%s\n", line.c_str());
  for (const std::string& line : checker.problems()) std::fprintf(stderr, "content: %s\n", line.c_str());
  return missing.empty() && checker.problems().empty() && counters.empty() ? 0 : 1;
}
