#include "engine/audio/internal/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs on OpenAL Soft's silent "null" driver, so no sound card is needed.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    backend_ = OpenAlBackend::open();
    if (!backend_) GTEST_SKIP() << "OpenAL could not open a device, not even the null driver";
    clip_->sampleRate = 8000;
    clip_->samples.assign(8000 * 5, 0);
  }
  std::unique_ptr<OpenAlBackend> backend_;
  std::shared_ptr<AudioClip> clip_ = std::make_shared<AudioClip>();
};

TEST_F(OpenAlBackendTest, PlaysPausesAndStopsAVoice) {
  const auto voice = backend_->createVoice(clip_);
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(backend_->state(voice), VoiceState::Stopped);
  backend_->setGain(voice, 0.5f);
  backend_->setPosition(voice, {1, 0, 0});
  backend_->setOffset(voice, 2.0);
  EXPECT_EQ(backend_->offset(voice), 2.0);
  backend_->play(voice);
  EXPECT_EQ(backend_->state(voice), VoiceState::Playing);
  EXPECT_GE(backend_->offset(voice), 1.99);
  backend_->pause(voice);
  EXPECT_EQ(backend_->state(voice), VoiceState::Paused);
  backend_->play(voice);
  EXPECT_EQ(backend_->state(voice), VoiceState::Playing);
  backend_->stop(voice);
  EXPECT_EQ(backend_->state(voice), VoiceState::Stopped);
  EXPECT_EQ(backend_->offset(voice), 0.0);
  backend_->destroyVoice(voice);
  EXPECT_EQ(backend_->state(voice), VoiceState::Stopped);
  EXPECT_EQ(backend_->createVoice(nullptr), 0u);
}

// A scene may hold more players than the device has sources (two per
// button); only sounding ones hold a source.
TEST_F(OpenAlBackendTest, MorePlayersThanSourcesShareThem) {
  LogCapture log;
  std::vector<AudioBackend::VoiceId> voices;
  for (int i = 0; i < 600; ++i)
    voices.push_back(backend_->createVoice(clip_));
  for (auto v : voices) {
    backend_->play(v);
    ASSERT_EQ(backend_->state(v), VoiceState::Playing);
    backend_->stop(v);
  }
  size_t sounding = 0;
  for (auto v : voices) {
    backend_->play(v);
    sounding += backend_->state(v) == VoiceState::Playing;
  }
  ASSERT_GT(sounding, 0u);
  if (sounding == voices.size()) GTEST_SKIP() << "this device has more than 600 sources";
  // The last voice found no source; one stopping frees one for it.
  EXPECT_EQ(backend_->state(voices.back()), VoiceState::Stopped);
  ASSERT_EQ(log.lines().size(), 1u);  // said once, not once per dropped sound
  EXPECT_TRUE(log.contains("no free source"));
  backend_->stop(voices.front());
  backend_->play(voices.back());
  EXPECT_EQ(backend_->state(voices.back()), VoiceState::Playing);
}

}  // namespace
}  // namespace engine
