/*
 * Builds sound components from template members. Each reader takes and checks its members into
 * locals first and touches the node only after finish() succeeds, so a rejected template adds no
 * half-configured component.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/MemberReader.h"
#include "engine/resources/ResourceRoot.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

bool readAudioSource(Node& node, const nlohmann::json& members, std::string& error) {
  std::string clip;
  float volume = 1, minDistance = 1, maxDistance = 500;
  bool loop = false, playOnAwake = false, spatial = false, enabled = true;
  MemberReader r = MemberReader::component(members);
  r.read("clip", clip)
      .read("volume", volume)
      .read("loop", loop)
      .read("playOnAwake", playOnAwake)
      .read("spatial", spatial)
      .read("minDistance", minDistance)
      .read("maxDistance", maxDistance)
      .read("enabled", enabled);
  if (r.ok() && !clip.empty() && !ResourceRoot::isValidPath(clip)) {
    r.fail("clip", "a resource path such as \"_TarselContent/XAudio/Sfx/UiClick0\"");
  }
  // The range checks are written negated so that NaN, which fails every comparison, is rejected
  // too.
  if (r.ok() && !(volume >= 0 && volume <= 1)) r.fail("volume", "a volume in 0..1");
  if (r.ok() && !(minDistance >= 0)) r.fail("minDistance", "a distance of 0 or more");
  // Equal distances are allowed: linearFalloff then steps straight from 1 to 0 just past that
  // distance instead of dividing by zero.
  if (r.ok() && !(maxDistance >= minDistance))
    r.fail("maxDistance", "a distance of minDistance or more");
  if (!r.finish(error)) return false;
  auto* source = node.addComponent<AudioSource>();
  source->setVolume(volume);
  source->setLoop(loop);
  source->setPlayOnAwake(playOnAwake);
  source->setSpatial(spatial);
  source->setDistances(minDistance, maxDistance);
  // Set after volume, loop and distances, so a voice made here starts with those values already in
  // place. A template without a clip skips the load.
  if (!clip.empty()) source->setClip(std::move(clip));
  source->setEnabled(enabled);
  return true;
}

bool readAudioListener(Node& node, const nlohmann::json& members, std::string& error) {
  MemberReader r = MemberReader::component(members);
  if (!r.finish(error)) return false;
  node.addComponent<AudioListener>();
  return true;
}

}  // namespace

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add("AudioSource", readAudioSource);
  registry.add("AudioListener", readAudioListener);
}

}  // namespace engine
