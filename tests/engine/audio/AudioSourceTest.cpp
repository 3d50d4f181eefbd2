/*
 * Follows AudioSource through delay, pause, loop, enabling, distance and loss of its service,
 * using the fixture's null backend to see what would have been played. Time moves only through
 * frames(), in steps of 1/16 s, each followed by an audio update. Because that step is exact in
 * binary, many times are compared with plain equality. The backend's list of starts shows when a
 * voice really began, as opposed to what the source reports.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, DelayedPlayStartsAtItsMomentAndKeepsTheOvershoot) {
  AudioSource* s = tone();
  frames(1);
  s->playDelayed(0.3f);  // due at 0.0625 + 0.3 = 0.3625, between frames
  frames(4);             // t = 0.3125
  // A source waiting out its delay already counts as playing, though its time stays at 0 and the
  // backend has started nothing.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_TRUE(null_->starts().empty());
  frames(1);  // t = 0.375: the frame that passes the moment
  ASSERT_EQ(null_->starts().size(), 1u);
  EXPECT_NEAR(null_->starts()[0].startTime(), 0.3625, 1e-6);
  // The late frame does not shift the sound: 0.375 - 0.3625 = 0.0125 s of the clip has already
  // passed.
  EXPECT_NEAR(s->time(), 0.0125, 1e-6);
  EXPECT_EQ(null_->voice(s->voice())->state, VoiceState::Playing);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndTheClipEndsAfterItsLength) {
  AudioSource* s = tone();
  s->play();
  frames(4);
  EXPECT_EQ(s->time(), 0.25);
  s->pause();
  // Half a second goes by while paused, and none of it may count towards the clip.
  frames(8);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_EQ(s->time(), 0.25);
  s->unPause();
  frames(11);  // 0.25 + 11/16 = 0.9375: still sounding
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.9375);
  frames(1);  // reaches the end of the one-second clip
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  // Resuming reaches the backend as a second start, told apart from a fresh one by its resumed
  // flag.
  ASSERT_EQ(null_->starts().size(), 2u);
  EXPECT_TRUE(null_->starts()[1].resumed);
}

TEST_F(AudioSourceTest, PauseDuringADelayFreezesWhatIsLeftOfIt) {
  AudioSource* s = tone();
  s->playDelayed(0.5f);
  frames(4);  // 0.25 left
  s->pause();
  frames(16);
  EXPECT_TRUE(null_->starts().empty());
  s->unPause();
  frames(3);
  EXPECT_TRUE(null_->starts().empty());
  frames(1);
  ASSERT_EQ(null_->starts().size(), 1u);
  // 0.25 s of delay, 1.0 s paused and the remaining 0.25 s add up to 1.5 s on the clock.
  EXPECT_EQ(null_->starts()[0].startTime(), 1.5);
}

TEST_F(AudioSourceTest, LoopWrapsStopRewindsAndPlayRestarts) {
  AudioSource* s = tone();
  s->setLoop(true);
  s->play();
  frames(40);  // 2.5 s of a 1 s clip
  EXPECT_TRUE(s->isPlaying());
  // The position wraps at the clip's length: 2.5 s into a one-second loop is 0.5 s.
  EXPECT_EQ(s->time(), 0.5);
  s->play();
  EXPECT_EQ(s->time(), 0.0);
  frames(2);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  frames(4);
  EXPECT_EQ(s->time(), 0.0);

  // A stopped delay never starts.
  s->playDelayed(0.125f);
  s->stop();
  frames(4);
  // Both starts come from the two play() calls above; the cancelled delay adds none.
  EXPECT_EQ(null_->starts().size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  AudioSource* s = tone();
  s->setPlayOnAwake(true);
  // The component was added before the flag was set, so the node is switched off and on again to
  // enable it anew.
  s->node()->setActive(false);
  s->node()->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->node()->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->play();  // an inactive player stays silent
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SpatialGainFallsLinearlyBetweenMinAndMaxDistance) {
  Node* ear = scene_.createNode("Camera");
  ear->addComponent<AudioListener>();
  ear->setPosition({5, 0, 0});
  audio_->setMasterVolume(0.5f);
  AudioSource* s = tone();
  s->setSpatial(true);
  s->setDistances(2, 10);
  s->setVolume(0.8f);
  s->play();
  struct Case {
    float distance;
    float falloff;
  };
  // Between the limits the factor is (10 - distance) / 8: at 4 it is 6 / 8 = 0.75, at 9 it is 1 /
  // 8 = 0.125. It stays 1 up to the minimum distance and 0 from the maximum on.
  const Case cases[] = {{0, 1},    {1.5f, 1},   {2, 1},  {4, 0.75f},
                        {6, 0.5f}, {9, 0.125f}, {10, 0}, {25, 0}};
  for (const Case& c : cases) {
    // The listener also sits at x = 5, so the z coordinate alone is the distance.
    s->node()->setPosition({5, 0, c.distance});
    frames(1);
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(AudioSource::linearFalloff(c.distance, 2, 10), c.falloff);
    // Volume, master volume and falloff multiply: at distance 6 that is 0.8 * 0.5 * 0.5 = 0.2. The
    // eight cases take half a second in all, so the one-second clip is still sounding.
    EXPECT_FLOAT_EQ(null_->voice(s->voice())->gain, 0.8f * 0.5f * c.falloff);
  }
  // Relative to the listener's axes: a listener turned 90° right hears a
  // player ahead of the world's +z on its left.
  ear->setEulerAngles({0, 90, 0});
  s->node()->setPosition({5, 0, 4});
  frames(1);
  EXPECT_NEAR(null_->voice(s->voice())->position.x, -4, 1e-4);

  // Non-spatial players ignore distance; volume changes apply at once.
  s->setSpatial(false);
  s->setVolume(0.25f);
  EXPECT_FLOAT_EQ(null_->voice(s->voice())->gain, 0.25f * 0.5f);
}

TEST_F(AudioSourceTest, MissingClipWarnsOnceNamingThePathAndPlaysNothing) {
  LogCapture log;
  auto* a = scene_.createNode("A")->addComponent<AudioSource>();
  a->setClip("Test/Missing");
  auto* b = scene_.createNode("B")->addComponent<AudioSource>();
  b->setClip("Test/Missing");
  a->play();
  b->playDelayed(0.1f);
  frames(4);
  EXPECT_FALSE(a->hasClip());
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  EXPECT_TRUE(null_->starts().empty());
  // Two sources ask for the same missing path, yet one warning is logged in total.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.contains("\"Test/Missing\""));
}

TEST_F(AudioSourceTest, PlayersOutlivingTheServiceGoQuiet) {
  AudioSource* s = tone();
  s->play();
  // The scene gives up its pointer before the service is destroyed, so later calls on the source
  // find no service rather than a dangling one.
  scene_.setService<AudioSystem>(nullptr);
  audio_.reset();
  EXPECT_FALSE(s->isPlaying());
  s->play();
  s->setVolume(0.5f);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace engine::test
