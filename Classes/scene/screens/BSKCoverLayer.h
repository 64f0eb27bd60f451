// The title cover: appellation badge and player icon, gift pack, tasks, shop, start, sound
// switch, store page and about; the back key asks the Java side to close the application.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

class BSKCoverLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased cover locking `parent` (the game scene); not added anywhere.
  static BSKCoverLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;
  // Builds the cover's content anew in the new language.
  void languageChanged() override;

 private:
  // The layout with its badge, icon and handlers, as "UINode".
  void buildContent();
  void attachHandlers(engine::Node* root);
  void onSoundBox(bool on);
  void onKeyReleased(engine::KeyCode key, engine::Event* event);
};
