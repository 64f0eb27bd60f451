// A push button: normal, pressed and disabled pictures (files or sprite-sheet frames), an
// optional title, a zoom while pressed, and optional nine-slice stretching of the pictures.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class PictureRenderer;

class Button : public Widget {
 public:
  // An autoreleased button, touch enabled. Empty names leave that picture unset; a picture that
  // cannot be found is logged and left unset.
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
  // Constructed directly, the widget starts with one reference of the caller's; call init().
  Button();
  bool init() override;
  ~Button() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::LOCAL);
  // The content size follows the normal picture (unless a size was set).
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

  // Nine-slice stretching of all three pictures to the content size; insets in picture pixels
  // (x, y from the top left, the middle rectangle's width and height).
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  // Extra scale of the pictures and title while pressed (0.1: ten per cent larger; 0: none).
  void setZoomScale(float zoom) { zoomScale_ = zoom; }
  float getZoomScale() const { return zoomScale_; }
  void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
  bool isPressedActionEnabled() const { return pressedActionEnabled_; }

  // Title: a system-font label centred on the button, created on first use.
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  // A family name ("Arial") or a .ttf asset path.
  void setTitleFontName(const std::string& font);
  const std::string& getTitleFontName() const { return titleFont_; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return titleFontSize_; }
  void setTitleColor(const Color3B& color);
  const Color3B& getTitleColor() const { return titleColor_; }
  // The title label (owned by the button), or null before a title was set.
  engine::Label* getTitleRenderer() const;

  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  void onSizeChanged() override;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;

 private:
  void ensureTitle();
  void applyLayout();
  PictureRenderer* currentPicture() const;

  std::unique_ptr<PictureRenderer> normal_, pressed_, disabled_;
  engine::Label* title_ = nullptr;  // retained, drawn by the button
  std::string titleFont_ = "Arial";
  float titleFontSize_ = 24;
  Color3B titleColor_ = Color3B::WHITE;
  bool scale9_ = false;
  Rect capInsets_;
  float zoomScale_ = 0.1f;
  bool pressedActionEnabled_ = true;
};

}  // namespace engine::ui
