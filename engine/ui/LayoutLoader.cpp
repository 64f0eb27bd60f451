/*
 * Turns layout text into a tree of nodes. The text is first parsed into LayoutEntry objects;
 * Builder then walks them from the root, checks the keys of an entry against its type, creates the
 * node, applies the common keys and adds the children. EntryValues converts the raw strings and
 * throws BuildError on a bad value, which createNodeFromString logs before returning an empty node
 * instead. A missing picture or bitmap font is milder: it is logged as a warning and the node
 * stays. The text filter is shared by all loads.
 */
#include "engine/ui/LayoutLoader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "LayoutParser.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UI.h"

namespace engine::ui {

namespace {

// A fault in one node line; building stops and the layout loads as an empty node.
struct BuildError {
  int line;
  std::string message;
};

// A picture value split into its parts: the name is a sprite frame's under PLIST and a file path
// under LOCAL.
struct Picture {
  std::string name;
  TextureResType type;
};

// Font sizes a screen can use; a larger one would open and draw glyphs of many megabytes each.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 256;

LayoutLoader::TextFilter& textFilter() {
  // Being local to the function, the filter is constructed on first use, so setting it does not
  // depend on the order in which globals are initialised.
  static LayoutLoader::TextFilter filter;
  return filter;
}

// A key has to be listed here or in its type's set and also be read by the building code. Unlisted
// it stops the whole layout; listed but unread it is accepted without effect.
const std::set<std::string> kCommonKeys = {"name",     "tag",     "pos",     "anchor", "size", "scale",
                                           "rotation", "visible", "opacity", "color",  "z"};
const std::set<std::string> kWidgetKeys = {"touch", "swallow"};
const std::set<std::string> kPanelKeys = {"bgColor", "bgOpacity", "image", "clip", "slice"};

// The keys each type accepts beyond the common ones.
const std::set<std::string>* extraKeys(const std::string& type) {
  // The sets are static because callers receive pointers to them. An empty set means a known type
  // with no extra keys, while nullptr means the type is unknown.
  static const std::set<std::string> none;
  static const std::set<std::string> sprite = {"image"};
  static const std::set<std::string> imageView = {"image", "slice"};
  static const std::set<std::string> button = {"normal",  "pressed",  "disabled",   "title",
                                               "font",    "fontSize", "titleColor", "zoom",
                                               "enabled", "bright",   "slice"};
  static const std::set<std::string> checkBox = {"background", "backgroundSelected", "cross", "selected",
                                                 "zoom"};
  static const std::set<std::string> text = {"text", "font", "fontSize", "align", "wrap"};
  static const std::set<std::string> bmText = {"text", "fnt", "align"};
  static const std::set<std::string> panel = kPanelKeys;
  // The lambda runs once, on the first call, and extends a copy of the panel keys, so a key added
  // for panels is accepted for scroll views as well.
  static const std::set<std::string> scroll = [] {
    std::set<std::string> keys = kPanelKeys;
    keys.insert({"direction", "inner", "bounce", "inertia"});
    return keys;
  }();
  if (type == "Node") return &none;
  if (type == "Sprite") return &sprite;
  if (type == "ImageView") return &imageView;
  if (type == "Button") return &button;
  if (type == "CheckBox") return &checkBox;
  if (type == "Text") return &text;
  if (type == "TextBMFont") return &bmText;
  if (type == "Panel") return &panel;
  if (type == "ScrollView") return &scroll;
  return nullptr;
}

// Reads and checks the values of one entry.
class EntryValues {
 public:
  explicit EntryValues(const LayoutEntry& entry) : entry_(entry) {}

  // An absent key gives nullopt, which callers take as "keep the default". A key given with an
  // empty value is present, and the numeric readers refuse it.
  std::optional<std::string> text(const std::string& key) const {
    for (const auto& pair : entry_.keys)
      if (pair.first == key) return pair.second;
    return std::nullopt;
  }

  std::optional<float> number(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    std::vector<float> parts = numbers(key, *value, 1);
    // numbers either returns exactly the requested count or throws, so the element is there.
    return parts[0];
  }

  // A number from `low` to `high`, for values whose size costs memory (font sizes).
  std::optional<float> number(const std::string& key, int low, int high) const {
    auto value = number(key);
    // The value is known to be finite by now, so NaN cannot slip through these comparisons.
    if (value && (*value < float(low) || *value > float(high)))
      fail("bad value for '" + key + "': '" + *text(key) + "' is not from " + std::to_string(low) + " to " +
           std::to_string(high));
    return value;
  }

  std::optional<int> integer(const std::string& key, long low, long high) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a leftover error from an
    // earlier call would reject a good number.
    errno = 0;
    long n = std::strtol(value->c_str(), &end, 10);
    // The empty test is needed because strtol reads "" as 0 with end at the terminator, which
    // looks like success. For "12a" end stops at the a, so that is refused too.
    if (value->empty() || *end != '\0' || errno != 0 || n < low || n > high)
      fail("bad value for '" + key + "': '" + *value + "' is not a whole number from " + std::to_string(low) +
           " to " + std::to_string(high));
    return int(n);
  }

  std::optional<bool> flag(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    if (*value == "0") return false;
    if (*value == "1") return true;
    fail("bad value for '" + key + "': '" + *value + "' is not 0 or 1");
    return std::nullopt;
  }

  std::optional<Vec2> pair(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    std::vector<float> parts = numbers(key, *value, 2);
    return Vec2(parts[0], parts[1]);
  }

  // "s" or "sx,sy".
  std::optional<Vec2> scale(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    // The presence of a comma picks the form: "2" scales both axes by 2, "2,3" scales x by 2 and y
    // by 3, and "1,2,3" fails because two numbers are then expected.
    std::vector<float> parts = numbers(key, *value, value->find(',') == std::string::npos ? 1 : 2);
    return parts.size() == 1 ? Vec2(parts[0], parts[0]) : Vec2(parts[0], parts[1]);
  }

  std::optional<Color3B> color(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    std::vector<float> parts = numbers(key, *value, 3);
    for (float part : parts) {
      // The range is tested before the cast, so the conversion to int is always defined. The last
      // test refuses fractions: 127.5 becomes 127 and no longer matches.
      if (part < 0 || part > 255 || part != float(int(part)))
        fail("bad value for '" + key + "': '" + *value + "' is not r,g,b from 0 to 255");
    }
    return Color3B(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
  }

  // l,t,r,b, none negative.
  std::optional<std::vector<float>> insets(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    std::vector<float> parts = numbers(key, *value, 4);
    for (float part : parts) {
      if (part < 0) fail("bad value for '" + key + "': insets must not be negative");
    }
    return parts;
  }

  std::optional<Picture> picture(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    // rfind with position 0 matches the prefix at the start of the value and nowhere else. The
    // length test refuses a bare "frame:", which would leave an empty name.
    if (value->rfind("frame:", 0) == 0 && value->size() > 6)
      return Picture{value->substr(6), TextureResType::PLIST};
    if (value->rfind("file:", 0) == 0 && value->size() > 5)
      return Picture{value->substr(5), TextureResType::LOCAL};
    fail("bad value for '" + key + "': '" + *value + "' is not frame:NAME or file:PATH");
    return std::nullopt;
  }

  std::optional<TextHAlignment> alignment(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    if (*value == "left") return TextHAlignment::LEFT;
    if (*value == "center") return TextHAlignment::CENTER;
    if (*value == "right") return TextHAlignment::RIGHT;
    fail("bad value for '" + key + "': '" + *value + "' is not left, center or right");
    return std::nullopt;
  }

  std::optional<ScrollView::Direction> direction(const std::string& key) const {
    auto value = text(key);
    if (!value) return std::nullopt;
    if (*value == "vertical") return ScrollView::Direction::VERTICAL;
    if (*value == "horizontal") return ScrollView::Direction::HORIZONTAL;
    if (*value == "both") return ScrollView::Direction::BOTH;
    fail("bad value for '" + key + "': '" + *value + "' is not vertical, horizontal or both");
    return std::nullopt;
  }

  // Throws out of the whole build, up to createNodeFromString. The return statements that follow
  // calls to it are never reached.
  [[noreturn]] void fail(const std::string& message) const { throw BuildError{entry_.line, message}; }

 private:
  // Exactly `count` comma-separated finite numbers.
  std::vector<float> numbers(const std::string& key, const std::string& value, size_t count) const {
    std::vector<float> parts;
    size_t start = 0;
    while (true) {
      size_t comma = value.find(',', start);
      std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // A number and nothing after it (to the text's end or a NUL), neither overflowed nor tiny.
      const ParsedNumber<float> n = parseFloat(part);
      // A bad part ends the loop early, and the check after the loop turns that into the error.
      if (part.empty() || *n.end != '\0' || n.outOfRange || !std::isfinite(n.value)) break;
      parts.push_back(n.value);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Counting parts is not enough. With a count of 2, "1,2,x" stops at the x with two good parts,
    // and it is the second comma that gives it away.
    bool whole = parts.size() == count && std::count(value.begin(), value.end(), ',') == long(count - 1);
    if (!whole) {
      // Indexed by count, so callers may ask for 1 to 4 numbers; a larger count needs another
      // entry here.
      static const char* shapes[] = {"", "a number", "x,y", "r,g,b", "l,t,r,b"};
      fail("bad value for '" + key + "': '" + value + "' is not " + shapes[count]);
    }
    return parts;
  }

  // Held by reference, so the entry must outlive this object; build keeps both within one call.
  const LayoutEntry& entry_;
};

class Builder {
 public:
  explicit Builder(const std::string& file) : file_(file) {}

  // The node of `entry` with its subtree; throws BuildError.
  Node* build(const LayoutEntry& entry) {
    const std::set<std::string>* extra = extraKeys(entry.type);
    if (!extra) throw BuildError{entry.line, "unknown type '" + entry.type + "'"};
    // Node and Sprite are not widgets, so the touch keys are refused for them.
    bool widget = entry.type != "Node" && entry.type != "Sprite";
    // All keys of the entry are checked before its node is created, so a misspelt key is an error
    // and is not silently ignored.
    for (const auto& pair : entry.keys) {
      const std::string& key = pair.first;
      if (!kCommonKeys.count(key) && !extra->count(key) && !(widget && kWidgetKeys.count(key)))
        throw BuildError{entry.line, "unknown key '" + key + "' for " + entry.type};
    }
    EntryValues values(entry);
    Node* node = create(entry, values);
    // Runs after create so that an explicit size replaces the one a picture has just given. The
    // touch keys come later still, and so override what a widget's init has set, such as the touch
    // a CheckBox turns on.
    applyCommon(node, entry.type, values);
    if (auto* w = dynamic_cast<Widget*>(node)) {
      if (auto touch = values.flag("touch")) w->setTouchEnabled(*touch);
      if (auto swallow = values.flag("swallow")) w->setSwallowTouches(*swallow);
    }
    for (const auto& child : entry.children) {
      // The child is complete, with its own subtree and z, before it is attached, which is why its
      // z order can be passed to addChild. The recursion is as deep as the entry tree, which
      // parseLayout limits to kMaxLayoutDepth.
      Node* childNode = build(*child);
      node->addChild(childNode, childNode->getLocalZOrder());
    }
    return node;
  }

 private:
  // Warns and lets the build go on, unlike BuildError, because a layout without one picture can
  // still be shown.
  void missingPicture(const LayoutEntry& entry, const std::string& key, const Picture& picture) {
    logWarn("ui", "%s:%d: %s '%s%s' not found; the %s shows without it", file_.c_str(), entry.line,
            key.c_str(), picture.type == TextureResType::PLIST ? "frame:" : "file:", picture.name.c_str(),
            entry.type.c_str());
  }

  Node* create(const LayoutEntry& entry, const EntryValues& values) {
    const std::string& type = entry.type;
    if (type == "Node") return Node::create();
    if (type == "Sprite") return createSprite(entry, values);
    if (type == "ImageView") return createImageView(entry, values);
    if (type == "Button") return createButton(entry, values);
    if (type == "CheckBox") return createCheckBox(entry, values);
    if (type == "Text") return createText(values);
    if (type == "TextBMFont") return createBMText(entry, values);
    // Panel and ScrollView are what remains: build has already refused types that extraKeys does
    // not know.
    return createPanel(entry, values, type == "ScrollView");
  }

  Node* createSprite(const LayoutEntry& entry, const EntryValues& values) {
    Sprite* sprite = Sprite::create();
    // Set before the common keys are applied, so an "anchor" in the layout overrides it.
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (auto picture = values.picture("image")) {
      bool found = false;
      if (picture->type == TextureResType::PLIST) {
        // A frame is looked up by name in the frame cache, so its sheet has to be registered there
        // before the layout is built; a file picture is requested from the texture cache by path.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(picture->name)) {
          sprite->setSpriteFrame(frame);
          found = true;
        }
      } else if (Texture2D* texture = TextureCache::getInstance()->addImage(picture->name)) {
        sprite->setTexture(texture);
        found = true;
      }
      if (!found) missingPicture(entry, "image", *picture);
    }
    return sprite;
  }

  // Nine-slice insets from l,t,r,b edges to the middle rectangle of a picture of `size`.
  static Rect insetsRect(const std::vector<float>& ltrb, const Size& size) {
    // For a 30 by 20 picture, insets 5,4,5,6 give x 5, y 4, width 30 - 5 - 5 = 20 and height 20 -
    // 4 - 6 = 10. The y is the top inset, so it is measured from the picture's top edge.
    return Rect(ltrb[0], ltrb[1], size.width - ltrb[0] - ltrb[2], size.height - ltrb[1] - ltrb[3]);
  }

  Node* createImageView(const LayoutEntry& entry, const EntryValues& values) {
    ImageView* view = ImageView::create();
    if (auto picture = values.picture("image")) {
      view->loadTexture(picture->name, picture->type);
      // A picture size still at zero after the load is taken to mean that the picture was not
      // found.
      if (view->getPictureSize() == Size::ZERO) missingPicture(entry, "image", *picture);
    }
    // Read after the image because the rectangle is worked out from the loaded picture's size.
    if (auto slice = values.insets("slice")) {
      view->setScale9Enabled(true);
      view->setCapInsets(insetsRect(*slice, view->getPictureSize()));
    }
    return view;
  }

  Node* createButton(const LayoutEntry& entry, const EntryValues& values) {
    Button* button = Button::create();
    if (auto picture = values.picture("normal")) {
      button->loadTextureNormal(picture->name, picture->type);
      if (button->getContentSize() == Size::ZERO) missingPicture(entry, "normal", *picture);
    }
    if (auto picture = values.picture("pressed")) button->loadTexturePressed(picture->name, picture->type);
    if (auto picture = values.picture("disabled")) button->loadTextureDisabled(picture->name, picture->type);
    if (auto slice = values.insets("slice")) {
      button->setScale9Enabled(true);
      // The content size still comes from the normal picture here, because applyCommon sets an
      // explicit "size" later. Applying that size first would measure the insets against the
      // stretched button.
      button->setCapInsets(insetsRect(*slice, button->getContentSize()));
    }
    if (auto font = values.text("font")) button->setTitleFontName(*font);
    if (auto size = values.number("fontSize", kMinFontSize, kMaxFontSize)) button->setTitleFontSize(*size);
    if (auto color = values.color("titleColor")) button->setTitleColor(*color);
    if (auto title = values.text("title")) button->setTitleText(*title);
    if (auto zoom = values.number("zoom")) button->setZoomScale(*zoom);
    if (auto enabled = values.flag("enabled")) button->setEnabled(*enabled);
    if (auto bright = values.flag("bright")) button->setBright(*bright);
    return button;
  }

  Node* createCheckBox(const LayoutEntry& entry, const EntryValues& values) {
    CheckBox* box = CheckBox::create();
    if (auto picture = values.picture("background")) {
      box->loadTextureBackGround(picture->name, picture->type);
      // Tested before the cross is loaded: with no background the box takes the cross's size, and
      // a missing background would then go unnoticed.
      if (box->getContentSize() == Size::ZERO) missingPicture(entry, "background", *picture);
    }
    if (auto picture = values.picture("backgroundSelected"))
      box->loadTextureBackGroundSelected(picture->name, picture->type);
    if (auto picture = values.picture("cross")) box->loadTextureFrontCross(picture->name, picture->type);
    if (auto selected = values.flag("selected")) box->setSelected(*selected);
    if (auto zoom = values.number("zoom")) box->setZoomScale(*zoom);
    return box;
  }

  Node* createText(const EntryValues& values) const {
    Text* text = Text::create();
    if (auto font = values.text("font")) text->setFontName(*font);
    if (auto size = values.number("fontSize", kMinFontSize, kMaxFontSize)) text->setFontSize(*size);
    if (auto wrap = values.number("wrap")) text->setTextAreaWidth(*wrap);
    if (auto align = values.alignment("align")) text->setTextHorizontalAlignment(*align);
    std::string shown = values.text("text").value_or("");
    auto name = values.text("name");
    // The filter sees only Text nodes that have a name, and it is called even when their text is
    // absent or empty, so it can supply text the layout leaves out. Its result replaces the text
    // from the layout.
    if (name && textFilter()) shown = textFilter()(file_, *name, shown);
    if (!shown.empty()) text->setString(shown);
    return text;
  }

  Node* createBMText(const LayoutEntry& entry, const EntryValues& values) {
    TextBMFont* text = TextBMFont::create();
    if (auto align = values.alignment("align")) text->setTextHorizontalAlignment(*align);
    if (auto string = values.text("text")) text->setString(*string);
    if (auto fnt = values.text("fnt")) {
      text->setFntFile(*fnt);
      if (!text->getLabel())
        logWarn("ui", "%s:%d: font '%s' not loaded; the TextBMFont shows nothing", file_.c_str(), entry.line,
                fnt->c_str());
    }
    return text;
  }

  Node* createPanel(const LayoutEntry& entry, const EntryValues& values, bool scroll) {
    Layout* panel = scroll ? ScrollView::create() : Layout::create();
    if (auto color = values.color("bgColor")) panel->setBackGroundColor(*color);
    if (auto opacity = values.integer("bgOpacity", 0, 255))
      panel->setBackGroundColorOpacity(std::uint8_t(*opacity));
    if (auto picture = values.picture("image")) {
      panel->setBackGroundImage(picture->name, picture->type);
      if (!panel->hasBackGroundImage()) missingPicture(entry, "image", *picture);
      // The picture sets the size only when the layout gives none; an explicit "size" wins.
      if (!values.text("size")) panel->setContentSize(panel->getBackGroundImageSize());
    }
    // As with an image view, the insets need the size of the loaded picture, so the image has to
    // be set first.
    if (auto slice = values.insets("slice")) {
      panel->setBackGroundImageScale9Enabled(true);
      panel->setBackGroundImageCapInsets(insetsRect(*slice, panel->getBackGroundImageSize()));
    }
    if (auto clip = values.flag("clip")) panel->setClippingEnabled(*clip);
    if (!scroll) return panel;
    // The cast holds because the panel was made by ScrollView::create whenever scroll is true.
    auto* view = static_cast<ScrollView*>(panel);
    // The view gets its own size before the inner size is set, rather than after it; applyCommon
    // repeats the same size later without harm.
    if (auto size = values.pair("size")) view->setContentSize(Size(size->x, size->y));
    if (auto inner = values.pair("inner")) view->setInnerContainerSize(Size(inner->x, inner->y));
    if (auto direction = values.direction("direction")) view->setDirection(*direction);
    if (auto bounce = values.flag("bounce")) view->setBounceEnabled(*bounce);
    if (auto inertia = values.flag("inertia")) view->setInertiaScrollEnabled(*inertia);
    return view;
  }

  static void applyCommon(Node* node, const std::string& type, const EntryValues& values) {
    if (auto name = values.text("name")) node->setName(*name);
    // The lower bound is written as a subtraction because 2147483648 does not fit a 32-bit long,
    // so its negation could not be written directly. The range is that of int, so the cast in
    // integer loses nothing.
    if (auto tag = values.integer("tag", -2147483647L - 1, 2147483647L)) node->setTag(*tag);
    if (auto z = values.integer("z", -1000000, 1000000)) node->setLocalZOrder(*z);
    bool sizedByText = type == "Text" || type == "TextBMFont";
    if (auto size = values.pair("size")) {
      // pair accepts negative numbers, since positions and anchors may need them, so size has to
      // refuse them itself.
      if (size->x < 0 || size->y < 0) values.fail("bad value for 'size': negative");
      // Text nodes do not take their size from the layout, though a malformed "size" on one is
      // still an error.
      if (!sizedByText) node->setContentSize(Size(size->x, size->y));
    }
    if (auto anchor = values.pair("anchor")) node->setAnchorPoint(*anchor);
    if (auto pos = values.pair("pos")) node->setPosition(*pos);
    if (auto scale = values.scale("scale")) node->setScale(scale->x, scale->y);
    if (auto rotation = values.number("rotation")) node->setRotation(*rotation);
    if (auto visible = values.flag("visible")) node->setVisible(*visible);
    if (auto opacity = values.integer("opacity", 0, 255)) node->setOpacity(std::uint8_t(*opacity));
    if (auto color = values.color("color")) node->setColor(*color);
  }

  std::string file_;
};

}  // namespace

// Replaces the filter for layouts built from now on; nodes that exist already keep their text. An
// empty filter turns filtering off, as createText tests it before the call.
void LayoutLoader::setTextFilter(TextFilter filter) { textFilter() = std::move(filter); }

Node* LayoutLoader::createNode(const std::string& file) {
  std::string text = FileUtils::getInstance()->getStringFromFile(file);
  // A failed read and an empty file both arrive as empty text and are reported alike. The caller
  // gets an empty node, not null.
  if (text.empty()) {
    logError("ui", "%s: layout file missing, unreadable or empty", file.c_str());
    return Node::create();
  }
  return createNodeFromString(text, file);
}

// Lists the file pictures a layout names without building nodes or loading textures. Names come in
// file order, each once, at its first appearance. A layout that does not parse gives an empty
// list, and its error is not logged here.
std::vector<std::string> LayoutLoader::filePicturesIn(const std::string& file) {
  std::vector<std::string> pictures;
  LayoutError parseError;
  std::unique_ptr<LayoutEntry> root =
      parseLayout(FileUtils::getInstance()->getStringFromFile(file), parseError);
  std::vector<const LayoutEntry*> open;
  if (root) open.push_back(root.get());
  while (!open.empty()) {
    const LayoutEntry* entry = open.back();
    open.pop_back();
    for (const auto& [key, value] : entry->keys) {
      // Goes by the value's prefix and not by the key: "file:a.png" gives "a.png", while a bare
      // "file:" or another form gives an empty name and is skipped.
      const std::string name = value.rfind("file:", 0) == 0 ? value.substr(5) : std::string();
      if (!name.empty() && std::find(pictures.begin(), pictures.end(), name) == pictures.end())
        pictures.push_back(name);
    }
    // Children are pushed last to first because the stack hands back the newest entry first; this
    // keeps the walk in file order.
    for (auto it = entry->children.rbegin(); it != entry->children.rend(); ++it) open.push_back(it->get());
  }
  return pictures;
}

// The name is used for more than the log: Builder also passes it to the text filter as the file
// the text belongs to.
Node* LayoutLoader::createNodeFromString(const std::string& text, const std::string& nameForLog) {
  LayoutError parseError;
  std::unique_ptr<LayoutEntry> root = parseLayout(text, parseError);
  if (!root) {
    logError("ui", "%s:%d: %s", nameForLog.c_str(), parseError.line, parseError.message.c_str());
    return Node::create();
  }
  try {
    // Any fault in the tree drops all of it, so a caller gets either the complete layout or a
    // single empty node, never part of a tree.
    return Builder(nameForLog).build(*root);
  } catch (const BuildError& error) {
    // The nodes built so far are autoreleased and go with the pool.
    logError("ui", "%s:%d: %s", nameForLog.c_str(), error.line, error.message.c_str());
    return Node::create();
  }
}

// Searches depth first and does not compare the root itself. With duplicate names, a match inside
// an earlier child's subtree wins over a later direct child.
Node* LayoutLoader::findNodeByName(Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (Node* found = findNodeByName(child, name)) return found;
  }
  return nullptr;
}

}  // namespace engine::ui
