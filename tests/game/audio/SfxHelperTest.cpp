/*
 * Checks how loud, with which clips and at what moments SfxHelper plays its effects. Player
 * settings are read through the helper's audioHelper map, while gains and start times come from
 * the audio backend, so a test sees what really sounded. Delayed starts appear only once seconds()
 * has moved the audio clock past them.
 */
#include "game/kit/SfxHelper.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "game/kit/XConst.h"

namespace tarsel::test {
namespace {

using SfxHelperTest = AudioScene;

// Both settings at 0.5 give a product of 0.25, so each expected volume is a quarter of the
// effect's own factor: 0.06 means a factor of 0.24, and 0.25 a factor of 1.
TEST_F(SfxHelperTest, VolumeIsMasterTimesEffectsTimesTheFactor) {
  PlayerSettings settings;
  settings.masterVolume = 0.5f;
  settings.sfxVolume = 0.5f;
  SfxHelper sfx(holder_, settings, true);
  struct Case {
    int32_t key;
    float volume;
  };
  const Case cases[] = {
      {SfxHelper::SFX_KEY_FRUIT_COLLECT, 0.06f}, {SfxHelper::SFX_KEY_STAR_DIE_0, 0.2f},
      {SfxHelper::SFX_KEY_FAIL_1, 0.25f},        {SfxHelper::SFX_KEY_FIREWORKS_0, 0.08f},
      {SfxHelper::SFX_KEY_WOOD_MOVE, 0.16f},     {SfxHelper::SFX_KEY_UI_CLICK, 0.08f},
      {SfxHelper::SFX_KEY_GAME_START, 0.25f},    {SfxHelper::SFX_KEY_WOOD_BURN_0, 0.06f},
  };
  for (const Case& c : cases) {
    engine::AudioSource* player = sfx.audioHelper.getAudio(c.key);
    ASSERT_NE(player, nullptr) << c.key;
    EXPECT_TRUE(player->hasClip()) << c.key;
    EXPECT_NEAR(player->volume(), c.volume, 1e-6) << c.key;
  }

  // A sounding player takes a new setting at once; the holder under the
  // camera is heard at full volume.
  sfx.PlayFruitCollect();
  engine::AudioSource* fruit = sfx.audioHelper.getAudio(SfxHelper::SFX_KEY_FRUIT_COLLECT);
  EXPECT_NEAR(null_->voice(fruit->voice())->gain, 0.06f, 1e-6);
  settings.masterVolume = 0;
  // The helper reads the changed settings object without being handed it again, so that object
  // must outlive the helper. Muting brings the gain to zero but does not stop the voice.
  sfx.UpdateSfxVolume();
  EXPECT_EQ(null_->voice(fruit->voice())->gain, 0.0f);
  EXPECT_TRUE(fruit->isPlaying());
}

TEST_F(SfxHelperTest, EveryKeyHasItsClipAndTheMenuLoadsOnlyFour) {
  PlayerSettings settings;
  SfxHelper game(holder_, settings, true);
  EXPECT_EQ(game.audioHelper.size(), 24u);
  for (const auto& e : SfxHelper::effects()) {
    engine::AudioSource* player = game.audioHelper.getAudio(e.key);
    ASSERT_NE(player, nullptr) << e.key;
    EXPECT_EQ(player->clipPath(), e.clip);
    EXPECT_TRUE(player->spatial());
    EXPECT_EQ(player->maxDistance(), 10.0f);
  }
  // The loop above compares the players with the helper's own table; this pins one entry to a
  // constant from outside it.
  EXPECT_EQ(game.audioHelper.getAudio(SfxHelper::SFX_KEY_OBJECT_ROTATE)->clipPath(),
            XConst::PATH_AUDIO_OBJECT_ROTATE);

  engine::Node* menuHolder = scene_.createNode("MenuHolder");
  SfxHelper menu(menuHolder, settings, false);
  std::set<int32_t> keys;
  for (const auto& [key, entry] : menu.audioHelper.audioMap)
    keys.insert(key);
  EXPECT_EQ(keys, (std::set<int32_t>{8, 9, 21, 23}));
  // These effects have no player in the menu set, so the calls must be silent. The second of
  // waiting would also expose a delayed start.
  menu.PlayStarDie();
  menu.PlayPickComplete();
  menu.PlaySfx(SfxHelper::SFX_KEY_INVALID);
  seconds(1);
  EXPECT_TRUE(null_->starts().empty());
  menu.PlayUiClick();
  EXPECT_EQ(startsOf(XConst::PATH_AUDIO_UI_CLICK).size(), 1u);
}

TEST_F(SfxHelperTest, DelayedEventsSoundAtTheirMoments) {
  PlayerSettings settings;
  SfxHelper sfx(holder_, settings, true);
  seconds(0.5);
  const double t0 = audio_->now();
  sfx.PlayPickComplete();
  sfx.PlayLevelFail();
  sfx.PlayStarCounter();
  seconds(1);
  struct Case {
    std::string_view clip;
    std::vector<double> at;
  };
  // Times count from t0, where all three calls are made. Each burst follows its launch by 0.55 s,
  // so the last falls at 0.75, inside the second that was run.
  const Case cases[] = {
      {XConst::PATH_AUDIO_FIREWORKS_LAUNCH, {0, 0.1, 0.2}},
      {XConst::PATH_AUDIO_FIREWORKS, {0.55, 0.65, 0.75}},
      {XConst::PATH_AUDIO_FAIL, {0, 0.1}},
      {XConst::PATH_AUDIO_STAR_PICK, {0.5}},
  };
  for (const Case& c : cases) {
    const auto starts = startsOf(c.clip);
    ASSERT_EQ(starts.size(), c.at.size()) << c.clip;
    for (size_t i = 0; i < starts.size(); ++i)
      EXPECT_NEAR(starts[i] - t0, c.at[i], 1e-4) << c.clip << " #" << i;
  }
}

TEST_F(SfxHelperTest, WoodBurnPlaysBothLayersTogether) {
  PlayerSettings settings;
  SfxHelper sfx(holder_, settings, true);
  sfx.PlayWoodBurn();
  ASSERT_EQ(startsOf(XConst::PATH_AUDIO_WOOD_BURN_0).size(), 1u);
  ASSERT_EQ(startsOf(XConst::PATH_AUDIO_WOOD_BURN_1).size(), 1u);
  EXPECT_EQ(startsOf(XConst::PATH_AUDIO_WOOD_BURN_0)[0],
            startsOf(XConst::PATH_AUDIO_WOOD_BURN_1)[0]);
}

}  // namespace
}  // namespace tarsel::test
