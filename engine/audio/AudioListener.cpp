/*
 * Signs the listener in and out of the AudioSystem's list, so the system holds no pointer to a
 * disabled or destroyed one.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioListener::~AudioListener() {
  if (system_) system_->removeListener(this);
}

void AudioListener::onEnable() {
  // With no service yet, the lookup is tried again at the next enable.
  if (!system_) system_ = scene().service<AudioSystem>();
  if (system_) system_->addListener(this);
}

void AudioListener::onDisable() {
  if (system_) system_->removeListener(this);
}

void AudioListener::onDestroy() {
  if (system_) system_->removeListener(this);
  system_ = nullptr;
}

}  // namespace engine
