#include "engine/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// Runs on OpenAL Soft's silent "null" driver, so no sound card is needed.
TEST(OpenAlBackendTest, PlaysPausesAndStopsAVoiceOnTheNullDriver) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto backend = OpenAlBackend::open();
  if (!backend) GTEST_SKIP() << "OpenAL could not open a device, not even the null driver";
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 8000;
  clip->samples.assign(8000 * 5, 0);
  const auto voice = backend->createVoice(clip);
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(backend->state(voice), VoiceState::Stopped);
  backend->setGain(voice, 0.5f);
  backend->setPosition(voice, {1, 0, 0});
  backend->setOffset(voice, 2.0);
  backend->play(voice);
  EXPECT_EQ(backend->state(voice), VoiceState::Playing);
  EXPECT_GE(backend->offset(voice), 1.99);
  backend->pause(voice);
  EXPECT_EQ(backend->state(voice), VoiceState::Paused);
  backend->stop(voice);
  EXPECT_EQ(backend->state(voice), VoiceState::Stopped);
  EXPECT_EQ(backend->offset(voice), 0.0);
  backend->destroyVoice(voice);
  EXPECT_EQ(backend->state(voice), VoiceState::Stopped);
  EXPECT_EQ(backend->createVoice(nullptr), 0u);
}

}  // namespace
}  // namespace engine
