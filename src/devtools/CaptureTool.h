#pragma once

#include <string>

// Runs the capture scene: every level of every unit template photographed with a transparent
// background into `outDir` ("<unit>_<level>.png"), off-screen (SDL_VIDEODRIVER=offscreen
// unless a driver is set). Returns 0 when every picture was written, else 1.
int RunCapture(const std::string& outDir);
