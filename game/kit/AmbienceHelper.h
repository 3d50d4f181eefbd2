#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/kit/AudioHelper.h"
#include "game/level/BiomeTypeEnum.h"
#include "game/profile/PlayerSettings.h"

namespace engine {
class Node;
}

namespace tarsel {

class PlayerController;

// The scene's music: one looping track on the audio holder, the menu's or
// the gameplay scene's (every biome plays the same one), at masterVolume ×
// musicVolume. The ambience layer is kept for content that has one; this
// game's has none, so no ambience player is made.
class AmbienceHelper {
 public:
  static constexpr int32_t AUDIO_MUSIC = 999;
  static constexpr int32_t AUDIO_CONTINIOUS_AMBIENCE = 998;
  static constexpr float MAX_DISTANCE = 10.0f;

  // `playerSettings` must outlive this object; UpdateMusicVolume() reads it
  // again after a change.
  AmbienceHelper(bool isMenu, engine::Node* audioHolder, PlayerController* playerController,
                 const PlayerSettings& playerSettings, BiomeTypeEnum biomeTypeEnum);

  // A new table with the music player, started, and its volume applied.
  void InitAudioHelper();
  // Adds the looping ambience when there is a path for one.
  void AddContiniousAmbience();
  void UpdateMusicVolume();
  // Holds the music where it is (level completed).
  void PauseMusic();
  // Continues it from there (level reloaded); starts it if it was stopped.
  void ResumeMusic();

  engine::AudioSource* music() const;

  bool isMenu = false;
  engine::Node* audioHolder = nullptr;
  PlayerController* playerController = nullptr;
  const PlayerSettings* playerSettings = nullptr;
  BiomeTypeEnum biomeTypeEnim = BiomeTypeEnum::DEFAULT;  // stored only
  std::string continiousAmbiencePath;                    // empty in this game
  std::unique_ptr<AudioHelper> audioHelper;
  std::vector<int32_t> ambienceAudioKeyPool;  // one-off ambience keys; none in this game
  int32_t nextAudioKeyToBePlayed = -1;
  float timeLeftForNextAmbienceEvent = 0;
};

}  // namespace tarsel
