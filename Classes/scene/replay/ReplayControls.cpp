/*
 * Builds the nodes a replay puts on screen and tells whether a point hits the skip button. The
 * banner and its button only show: the player reads raw input and asks hitsSkip, which finds the
 * button by name among the children create gave the controls. The watch button is an ordinary one
 * that runs its callback itself.
 */
#include "ReplayControls.h"

#include "ScreenKit.h"
#include "TipsDict.h"
#include "engine/core/Node.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Label table keys of the texts.
constexpr int kReplayText = 3;
constexpr int kSkipText = 4;

// Set by create and looked up by hitsSkip, so both must use this one name.
constexpr char kSkipName[] = "Button_ReplaySkip";
const engine::Size kSkipSize(170, 64);
constexpr char kWatchFrame[] = "btn_watch.png";
// In the summary's panel (its card), beneath the gold gained and clear of the card's edge.
const engine::Vec2 kWatchInPanel(320, 88);

// A flat button: a coloured panel beneath a white title (a tint on the button would tint its
// title too).
engine::ui::Button* flatButton(const char* name, int textKey, const engine::Size& size,
                               const engine::Color3B& colour) {
  engine::ui::Button* button = engine::ui::Button::create();
  button->setName(name);
  // Otherwise the button's size would follow its content and the size set next would not hold.
  button->ignoreContentAdaptWithSize(false);
  button->setContentSize(size);
  button->addChild(
      engine::LayerColor::create(engine::Color4B(colour.r, colour.g, colour.b, 255), size.width, size.height),
      -1);
  button->setTitleText(TipsDict::getInstance()->getTips(textKey));
  button->setTitleFontSize(28);
  button->setTitleColor(engine::Color3B(255, 255, 255));
  return button;
}

}  // namespace

engine::Node* ReplayControls::create() {
  engine::Node* controls = engine::Node::create();
  controls->setName("ReplayControls");
  // Spans y 40 to 104, so the title and the skip button at y 72 sit on its middle line (40 + 64 /
  // 2).
  auto* banner = engine::LayerColor::create(engine::Color4B(20, 26, 44, 170), 750, 64);
  banner->setPosition(0, 40);
  controls->addChild(banner);
  auto* title = engine::ui::Text::create(TipsDict::getInstance()->getTips(kReplayText), "Arial", 30);
  title->setPosition(engine::Vec2(170, 72));
  controls->addChild(title, 1);
  engine::ui::Button* skip = flatButton(kSkipName, kSkipText, kSkipSize, engine::Color3B(214, 92, 52));
  skip->setPosition(engine::Vec2(640, 72));
  // Recorded touches are fed through the view during playback; an enabled button here could take
  // one meant for the game.
  skip->setTouchEnabled(false);
  controls->addChild(skip, 1);
  return controls;
}

// Tests in the button's own space, so its position needs no sums here; the edges count as hits (0
// to 170 across, 0 to 64 up). Null controls or a missing button give false.
bool ReplayControls::hitsSkip(engine::Node* controls, const engine::Vec2& point) {
  engine::Node* skip = controls ? controls->getChildByName(kSkipName) : nullptr;
  if (!skip) return false;
  const engine::Vec2 local = skip->convertToNodeSpace(point);
  const engine::Size size = skip->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void ReplayControls::addWatchButton(engine::Node* panel, const std::function<void()>& watch) {
  if (!panel) return;
  // PLIST looks the picture up among the loaded sprite frames, so its sheet must be loaded first.
  auto* button = engine::ui::Button::create(kWatchFrame, "", "", engine::ui::TextureResType::PLIST);
  button->setName("Button_Watch");
  button->setPosition(kWatchInPanel);
  panel->addChild(button, 5);
  ScreenKit::onButtonEnded(button, watch);
}
