/*
 * Creates sound players on scene objects and finds them again by key. Playing and removing both go
 * through getAudio, which first checks that the player still exists.
 */
#include "game/kit/AudioHelper.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace tarsel {

engine::AudioSource* AudioHelper::addAudio(engine::Node* objectToBeAttached, int32_t key,
                                           std::string_view sourcePath, float maxDistance,
                                           bool playOnAwake, bool loop) {
  if (!objectToBeAttached) return nullptr;
  // Asks getAudio, not the map, so a key whose player has gone gets a new one and its old entry is
  // overwritten. A living player comes back unchanged, whatever clip or object was passed.
  if (engine::AudioSource* existing = getAudio(key)) return existing;
  auto* player = objectToBeAttached->addComponent<engine::AudioSource>();
  player->setClip(std::string(sourcePath));
  player->setSpatial(true);
  player->setMaxDistance(maxDistance);
  player->setPlayOnAwake(playOnAwake);
  player->setLoop(loop);
  audioMap[key] = {&objectToBeAttached->scene(), objectToBeAttached->instanceId(), player};
  return player;
}

engine::AudioSource* AudioHelper::getAudio(int32_t key) const {
  auto it = audioMap.find(key);
  if (it == audioMap.end()) return nullptr;
  const Entry& e = it->second;
  engine::Node* node = e.scene->findById(e.nodeId);
  if (!node) return nullptr;
  for (engine::AudioSource* s : node->getComponents<engine::AudioSource>()) {
    // The stored pointer is only compared, never followed, so a destroyed player does no harm. The
    // scene pointer is followed, so the scene must still exist.
    if (s == e.player) return s;
  }
  return nullptr;
}

void AudioHelper::playAudioIfExist(int32_t key) {
  if (engine::AudioSource* s = getAudio(key)) s->play();
}

void AudioHelper::playAudioIfExist(int32_t key, float delay) {
  if (engine::AudioSource* s = getAudio(key)) s->playDelayed(delay);
}

void AudioHelper::destroyAudioIfExist(int32_t key) {
  if (engine::AudioSource* s = getAudio(key)) s->node()->removeComponent(s);
  // Also clears the entry of a player that went away with its object.
  audioMap.erase(key);
}

}  // namespace tarsel
