// A panel: an optional solid background colour or background picture, optional clipping of its
// children to its rectangle, and (when touch is on) swallowing of the touches that land on it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class PictureRenderer;

class Layout : public Widget {
 public:
  enum class BackGroundColorType { NONE, SOLID };

  // An autoreleased panel: anchor (0, 0), no background, touch off, no clipping.
  static Layout* create();
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  Layout();
  bool init() override;
  ~Layout() override;

  void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
  BackGroundColorType getBackGroundColorType() const { return colorType_; }
  // Setting a colour also turns the solid background on.
  void setBackGroundColor(const Color3B& color);
  const Color3B& getBackGroundColor() const { return bgColor_; }
  void setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }
  std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
  // A picture stretched over the panel (nine-sliced when scale9 is on); an empty name removes it.
  void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void setBackGroundImageScale9Enabled(bool enabled);
  void setBackGroundImageCapInsets(const Rect& insets);
  bool hasBackGroundImage() const;
  // The background picture's own size (zero without one).
  Size getBackGroundImageSize() const;

  // Children (and touches on them) are cut to the panel's axis-aligned rectangle on screen.
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  BackGroundColorType colorType_ = BackGroundColorType::NONE;
  Color3B bgColor_;
  std::uint8_t bgOpacity_ = 255;
  std::unique_ptr<PictureRenderer> bgImage_;
  bool bgScale9_ = false;
  Rect bgCapInsets_;
};

}  // namespace engine::ui
