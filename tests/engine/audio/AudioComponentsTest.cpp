#include "engine/audio/AudioComponents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AudioFixture.h"

namespace engine::test {
namespace {

class AudioComponentsTest : public AudioFixture {
 protected:
  AudioComponentsTest() { registerAudioComponents(registry_); }
  bool read(Node& node, const char* json, std::string& error) {
    // The lookup result is dereferenced unchecked, which relies on the constructor having
    // registered the readers first.
    return (*registry_.find("AudioSource"))(node, nlohmann::json::parse(json), error);
  }
  ComponentRegistry registry_;
};

TEST_F(AudioComponentsTest, ReaderSetsEveryMemberAndLoadsTheClip) {
  Node* node = scene_.createNode("Music");
  std::string error;
  ASSERT_TRUE(read(*node,
                   R"({"type": "AudioSource", "clip": "Test/Tone", "volume": 0.5, "loop": true,
                       "spatial": true, "minDistance": 2, "maxDistance": 10})",
                   error))
      << error;
  auto* s = node->getComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->hasClip());
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->spatial());
  EXPECT_FLOAT_EQ(s->minDistance(), 2);
  EXPECT_FLOAT_EQ(s->maxDistance(), 10);
  // Left out of the JSON above, so this checks the default.
  EXPECT_FALSE(s->playOnAwake());
  EXPECT_TRUE(registry_.find("AudioListener"));
}

TEST_F(AudioComponentsTest, BadMembersAreNamedAndAddNothing) {
  struct Case {
    const char* json;
    const char* member;
  };
  const Case cases[] = {
      {R"({"type": "AudioSource", "volume": 2})", "volume"},
      {R"({"type": "AudioSource", "clip": "../secret"})", "clip"},
      {R"({"type": "AudioSource", "minDistance": 5, "maxDistance": 1})", "maxDistance"},
      {R"({"type": "AudioSource", "looping": true})", "looping"},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's scene, so each gets its own node and cannot inherit a
    // component from an earlier one.
    Node* node = scene_.createNode("Bad");
    std::string error;
    EXPECT_FALSE(read(*node, c.json, error)) << c.json;
    EXPECT_EQ(error.rfind(c.member, 0), 0u) << error;
    EXPECT_EQ(node->getComponent<AudioSource>(), nullptr);
  }
}

}  // namespace
}  // namespace engine::test
