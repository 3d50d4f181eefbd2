/*
 * Instantiates templates from the fixture folder and compares the resulting nodes with values
 * known from the data. Test components are registered first, because the copies need readers for
 * Tint and Probe; then a test calls instantiate with a scene or a parent node and reads the nodes
 * back through small helpers. Other tests cover failed loads and the two ways to register a
 * component, where a counter shows how often members are read.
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
using testing::Probe;
using testing::Tint;

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << a << " vs " << b;
}

std::vector<std::string> childNames(const Node* n) {
  std::vector<std::string> out;
  for (Node* c : n->children())
    out.push_back(c->name());
  return out;
}

// Picks the first tint whose id matches, since a node may carry several. Without a match it
// records a failure and returns a default colour, so the calling test runs on.
Color tintOf(const Node* n, const std::string& id = "") {
  for (Tint* t : n->getComponents<Tint>()) {
    if (t->id == id) return t->color;
  }
  ADD_FAILURE() << n->name() << " has no tint \"" << id << "\"";
  return {};
}

class TemplateTest : public ::testing::Test {
 protected:
  // Members are initialised before the constructor body runs, so the registry inside res already
  // exists here.
  TemplateTest() { testing::registerTestComponents(res.components()); }
  Resources res{ResourceRoot(TARSEL_FIXTURE_DIR "/templates")};
  Scene scene;
};

TEST_F(TemplateTest, CopyKeepsItsLocalPlacementUnderTheParent) {
  Node* holder = scene.createNode("Holder");
  holder->setLocalPosition({10, 0, 0});
  holder->setLocalEulerAngles({0, 90, 0});
  holder->setLocalScale({2, 2, 2});

  Node* lamp = res.instantiate("Lamp", *holder);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->parent(), holder);
  expectNear(lamp->localPosition(), {1, 0, 0});
  expectNear(lamp->localEulerAngles(), {0, 90, 0});
  EXPECT_EQ(lamp->layer(), 3);
  EXPECT_THAT(childNames(lamp), ElementsAre("Bulb", "Shade", "Base"));

  // The lamp's quarter turn sends the bulb's +z offset to +x in the holder's
  // frame; the holder doubles that and turns its +x to world -z.
  Node* bulb = lamp->findChild("Bulb");
  // Lamp: local x 1, doubled to 2 and turned to world -z, gives 10, 0, -2. Bulb: its offset 2 plus
  // the lamp's 1 makes 3 on the holder's x, doubled to 6.
  expectNear(lamp->position(), {10, 0, -2});
  expectNear(bulb->position(), {10, 0, -6});
  holder->setPosition({0, 0, 0});
  holder->setLocalEulerAngles({0, 0, 0});
  expectNear(bulb->position(), {6, 0, 0});

  Node* shade = lamp->findChild("Shade");
  EXPECT_EQ(shade->tag(), "Glow");
  EXPECT_EQ(shade->layer(), 5);
  EXPECT_FALSE(shade->activeSelf());
  expectNear(shade->localScale(), {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(lamp->findChild("Base")->tag(), "Untagged");
  EXPECT_EQ(tintOf(bulb), Color::hex(0xff0000));
  EXPECT_FLOAT_EQ(bulb->getComponent<Tint>()->intensity, 1.5f);

  // Components are enabled once the whole copy exists.
  Probe* probe = lamp->getComponent<Probe>();
  EXPECT_EQ(probe->enables, 1);
  EXPECT_EQ(probe->childrenAtEnable, 3u);

  Node* second = res.instantiate(scene, "Lamp");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(scene.rootCount(), 2u);
  EXPECT_NE(second->instanceId(), lamp->instanceId());
  EXPECT_EQ(res.loadTemplate("Lamp"), res.loadTemplate("Lamp")) << "parsed once";
}

// Base is removed, Frost goes to the end, and Bulb and Shade keep their places. The bulb turns
// from red to blue while its intensity stays that of the base.
TEST_F(TemplateTest, VariantOverridesMembersMergesAppendsAndRemovesChildren) {
  Node* lamp = res.instantiate(scene, "biome/Ice/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->name(), "Lamp");
  EXPECT_EQ(lamp->layer(), 4);
  expectNear(lamp->localPosition(), {1, 0, 0});
  EXPECT_THAT(childNames(lamp), ElementsAre("Bulb", "Shade", "Frost"));

  Node* bulb = lamp->findChild("Bulb");
  EXPECT_EQ(tintOf(bulb), Color::hex(0x0000ff));
  EXPECT_FLOAT_EQ(bulb->getComponent<Tint>()->intensity, 1.5f) << "untouched members stay";
  expectNear(bulb->localPosition(), {0, 0, 2});
  Node* shade = lamp->findChild("Shade");
  EXPECT_EQ(shade->componentCount(), 2u);
  // Two components of one type are told apart by id: the outer tint is 0, 1, 0 in the plain lamp
  // and 1, 1, 1 here.
  EXPECT_EQ(tintOf(shade, "inner"), Color(1, 1, 0));
  EXPECT_EQ(tintOf(shade, "outer"), Color(1, 1, 1));
  EXPECT_FALSE(shade->activeSelf());
  expectNear(lamp->findChild("Frost")->localPosition(), {0, 1, 0});

  // The base is not changed by its variants.
  Node* plain = res.instantiate(scene, "Lamp");
  EXPECT_EQ(tintOf(plain->findChild("Bulb")), Color::hex(0xff0000));
  EXPECT_NE(plain->findChild("Base"), nullptr);
}

// Layer, blue bulb and child list equal those of biome/Ice/Lamp, but the intensity is 3 where that
// one has 1.5: a later variant builds on the result of an earlier one.
TEST_F(TemplateTest, ChainsOfVariantsApplyInOrder) {
  Node* lamp = res.instantiate(scene, "biome/Ice/DeepLamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->name(), "DeepLamp");
  EXPECT_EQ(lamp->layer(), 4);
  EXPECT_THAT(childNames(lamp), ElementsAre("Bulb", "Shade", "Frost"));
  Tint* tint = lamp->findChild("Bulb")->getComponent<Tint>();
  EXPECT_EQ(tint->color, Color::hex(0x0000ff));
  EXPECT_FLOAT_EQ(tint->intensity, 3);
}

TEST_F(TemplateTest, ExtendsCycleIsAnErrorNamingTheChain) {
  LogCapture log;
  std::string error;
  EXPECT_EQ(res.instantiate(scene, "cycle/A", nullptr, &error), nullptr);
  EXPECT_THAT(error, HasSubstr("cycle/A -> cycle/B -> cycle/C -> cycle/A"));
  EXPECT_THAT(error, HasSubstr("C.json: extends:"));
  EXPECT_TRUE(log.contains("cycle/A -> cycle/B"));
  // A failed load must leave no half-built nodes in the scene.
  EXPECT_EQ(scene.nodeCount(), 0u);
  // Entering the loop elsewhere names the loop from there.
  EXPECT_EQ(res.loadTemplate("cycle/B", &error), nullptr);
  EXPECT_THAT(error, HasSubstr("cycle/B -> cycle/C -> cycle/A -> cycle/B"));
}

TEST(TemplateFactoryTest, MembersAreReadOncePerTemplateAndEveryCopyGetsThem) {
  // Built by hand because the fixture's constructor would register Tint in the plain form, without
  // a read counter.
  Resources res{ResourceRoot(TARSEL_FIXTURE_DIR "/templates")};
  int reads = 0;
  testing::registerTestComponents(res.components(), true, &reads);
  Scene scene;
  for (int i = 0; i < 3; ++i) {
    Node* lamp = res.instantiate(scene, "Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(tintOf(lamp->findChild("Bulb")), Color::hex(0xff0000));
    EXPECT_FLOAT_EQ(lamp->findChild("Bulb")->getComponent<Tint>()->intensity, 1.5f);
    EXPECT_EQ(tintOf(lamp->findChild("Shade"), "outer"), Color(0, 1, 0));
  }
  // One tint on the bulb and two on the shade make three reads. Reading them again per copy would
  // give nine for three lamps.
  EXPECT_EQ(reads, 3) << "the lamp has three tints";

  // A reader registered later replaces the prepared copies' factory.
  res.components().add("Tint", [](Node& node, const nlohmann::json&, std::string&) {
    node.addComponent<Tint>()->color = Color(0, 0, 0);
    return true;
  });
  Node* later = res.instantiate(scene, "Lamp");
  ASSERT_NE(later, nullptr);
  // Black instead of the template's red shows that the new reader is used although the lamp was
  // already loaded; the unchanged count shows that the old factory is not.
  EXPECT_EQ(tintOf(later->findChild("Bulb")), Color(0, 0, 0));
  EXPECT_EQ(reads, 3);
}

// A component registered with add has no factory, so Probe gives null. For Tint, find still
// returns a reader that checks the members and adds the component in one call.
TEST(TemplateFactoryTest, FindGivesAReaderThatPreparesAndApplies) {
  ComponentRegistry registry;
  testing::registerTestComponents(registry, true);
  ASSERT_NE(registry.findFactory("Tint"), nullptr);
  EXPECT_EQ(registry.findFactory("Probe"), nullptr);
  Scene scene;
  Node* node = scene.createNode("N");
  std::string error;
  const ComponentRegistry::Reader* reader = registry.find("Tint");
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE((*reader)(*node, nlohmann::json::parse(R"({"color": "#00ff00"})"), error)) << error;
  EXPECT_EQ(tintOf(node), Color::hex(0x00ff00));
  // The bad colour is rejected while the members are read, before a tint is added, so the node
  // keeps just the one from above.
  EXPECT_FALSE((*reader)(*node, nlohmann::json::parse(R"({"color": 5})"), error));
  EXPECT_THAT(error, HasSubstr("color: expected a colour"));
  EXPECT_EQ(node->componentCount(), 1u);
}

TEST_F(TemplateTest, MissingTemplateLogsTheExactMessage) {
  LogCapture log;
  std::string error;
  EXPECT_EQ(res.instantiate(scene, "nope/Missing", nullptr, &error), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Invalid Prefab Path <nope/Missing>");
  EXPECT_EQ(error, "Invalid Prefab Path <nope/Missing>");
  EXPECT_EQ(scene.nodeCount(), 0u);
}

}  // namespace
}  // namespace engine
