#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/kit/AudioHelper.h"
#include "game/profile/PlayerSettings.h"

namespace engine {
class Node;
}

namespace tarsel {

// The scene's sound effects: loads the effect set onto the audio holder (a
// child of the main camera, so every effect is heard at full volume) and
// offers one operation per event of play and of the interface. The menu
// loads only the keys it uses, so the others are silent there.
class SfxHelper {
 public:
  static constexpr int32_t SFX_KEY_INVALID = -1;
  static constexpr int32_t SFX_KEY_FAIL_0 = 0;
  static constexpr int32_t SFX_KEY_FAIL_1 = 1;
  static constexpr int32_t SFX_KEY_FIREWORKS_LAUNCH_0 = 2;
  static constexpr int32_t SFX_KEY_FIREWORKS_LAUNCH_1 = 3;
  static constexpr int32_t SFX_KEY_FIREWORKS_LAUNCH_2 = 4;
  static constexpr int32_t SFX_KEY_FIREWORKS_1 = 5;
  static constexpr int32_t SFX_KEY_FIREWORKS_2 = 6;
  static constexpr int32_t SFX_KEY_FIREWORKS_0 = 7;
  static constexpr int32_t SFX_KEY_FRUIT_COLLECT = 8;
  static constexpr int32_t SFX_KEY_FRUIT_SPAWN = 9;
  static constexpr int32_t SFX_KEY_OBJECT_SELECT = 10;
  static constexpr int32_t SFX_KEY_OBJECT_ROTATE = 11;
  static constexpr int32_t SFX_KEY_PLANT_COMPLETE = 12;
  static constexpr int32_t SFX_KEY_PLANT_GROW = 13;
  static constexpr int32_t SFX_KEY_STAR_COLLECT = 14;
  static constexpr int32_t SFX_KEY_STAR_DIE_0 = 15;
  static constexpr int32_t SFX_KEY_STAR_PICK = 16;
  static constexpr int32_t SFX_KEY_STONE_MOVE = 17;
  static constexpr int32_t SFX_KEY_WOOD_BURN_0 = 18;
  static constexpr int32_t SFX_KEY_WOOD_BURN_1 = 19;
  static constexpr int32_t SFX_KEY_WOOD_MOVE = 20;
  static constexpr int32_t SFX_KEY_GAME_START = 21;
  static constexpr int32_t SFX_KEY_GAME_SUCCESS = 22;
  static constexpr int32_t SFX_KEY_UI_CLICK = 23;

  // Loudness of each effect relative to the settings' product.
  static constexpr float DEF_VOL_FAIL = 1.0f;
  static constexpr float DEF_VOL_FIREWORKS = 0.32f;
  static constexpr float DEF_VOL_FRUIT_COLLECT = 0.24f;
  static constexpr float DEF_VOL_GAME_SUCCESS = 1.0f;
  static constexpr float DEF_VOL_OBJECT_SELECT = 1.0f;
  static constexpr float DEF_VOL_OBJECT_ROTATE = 1.0f;
  static constexpr float DEF_VOL_PLANT_COMPLETE = 0.32f;
  static constexpr float DEF_VOL_PLANT_GROW = 1.0f;
  static constexpr float DEF_VOL_STAR_COLLECT = 0.32f;
  static constexpr float DEF_VOL_STAR_DIE_0 = 0.8f;
  static constexpr float DEF_VOL_STAR_PICK = 1.0f;
  static constexpr float DEF_VOL_STAR_SPIN = 1.0f;  // no sound uses it
  static constexpr float DEF_VOL_STONE_MOVE = 0.32f;
  static constexpr float DEF_VOL_WOOD_BURN_0 = 0.24f;
  static constexpr float DEF_VOL_WOOD_BURN_1 = 1.0f;
  static constexpr float DEF_VOL_WOOD_MOVE = 0.64f;
  static constexpr float DEF_VOL_UI_CLICK = 0.32f;

  // Players are at most this far from the listener (units).
  static constexpr float MAX_DISTANCE = 10.0f;

  struct Effect {
    int32_t key;
    std::string_view clip;
    float factor;
    bool gameOnly;  // loaded in the gameplay scene only
  };
  // Every effect, in the order the players are made.
  static std::span<const Effect> effects();

  // `playerSettings` is the scene's settings record; it must outlive this
  // object, and UpdateSfxVolume() reads it again after a change.
  SfxHelper(engine::Node* tAudioHolder, const PlayerSettings& playerSettings, bool isGame);

  // Every loaded player's volume: masterVolume × sfxVolume × its factor.
  void UpdateSfxVolume();
  // Any key; an unknown one (or one the menu does not load) does nothing.
  void PlaySfx(int32_t sfxKey);

  void PlayGameStart();
  void PlayUiClick();
  void PlayObjectSelect();
  void PlayObjectRotate();
  void PlayFailTune();
  void PlayLevelFail();
  void PlayLevelSuccess();
  void PlayPlantGrow();
  void PlayPlantComplete();
  void PlayFruitSpawn();
  void PlayFruitCollect();
  void PlayStarPick();
  void PlayStarCounter();
  void PlayStarCollect();
  void PlayStarDie();
  // Three fireworks launches, then three bursts.
  void PlayPickComplete();
  void PlayFireworks();
  void PlayStoneMove();
  void PlayWoodMove();
  void PlayWoodBurn();

  AudioHelper audioHelper;
  engine::Node* tAudioHolder = nullptr;
  const PlayerSettings* playerSettings = nullptr;
  bool isGame = false;

 private:
  void play(int32_t key, float delay = 0);
};

}  // namespace tarsel
