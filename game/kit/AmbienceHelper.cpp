/*
 * Starts a scene's looping music and applies the player's volume settings to it. The constructor
 * runs InitAudioHelper, which builds the sound table, adds the music and any ambience, and then
 * sets the volume. Later calls look the player up by key each time, so they do nothing once it is
 * gone.
 */
#include "game/kit/AmbienceHelper.h"

#include "engine/audio/AudioSource.h"
#include "game/kit/XConst.h"

namespace tarsel {

AmbienceHelper::AmbienceHelper(bool isMenu, engine::Node* audioHolder,
                               PlayerController* playerController,
                               const PlayerSettings& playerSettings, BiomeTypeEnum biomeTypeEnum)
    : isMenu(isMenu),
      audioHolder(audioHolder),
      playerController(playerController),
      playerSettings(&playerSettings),
      biomeTypeEnim(biomeTypeEnum) {
  // Runs in the body because it reads isMenu, audioHolder and playerSettings, which must be set by
  // then.
  InitAudioHelper();
}

void AmbienceHelper::InitAudioHelper() {
  ambienceAudioKeyPool.clear();
  audioHelper = std::make_unique<AudioHelper>();
  const auto path = isMenu ? XConst::PATH_AUDIO_MUSIC_MENU : XConst::PATH_AUDIO_MUSIC_GAME;
  if (engine::AudioSource* player =
          audioHelper->addAudio(audioHolder, AUDIO_MUSIC, path, MAX_DISTANCE, true, true)) {
    player->play();
  }
  AddContiniousAmbience();
  // Has to follow both adds, as it only reaches players already in the table.
  UpdateMusicVolume();
}

void AmbienceHelper::AddContiniousAmbience() {
  if (continiousAmbiencePath.empty()) return;
  if (engine::AudioSource* player =
          audioHelper->addAudio(audioHolder, AUDIO_CONTINIOUS_AMBIENCE, continiousAmbiencePath,
                                MAX_DISTANCE, true, true)) {
    player->play();
  }
}

void AmbienceHelper::UpdateMusicVolume() {
  if (!audioHelper || audioHelper->empty()) return;
  // The two settings multiply: a master of 0.5 and a music volume of 0.8 give 0.4.
  const float volume = playerSettings->masterVolume * playerSettings->musicVolume;
  for (int32_t key : {AUDIO_MUSIC, AUDIO_CONTINIOUS_AMBIENCE}) {
    if (engine::AudioSource* player = audioHelper->getAudio(key)) player->setVolume(volume);
  }
}

engine::AudioSource* AmbienceHelper::music() const {
  return audioHelper ? audioHelper->getAudio(AUDIO_MUSIC) : nullptr;
}

void AmbienceHelper::PauseMusic() {
  if (engine::AudioSource* player = music()) player->pause();
}

void AmbienceHelper::ResumeMusic() {
  engine::AudioSource* player = music();
  if (!player) return;
  // A paused track continues and a stopped one starts over; one that is already playing is left
  // alone, so it does not jump back.
  if (player->isPaused()) {
    player->unPause();
  } else if (!player->isPlaying()) {
    player->play();
  }
}

}  // namespace tarsel
