#pragma once

#include <span>
#include <string_view>

#include "tools/tarsel-sfx/Signal.h"

namespace tarsel::sfx {

// One generated clip: its resource path and how to make it. Loops are folded
// seamless and keep their edges; one-shots get short fades.
struct ClipRecipe {
  std::string_view path;
  Signal (*make)();
  bool loops = false;
};

// Every clip the game names, effects first, then music and ambience.
std::span<const ClipRecipe> allClips();

// Effects (SfxRecipes.cpp).
Signal fail();
Signal fireworksLaunch();
Signal fireworksBurst();
Signal fruitCollect();
Signal fruitSpawn();
Signal objectSelect();
Signal objectRotate();
Signal plantComplete();
Signal plantGrow();
Signal starCollect();
Signal starDie();
Signal starPick();
Signal stoneMove();
Signal woodBurnCrackle();
Signal woodBurnIgnite();
Signal woodMove();
Signal gameStart();
Signal levelSuccess();
Signal uiClick();
Signal buttonDown();
Signal buttonUp();
Signal dialogOpen();
Signal dialogClose();

// Loops (MusicRecipes.cpp).
Signal menuMusic();
Signal gameMusic();
Signal forestAmbience();

}  // namespace tarsel::sfx
