#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "tests/support/TempDir.h"

namespace engine::test {

// A scene with the audio service on the null backend and a sound folder
// holding "Test/Tone": one second of mono sound at 8 kHz.
class AudioFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 16;  // exact in binary, so times compare exactly

  AudioFixture() {
    AudioClip tone;
    tone.sampleRate = 8000;
    tone.samples.assign(8000, 1000);
    std::string error;
    EXPECT_TRUE(writeWavFile(root_ / "Test/Tone.wav", tone, error)) << error;
    auto backend = std::make_unique<NullBackend>();
    null_ = backend.get();
    audio_ = std::make_unique<AudioSystem>(std::move(backend), ClipCache({root_}), clock_);
    scene_.setService<AudioSystem>(audio_.get());
  }
  ~AudioFixture() override { scene_.clear(); }

  AudioSource* tone(std::string name = "Player") {
    auto* source = scene_.createNode(std::move(name))->addComponent<AudioSource>();
    source->setClip("Test/Tone");
    return source;
  }
  // Frames of kFrame seconds, each followed by the audio update.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_.beginFrame(kFrame);
      audio_->update();
    }
  }

  // A folder of this run's own: runs of other trees share the machine's /tmp.
  test_support::TempDir folder_{"tarsel-audio"};
  std::filesystem::path root_ = folder_.fsPath();
  Clock clock_;
  NullBackend* null_ = nullptr;
  std::unique_ptr<AudioSystem> audio_;
  Scene scene_;
};

}  // namespace engine::test
