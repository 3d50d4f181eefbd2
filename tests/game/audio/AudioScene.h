/*
 * Gives the audio tests a scene whose sound runs on simulated time. Calling seconds() steps the
 * clock and the audio system frame by frame, and the null backend records what was started and
 * when.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace tarsel::test {

// A scene with a main camera (the listener) and its "AudioHolder", on the
// null backend, with the build's generated clips.
class AudioScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  AudioScene() {
    auto backend = std::make_unique<engine::NullBackend>();
    // The plain pointer is taken before the move empties backend; ownership passes to the audio
    // system.
    null_ = backend.get();
    audio_ = std::make_unique<engine::AudioSystem>(
        std::move(backend), engine::ClipCache::fromEnvironment(TARSEL_RESOURCE_DIR), clock_);
    scene_.setService<engine::AudioSystem>(audio_.get());
    camera_ = scene_.createNode("MainCamera");
    camera_->setPosition({0, 12, -8});
    camera_->addComponent<engine::AudioListener>();
    holder_ = camera_->createChild("AudioHolder");
  }
  // Nodes go while the audio system they were given still exists.
  ~AudioScene() override { scene_.clear(); }

  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 0.5 s
    // gives 29.99 and would otherwise be cut to 29 frames.
    for (int i = 0, n = int(s / kFrame + 0.5); i < n; ++i) {
      clock_.beginFrame(kFrame);
      audio_->update();
    }
  }
  // Start times (seconds) of every start of `clip`.
  std::vector<double> startsOf(std::string_view clip) const {
    std::vector<double> out;
    for (const auto& s : null_->starts())
      if (s.clip == clip) out.push_back(s.startTime());
    return out;
  }

  engine::Clock clock_;
  engine::NullBackend* null_ = nullptr;
  std::unique_ptr<engine::AudioSystem> audio_;
  engine::Scene scene_;
  engine::Node* camera_ = nullptr;
  engine::Node* holder_ = nullptr;
};

}  // namespace tarsel::test
