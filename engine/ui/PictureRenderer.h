// One picture of a widget (a sprite-sheet frame or a whole texture file): drawn stretched over a
// rectangle of the widget, or nine-sliced so that its corners keep their size.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Renderer;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace engine::ui {

class PictureRenderer {
 public:
  PictureRenderer();
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // Looks the picture up; false (the caches log the name; the old picture is kept) when it cannot be found.
  bool load(const std::string& name, TextureResType type);
  // Shows nothing again.
  void clear();
  bool isLoaded() const;
  const std::string& getName() const { return name_; }
  TextureResType getType() const { return type_; }
  // The picture's untrimmed size in points.
  Size getSize() const;
  // The same picture as `other` (for clones).
  void copyFrom(const PictureRenderer& other);

  // Draws over `dest` (in the node's space) tinted by `color`; nine-sliced when `scale9`, with
  // `insets` (x, y from the top left, middle width and height, in picture pixels).
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest, const Color4B& color,
            bool scale9, const Rect& insets) const;

 private:
  void drawWhole(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                 const Color4B& color) const;
  void drawNineSlice(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest,
                     const Color4B& color, const Rect& insets) const;

  engine::SpriteFrame* frame_ = nullptr;  // retained
  engine::Sprite* sprite_ = nullptr;      // retained, never in the node tree
  std::string name_;
  TextureResType type_ = TextureResType::LOCAL;
};

// Clamps nine-slice insets to a picture of `size` (an empty middle rectangle is allowed).
Rect clampInsets(const Rect& insets, const Size& size);

}  // namespace engine::ui
