// A picture widget (file or sprite-sheet frame), drawn whole or nine-sliced to its content size.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PictureRenderer;

class ImageView : public Widget {
 public:
  // An autoreleased image view, touch off; without a name it draws nothing.
  static ImageView* create();
  static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  ImageView();
  bool init() override;
  ~ImageView() override;

  // Shows another picture; the content size follows it unless a size was set or nine-slice is on.
  // A picture that cannot be found is logged and the old one kept.
  void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
  // Nine-slice: the corners keep their size, the edges and middle stretch to the content size.
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9_; }
  // Insets in picture pixels: x, y from the top left, then the middle rectangle's width and height.
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }
  // The picture's own size in points (zero before one is loaded).
  Size getPictureSize() const;

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  std::unique_ptr<PictureRenderer> picture_;
  bool scale9_ = false;
  Rect capInsets_;
};

}  // namespace engine::ui
