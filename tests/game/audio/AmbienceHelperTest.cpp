/*
 * Checks the looping background music of the menu and the game: which track plays, how loud, and
 * how it pauses and resumes. Simulated time moves forward through the fixture's seconds(), and
 * results are read from the source and its voice on the null backend.
 */
#include "game/kit/AmbienceHelper.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "game/kit/XConst.h"

namespace tarsel::test {
namespace {

using AmbienceHelperTest = AudioScene;

TEST_F(AmbienceHelperTest, EachSceneLoopsItsTrackAtMasterTimesMusic) {
  struct Case {
    bool isMenu;
    std::string_view track;
  };
  for (const Case c :
       {Case{true, XConst::PATH_AUDIO_MUSIC_MENU}, Case{false, XConst::PATH_AUDIO_MUSIC_GAME}}) {
    PlayerSettings settings;
    settings.masterVolume = 0.5f;
    settings.musicVolume = 0.8f;
    engine::Node* holder = camera_->createChild("Holder");
    AmbienceHelper ambience(c.isMenu, holder, nullptr, settings, BiomeTypeEnum::DEFAULT);
    engine::AudioSource* music = ambience.music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clipPath(), c.track);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(ambience.audioHelper->size(), 1u);  // no ambience in this game
    // 0.5 master times 0.8 music gives 0.4.
    EXPECT_FLOAT_EQ(null_->voice(music->voice())->gain, 0.4f);
    // Music outlasts its length by looping.
    seconds(music->clipLength() + 1);
    EXPECT_TRUE(music->isPlaying());
  }
}

TEST_F(AmbienceHelperTest, VolumeChangesAtOnceAndPauseResumeContinues) {
  PlayerSettings settings;
  AmbienceHelper ambience(false, holder_, nullptr, settings, BiomeTypeEnum::DEFAULT);
  engine::AudioSource* music = ambience.music();
  seconds(2);
  // The settings change after the helper was built, so the update call has to pick up the current
  // values. No frame runs before the gain is read.
  settings.musicVolume = 0;
  ambience.UpdateMusicVolume();
  EXPECT_EQ(null_->voice(music->voice())->gain, 0.0f);
  settings.musicVolume = 1;
  ambience.UpdateMusicVolume();
  EXPECT_EQ(null_->voice(music->voice())->gain, 1.0f);

  const double before = music->time();
  EXPECT_NEAR(before, 2.0, 1e-3);
  ambience.PauseMusic();
  seconds(3);
  EXPECT_FALSE(music->isPlaying());
  // Three seconds pass while paused, yet the position must stay exactly where it was.
  EXPECT_EQ(music->time(), before);
  ambience.ResumeMusic();
  seconds(1);
  EXPECT_TRUE(music->isPlaying());
  // Playback goes on from about 2 s to 3 s; counting the pause would give 6.
  EXPECT_NEAR(music->time(), before + 1, 1e-3);
}

}  // namespace
}  // namespace tarsel::test
