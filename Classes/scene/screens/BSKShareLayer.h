// The score card to share: badge, player icon, score, best score and a message; its share button
// makes a picture of the card and hands it with the message to the platform's sharing.
#pragma once

#include <functional>
#include <string>

#include "LayerImplement.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class BSKShareLayer : public engine::Layer, public LayerImplement {
 public:
  // The picture: its file in the writable directory, the part of the screen it shows (design
  // points, origin bottom left) and its scale.
  static constexpr char kPictureFile[] = "shareimage.jpg";
  static const engine::Rect kPictureRect;
  static constexpr float kPictureScale = 0.5f;
  // Seconds between making the picture and handing it on.
  static constexpr float kHandOverDelay = 1.0f;

  // A new autoreleased share popup locking `parent` (the game scene); not added anywhere.
  static BSKShareLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

  // Draws the running scene off screen, saves the part `rect` scaled by `scale` as a JPEG named
  // `fileName` in the writable directory, and calls `done` with its full path `kHandOverDelay`
  // seconds later from the frame loop (not if the scene is replaced first). Returns false, logged
  // and without calling `done`, when the picture could not be made or written.
  static bool printScreenPart(const std::string& fileName, const engine::Rect& rect, float scale,
                              const std::function<void(const std::string&)>& done);

 private:
  void shareButtonCallback();
};
