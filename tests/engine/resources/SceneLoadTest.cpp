/*
 * Loads whole scenes by name over a scene that already has content. Success must replace the old
 * roots, and failure must leave them as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/TestComponents.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> rootNames(const Scene& scene) {
  std::vector<std::string> out;
  for (Node* r : scene.roots())
    out.push_back(r->name());
  return out;
}

class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    testing::registerTestComponents(res.components());
    // Two nodes that stand for the previous scene; the failure test counts them again.
    scene.createNode("Old")->createChild("OldChild");
  }
  Resources res{ResourceRoot(TARSEL_FIXTURE_DIR "/templates")};
  Scene scene;
};

TEST_F(SceneLoadTest, ReplacesTheSceneWithTheNamedScenesRoots) {
  ASSERT_TRUE(res.loadScene(scene, "ScGame"));
  EXPECT_THAT(rootNames(scene), ElementsAre("Board", "Lamp"));
  EXPECT_EQ(scene.root(0)->childCount(), 2u);
  // A root may be a variant of a template, placed by the scene.
  Node* lamp = scene.root(1);
  EXPECT_EQ(lamp->position(), Vec3(5, 0, 5));
  EXPECT_EQ(lamp->layer(), 4);
  EXPECT_NE(lamp->findChild("Frost"), nullptr);
  EXPECT_EQ(scene.find("Old"), nullptr);
  // Board with its two children makes 3, and the Lamp variant brings 4.
  EXPECT_EQ(scene.nodeCount(), 3u + 4u);
}

TEST_F(SceneLoadTest, BadOrMissingSceneLeavesTheSceneAsItWas) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // In ScBroken the fault is in the second root, so the first one, already accepted, must not
  // reach the scene.
  const Case cases[] = {
      {"ScBroken", R"(ScBroken.json: roots[1].layer: expected an integer in 0..31, got "top")"},
      {"ScNowhere", R"(no scene named "ScNowhere")"},
      {"../Lamp", R"(contains "..")"},
  };
  // The cases share one scene on purpose: damage done by one failed load would also show in the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(res.loadScene(scene, c.name, &error));
    EXPECT_THAT(error, HasSubstr(c.expected));
    EXPECT_TRUE(log.contains(c.expected));
    EXPECT_THAT(rootNames(scene), ElementsAre("Old"));
    EXPECT_EQ(scene.nodeCount(), 2u);
  }
}

}  // namespace
}  // namespace engine
