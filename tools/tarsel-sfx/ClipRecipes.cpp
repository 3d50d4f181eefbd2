/*
 * Binds audio resource paths to the functions that synthesise them. Building the table renders
 * nothing: a clip is made only when its make pointer is called, and each call renders it afresh.
 * The last three entries set loops, and the effects before them keep the default of false.
 */
#include "tools/tarsel-sfx/ClipRecipes.h"

#include <array>

#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"

namespace tarsel::sfx {

std::span<const ClipRecipe> allClips() {
  using X = XConst;
  using V = VantorConst;
  // Static storage keeps the returned span valid after the call. The 26 must match the entries: a
  // smaller number does not compile, and a larger one leaves trailing entries with a null make
  // pointer.
  static const std::array<ClipRecipe, 26> clips = {{
      {X::PATH_AUDIO_FAIL, fail},
      {X::PATH_AUDIO_FIREWORKS, fireworksBurst},
      {X::PATH_AUDIO_FIREWORKS_LAUNCH, fireworksLaunch},
      {X::PATH_AUDIO_FRUIT_COLLECT, fruitCollect},
      {X::PATH_AUDIO_FRUIT_SPAWN, fruitSpawn},
      {X::PATH_AUDIO_GAME_START, gameStart},
      {X::PATH_AUDIO_GAME_SUCCESS, levelSuccess},
      {X::PATH_AUDIO_OBJECT_SELECT, objectSelect},
      {X::PATH_AUDIO_OBJECT_ROTATE, objectRotate},
      {X::PATH_AUDIO_PLANT_COMPLETE, plantComplete},
      {X::PATH_AUDIO_PLANT_GROW, plantGrow},
      {X::PATH_AUDIO_STAR_COLLECT, starCollect},
      {X::PATH_AUDIO_STAR_DIE_0, starDie},
      {X::PATH_AUDIO_STAR_PICK, starPick},
      {X::PATH_AUDIO_STONE_MOVE, stoneMove},
      {X::PATH_AUDIO_UI_CLICK, uiClick},
      {X::PATH_AUDIO_WOOD_BURN_0, woodBurnCrackle},
      {X::PATH_AUDIO_WOOD_BURN_1, woodBurnIgnite},
      {X::PATH_AUDIO_WOOD_MOVE, woodMove},
      {V::AUDIO_UI_BTN_DOWN, buttonDown},
      {V::AUDIO_UI_BTN_UP, buttonUp},
      {V::AUDIO_UI_DIALOG_SHOW, dialogOpen},
      {V::AUDIO_UI_DIALOG_HIDE, dialogClose},
      {X::PATH_AUDIO_MUSIC_MENU, menuMusic, true},
      {X::PATH_AUDIO_MUSIC_GAME, gameMusic, true},
      {X::PATH_AUDIO_AMBIENCE_FOREST, forestAmbience, true},
  }};
  return clips;
}

}  // namespace tarsel::sfx
