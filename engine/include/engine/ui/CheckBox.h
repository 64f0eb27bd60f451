// A two-state box: a background picture (and its selected form) with a cross picture over it
// while selected. A tap that ends on the box toggles it and reports the new state.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PictureRenderer;

class CheckBox : public Widget {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using Callback = std::function<void(engine::Ref* sender, EventType type)>;

  // An autoreleased, touch-enabled, unselected box. Empty names leave that picture unset.
  static CheckBox* create();
  static CheckBox* create(const std::string& background, const std::string& cross,
                          TextureResType type = TextureResType::LOCAL);
  static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                          const std::string& cross, TextureResType type = TextureResType::LOCAL);
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  CheckBox();
  bool init() override;
  ~CheckBox() override;

  void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);

  // Changes the state without reporting it.
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Called after a tap toggled the box (before the touch ENDED event).
  void addEventListener(const Callback& callback) { callback_ = callback; }
  // Extra scale while pressed (0: none; the default 0.1).
  void setZoomScale(float zoom) { zoomScale_ = zoom; }
  float getZoomScale() const { return zoomScale_; }

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 protected:
  void releaseUpEvent() override;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  std::unique_ptr<PictureRenderer> background_, backgroundSelected_, cross_;
  bool selected_ = false;
  float zoomScale_ = 0.1f;
  Callback callback_;
};

}  // namespace engine::ui
