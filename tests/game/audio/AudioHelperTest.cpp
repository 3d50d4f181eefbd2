#include "game/kit/AudioHelper.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "game/kit/UiClickAudio.h"
#include "game/kit/VantorConst.h"
#include "game/kit/XConst.h"

namespace tarsel::test {
namespace {

using AudioHelperTest = AudioScene;

TEST_F(AudioHelperTest, KeysAreAddedOnceAndGoneObjectsPlayNothing) {
  AudioHelper table;
  engine::AudioSource* first =
      table.addAudio(holder_, 7, XConst::PATH_AUDIO_UI_CLICK, 10, false, false);
  EXPECT_EQ(table.addAudio(holder_, 7, XConst::PATH_AUDIO_FAIL, 10, false, false), first);
  EXPECT_EQ(first->clipPath(), XConst::PATH_AUDIO_UI_CLICK);
  EXPECT_EQ(holder_->getComponents<engine::AudioSource>().size(), 1u);
  EXPECT_EQ(table.addAudio(nullptr, 8, XConst::PATH_AUDIO_FAIL, 10, false, false), nullptr);

  table.destroyAudioIfExist(7);
  EXPECT_EQ(table.getAudio(7), nullptr);
  EXPECT_TRUE(holder_->getComponents<engine::AudioSource>().empty());

  engine::Node* doomed = scene_.createNode("Doomed");
  table.addAudio(doomed, 9, XConst::PATH_AUDIO_FAIL, 10, false, false);
  scene_.destroyImmediate(doomed);
  table.playAudioIfExist(9);
  table.playAudioIfExist(9, 0.2f);
  table.playAudioIfExist(12345);
  seconds(0.5);
  EXPECT_EQ(table.getAudio(9), nullptr);
  EXPECT_TRUE(null_->starts().empty());
}

TEST_F(AudioHelperTest, ClickAudioPlaysPressAndReleaseUnscaledByDistance) {
  engine::Node* button = scene_.createNode("BtnPlay");
  button->setPosition({300, 0, 0});  // far from the listener: click sounds are not placed
  UiClickAudio click(button);
  click.PlayDown();
  click.PlayUp();
  ASSERT_EQ(null_->starts().size(), 2u);
  EXPECT_EQ(null_->starts()[0].clip, VantorConst::AUDIO_UI_BTN_DOWN);
  EXPECT_EQ(null_->starts()[1].clip, VantorConst::AUDIO_UI_BTN_UP);
  EXPECT_EQ(null_->starts()[0].gain, 1.0f);
  audio_->setMasterVolume(0);  // the overall sound switch silences them
  EXPECT_EQ(null_->voice(click.audioHelper.getAudio(UiClickAudio::KEY_UP)->voice())->gain, 0.0f);
}

}  // namespace
}  // namespace tarsel::test
