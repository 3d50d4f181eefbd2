#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace engine {
class AudioSource;
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

// A table of sound players by integer key. Players are components on scene
// objects and belong to them; the table only finds them, and forgets a player
// whose object has gone, so a stale key plays nothing instead of crashing.
class AudioHelper {
 public:
  struct Entry {
    engine::Scene* scene = nullptr;
    int nodeId = 0;
    engine::AudioSource* player = nullptr;
  };

  // Attaches a positional player (linear fall-off out to maxDistance) holding
  // the clip at sourcePath to the object and enters it under `key`. A missing
  // clip leaves the player silent. A key is added once: a second add returns
  // the player already there. nullptr without an object.
  engine::AudioSource* addAudio(engine::Node* objectToBeAttached, int32_t key,
                                std::string_view sourcePath, float maxDistance, bool playOnAwake,
                                bool loop);
  // Restarts the player of `key` from the beginning; nothing for an unknown key.
  void playAudioIfExist(int32_t key);
  // The same, starting after `delay` seconds.
  void playAudioIfExist(int32_t key, float delay);
  // Removes the player from its object and the table.
  void destroyAudioIfExist(int32_t key);

  // nullptr for an unknown key or a player that no longer exists.
  engine::AudioSource* getAudio(int32_t key) const;
  bool empty() const { return audioMap.empty(); }
  size_t size() const { return audioMap.size(); }

  std::map<int32_t, Entry> audioMap;
};

}  // namespace tarsel
