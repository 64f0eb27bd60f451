// The about page: the application's name and version, two fixed texts and the language button,
// which steps to the next language and has the screens beneath rebuilt in it.
#pragma once

#include "LayerImplement.h"
#include "engine/core/Scene.h"

namespace engine {
class Node;
}

class BSKAboutLayer : public engine::Layer, public LayerImplement {
 public:
  // A new autoreleased about popup locking `parent` (the cover); not added anywhere.
  static BSKAboutLayer* create(LayerImplement* parent, bool flag);
  engine::Node* self() override { return this; }
  bool init() override;

 private:
  // The texts that change with the language, under the layout `root`.
  void showTexts(engine::Node* root);
  // Shows the next language once its pictures are there (fetched first in the browser).
  void stepLanguage(engine::Node* root);
  void close();

  bool fetchingLanguage_ = false;
  bool closeWhenFetched_ = false;
};
