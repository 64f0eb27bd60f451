// A short message on a small rounded card near the bottom of the screen, over every screen; it
// fades after about two seconds and never takes a touch. The card rises clear of the buttons shown
// and of the areas a screen marks with nodes named kKeepClearName (the game's throwing area); a
// word too long for a line (a file path) is shortened from the left with "…". The desktop's Java side shows
// its toasts through here; the game calls PlatformFunc::showToast, never this directly.
#pragma once

#include <string>

namespace Toast {

// Name and z-order of the card in the running scene.
inline constexpr char kNodeName[] = "Toast";
inline constexpr int kZOrder = 1000;
// Name of the nodes whose boxes the card keeps clear of.
inline constexpr char kKeepClearName[] = "ToastKeepClear";
// Seconds the card stays fully shown, then seconds it takes to fade out.
inline constexpr float kShowSeconds = 2.0f;
inline constexpr float kFadeSeconds = 0.4f;

// Shows `message` on the running scene, replacing a card still shown. Engine thread only; with no
// running scene or an empty message it only logs.
void show(const std::string& message);

}  // namespace Toast
