/*
 * Loads a table of sound effects onto one holder node and plays them by key. The constructor adds
 * the rows that suit the scene and then sets their volumes, and UpdateSfxVolume walks the same
 * table whenever it is called again. The named Play methods reduce to one or more keys passed to
 * play, some of them delayed.
 */
#include "game/kit/SfxHelper.h"

#include "engine/audio/AudioSource.h"
#include "game/kit/XConst.h"

namespace tarsel {

// Loading and volume both follow this table, so a new effect needs its row here to get either.
// Some rows load one clip under several keys, which lets a sequence address each copy separately
// with its own delay. The array is static, so the returned span stays valid.
std::span<const SfxHelper::Effect> SfxHelper::effects() {
  using X = XConst;
  // Both scenes' effects first, then the gameplay scene's.
  static constexpr Effect kEffects[] = {
      {SFX_KEY_GAME_START, X::PATH_AUDIO_GAME_START, 1.0f, false},
      {SFX_KEY_UI_CLICK, X::PATH_AUDIO_UI_CLICK, DEF_VOL_UI_CLICK, false},
      {SFX_KEY_FRUIT_COLLECT, X::PATH_AUDIO_FRUIT_COLLECT, DEF_VOL_FRUIT_COLLECT, false},
      {SFX_KEY_FRUIT_SPAWN, X::PATH_AUDIO_FRUIT_SPAWN, 1.0f, false},
      {SFX_KEY_FAIL_0, X::PATH_AUDIO_FAIL, DEF_VOL_FAIL, true},
      {SFX_KEY_FAIL_1, X::PATH_AUDIO_FAIL, DEF_VOL_FAIL, true},
      {SFX_KEY_FIREWORKS_LAUNCH_0, X::PATH_AUDIO_FIREWORKS_LAUNCH, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_FIREWORKS_LAUNCH_1, X::PATH_AUDIO_FIREWORKS_LAUNCH, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_FIREWORKS_LAUNCH_2, X::PATH_AUDIO_FIREWORKS_LAUNCH, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_FIREWORKS_1, X::PATH_AUDIO_FIREWORKS, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_FIREWORKS_2, X::PATH_AUDIO_FIREWORKS, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_FIREWORKS_0, X::PATH_AUDIO_FIREWORKS, DEF_VOL_FIREWORKS, true},
      {SFX_KEY_GAME_SUCCESS, X::PATH_AUDIO_GAME_SUCCESS, DEF_VOL_GAME_SUCCESS, true},
      {SFX_KEY_OBJECT_SELECT, X::PATH_AUDIO_OBJECT_SELECT, DEF_VOL_OBJECT_SELECT, true},
      {SFX_KEY_OBJECT_ROTATE, X::PATH_AUDIO_OBJECT_ROTATE, DEF_VOL_OBJECT_ROTATE, true},
      {SFX_KEY_PLANT_COMPLETE, X::PATH_AUDIO_PLANT_COMPLETE, DEF_VOL_PLANT_COMPLETE, true},
      {SFX_KEY_PLANT_GROW, X::PATH_AUDIO_PLANT_GROW, DEF_VOL_PLANT_GROW, true},
      {SFX_KEY_STAR_COLLECT, X::PATH_AUDIO_STAR_COLLECT, DEF_VOL_STAR_COLLECT, true},
      {SFX_KEY_STAR_DIE_0, X::PATH_AUDIO_STAR_DIE_0, DEF_VOL_STAR_DIE_0, true},
      {SFX_KEY_STAR_PICK, X::PATH_AUDIO_STAR_PICK, DEF_VOL_STAR_PICK, true},
      {SFX_KEY_STONE_MOVE, X::PATH_AUDIO_STONE_MOVE, DEF_VOL_STONE_MOVE, true},
      {SFX_KEY_WOOD_BURN_0, X::PATH_AUDIO_WOOD_BURN_0, DEF_VOL_WOOD_BURN_0, true},
      {SFX_KEY_WOOD_BURN_1, X::PATH_AUDIO_WOOD_BURN_1, DEF_VOL_WOOD_BURN_1, true},
      {SFX_KEY_WOOD_MOVE, X::PATH_AUDIO_WOOD_MOVE, DEF_VOL_WOOD_MOVE, true},
  };
  return kEffects;
}

// The address of the settings is kept, not a copy, so the settings object must outlive this
// helper.
SfxHelper::SfxHelper(engine::Node* tAudioHolder, const PlayerSettings& playerSettings, bool isGame)
    : tAudioHolder(tAudioHolder), playerSettings(&playerSettings), isGame(isGame) {
  for (const Effect& e : effects()) {
    // Outside the gameplay scene only the first four rows are loaded.
    if (e.gameOnly && !isGame) continue;
    audioHelper.addAudio(tAudioHolder, e.key, e.clip, MAX_DISTANCE, false, false);
  }
  UpdateSfxVolume();
}

// Nothing here watches the settings: after a change to either volume this has to be called again
// for the loaded effects to follow.
void SfxHelper::UpdateSfxVolume() {
  if (audioHelper.empty()) return;
  // The factors multiply: master 0.5, effects 0.8 and a row factor of 0.5 give 0.2.
  const float base = playerSettings->masterVolume * playerSettings->sfxVolume;
  for (const Effect& e : effects()) {
    // The test passes over gameplay effects that the constructor left out.
    if (engine::AudioSource* player = audioHelper.getAudio(e.key))
      player->setVolume(base * e.factor);
  }
}

void SfxHelper::play(int32_t key, float delay) {
  // A zero or negative delay takes the immediate call.
  if (delay > 0) {
    audioHelper.playAudioIfExist(key, delay);
  } else {
    audioHelper.playAudioIfExist(key);
  }
}

void SfxHelper::PlaySfx(int32_t sfxKey) {
  play(sfxKey);
}
void SfxHelper::PlayGameStart() {
  play(SFX_KEY_GAME_START);
}
void SfxHelper::PlayUiClick() {
  play(SFX_KEY_UI_CLICK);
}
void SfxHelper::PlayObjectSelect() {
  play(SFX_KEY_OBJECT_SELECT);
}
void SfxHelper::PlayObjectRotate() {
  play(SFX_KEY_OBJECT_ROTATE);
}
void SfxHelper::PlayFailTune() {
  play(SFX_KEY_FAIL_0);
}
// Starts the same clip twice, a tenth of a second apart, through two keys.
void SfxHelper::PlayLevelFail() {
  play(SFX_KEY_FAIL_0);
  play(SFX_KEY_FAIL_1, 0.1f);
}
void SfxHelper::PlayLevelSuccess() {
  play(SFX_KEY_GAME_SUCCESS);
}
void SfxHelper::PlayPlantGrow() {
  play(SFX_KEY_PLANT_GROW);
}
void SfxHelper::PlayPlantComplete() {
  play(SFX_KEY_PLANT_COMPLETE);
}
void SfxHelper::PlayFruitSpawn() {
  play(SFX_KEY_FRUIT_SPAWN);
}
void SfxHelper::PlayFruitCollect() {
  play(SFX_KEY_FRUIT_COLLECT);
}
void SfxHelper::PlayStarPick() {
  play(SFX_KEY_STAR_PICK);
}
// Uses the same key as PlayStarPick, half a second later.
void SfxHelper::PlayStarCounter() {
  play(SFX_KEY_STAR_PICK, 0.5f);
}
void SfxHelper::PlayStarCollect() {
  play(SFX_KEY_STAR_COLLECT);
}
void SfxHelper::PlayStarDie() {
  play(SFX_KEY_STAR_DIE_0);
}
// Three launches start 0.1 seconds apart, and each burst follows its launch by 0.55 seconds: 0 to
// 0.55, 0.1 to 0.65 and 0.2 to 0.75. Changing one delay means moving its partner as well.
void SfxHelper::PlayPickComplete() {
  play(SFX_KEY_FIREWORKS_LAUNCH_0);
  play(SFX_KEY_FIREWORKS_LAUNCH_1, 0.1f);
  play(SFX_KEY_FIREWORKS_LAUNCH_2, 0.2f);
  play(SFX_KEY_FIREWORKS_0, 0.55f);
  play(SFX_KEY_FIREWORKS_1, 0.65f);
  play(SFX_KEY_FIREWORKS_2, 0.75f);
}
// Plays a single launch with no burst after it.
void SfxHelper::PlayFireworks() {
  play(SFX_KEY_FIREWORKS_LAUNCH_0);
}
void SfxHelper::PlayStoneMove() {
  play(SFX_KEY_STONE_MOVE);
}
void SfxHelper::PlayWoodMove() {
  play(SFX_KEY_WOOD_MOVE);
}
// Both burn sounds start together, without a delay between them.
void SfxHelper::PlayWoodBurn() {
  play(SFX_KEY_WOOD_BURN_0);
  play(SFX_KEY_WOOD_BURN_1);
}

}  // namespace tarsel
