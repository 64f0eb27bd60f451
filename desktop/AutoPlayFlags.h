// The self-player asked for by the desktop's command line.
#pragma once

#include <memory>

#include "AutoPlayer.h"
#include "engine/platform/DesktopRunner.h"

// The player of --autoplay with --games N, --seed S and --aim-error N, or null when --autoplay is
// absent. The caller owns it; create it on the engine thread before the run.
std::unique_ptr<AutoPlayer> autoPlayerFromFlags(const engine::DesktopOptions& options);
