/*
 * Checks the table that maps number keys to audio sources: adding, removing, and playing keys
 * whose source no longer exists or never did. The backend's list of starts shows whether anything
 * was played.
 */
#include "game/kit/AudioHelper.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "game/kit/XConst.h"

namespace tarsel::test {
namespace {

using AudioHelperTest = AudioScene;

TEST_F(AudioHelperTest, KeysAreAddedOnceAndGoneObjectsPlayNothing) {
  AudioHelper table;
  engine::AudioSource* first =
      table.addAudio(holder_, 7, XConst::PATH_AUDIO_UI_CLICK, 10, false, false);
  // A key already in use returns its existing source, and the new path is ignored.
  EXPECT_EQ(table.addAudio(holder_, 7, XConst::PATH_AUDIO_FAIL, 10, false, false), first);
  EXPECT_EQ(first->clipPath(), XConst::PATH_AUDIO_UI_CLICK);
  EXPECT_EQ(holder_->getComponents<engine::AudioSource>().size(), 1u);
  EXPECT_EQ(table.addAudio(nullptr, 8, XConst::PATH_AUDIO_FAIL, 10, false, false), nullptr);

  table.destroyAudioIfExist(7);
  EXPECT_EQ(table.getAudio(7), nullptr);
  EXPECT_TRUE(holder_->getComponents<engine::AudioSource>().empty());

  engine::Node* doomed = scene_.createNode("Doomed");
  table.addAudio(doomed, 9, XConst::PATH_AUDIO_FAIL, 10, false, false);
  // The node is destroyed behind the table's back, so key 9 must no longer lead to its source.
  scene_.destroyImmediate(doomed);
  table.playAudioIfExist(9);
  table.playAudioIfExist(9, 0.2f);
  table.playAudioIfExist(12345);
  seconds(0.5);
  EXPECT_EQ(table.getAudio(9), nullptr);
  EXPECT_TRUE(null_->starts().empty());
}

}  // namespace
}  // namespace tarsel::test
