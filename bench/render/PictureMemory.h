// The memory pictures hold once drawn: our engine against plain SDL on one renderer.
#pragma once

namespace picturememory {

// Reads the same PNG pictures through the engine's texture cache and through plain SDL (decoded, made a
// texture, the decoded copy freed), draws each once, and prints the resident memory each side grew by
// and their ratio. `backend` as for the frame benchmark: "software" draws into a surface composited on
// the CPU; another name is an SDL render driver on a hidden window.
void report(const char* backend);

}  // namespace picturememory
