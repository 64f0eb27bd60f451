// The portrait design view every headless test draws and touches through.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/View.h"

// Gives `director` a 750 x 1334 view showing the design resolution whole; the view is the
// director's from then on.
inline engine::View* setDesignView(engine::Director* director) {
  engine::View* view = engine::View::createWithFrameSize(engine::Size(750, 1334));
  view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::ShowAll);
  director->setView(view);
  return view;
}
