// Ending the game from outside its screens (the platform's quit, the confirm card before leaving).
#pragma once

// Ends the game the way gameEnd(false) does: from a one-shot action of the running scene, inside
// the engine's next action update (at once when no scene runs). Engine thread only.
void scheduleGameEnd();
