// The game's sprite sheets, with the shown language's sheets of word frames (PLAY, the banners)
// loaded after them so their frames replace the English ones of the same names.
#pragma once

namespace WordSheets {

// Loads the shared sheets, then the shown language's word sheets (none for English).
void load();
// After the language changed: forgets the previous language's word frames and their pictures,
// puts the shared frames back and loads the new language's.
void reload();

}  // namespace WordSheets
