/*
 * Runs the component readers that registerEngineComponents puts into a ComponentRegistry, each
 * looked up by the "type" member of a JSON object. The read() helper parses the text, finds the
 * reader and applies it to a node, passing back its verdict and its error text. One test gathers
 * several components on a single node and checks the values they took. The other feeds bad members
 * and expects a refusal that leaves the node without components.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/EngineComponents.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

bool read(Node& node, const char* json, std::string& error) {
  // Built on the first call and shared by the tests, so registration happens once per process.
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    registerEngineComponents(r);
    return r;
  }();
  // This form of parse throws on malformed text, so the refusal cases have to be valid JSON with a
  // string "type"; what they test is the reader, not the parser.
  auto members = nlohmann::json::parse(json);
  const auto* reader = registry.find(members["type"].get<std::string>());
  if (!reader) {
    // Does not begin with a member name, so an unregistered type also fails the prefix check in
    // the refusal test instead of passing as an expected refusal.
    error = "no reader";
    return false;
  }
  // The reader receives the whole object, "type" included, so it has to accept that key even
  // though it refuses unknown ones such as "sise".
  return (*reader)(node, members, error);
}

TEST(EngineComponentsTest, ReadersFillTheComponentsFromTheirMembers) {
  Scene scene;
  Node* n = scene.createNode("N");
  std::string error;
  ASSERT_TRUE(read(
      *n, R"({"type":"BoxCollider","center":[0,0.3,0],"size":[1,0.1,2],"isTrigger":true})", error))
      << error;
  ASSERT_TRUE(read(*n, R"({"type":"SphereCollider","radius":0.25})", error)) << error;
  ASSERT_TRUE(
      read(*n, R"({"type":"RigidBody","useGravity":false,"isKinematic":true,"mass":2})", error))
      << error;
  ASSERT_TRUE(read(*n, R"({"type":"Selectable"})", error)) << error;
  ASSERT_TRUE(read(*n, R"({"type":"Image","color":"#E69F00","sprite":"circle"})", error)) << error;
  ASSERT_TRUE(read(*n, R"({"type":"Camera","fieldOfView":40})", error)) << error;
  ASSERT_TRUE(read(
      *n,
      R"({"type":"TweenAnimation","id":"pulse","tween":"Scale","to":[2,2,2],"duration":0.5,"ease":"OutBack","loops":-1,"loopType":"Yoyo","autoPlay":false})",
      error))
      << error;

  auto* box = n->getComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vec3(1, 0.1f, 2));
  EXPECT_EQ(box->center(), Vec3(0, 0.3f, 0));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_FLOAT_EQ(n->getComponent<SphereCollider>()->radius(), 0.25f);
  auto* body = n->getComponent<RigidBody>();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  EXPECT_FLOAT_EQ(body->mass(), 2);
  EXPECT_NE(n->getComponent<Selectable>(), nullptr);
  EXPECT_EQ(n->getComponent<Image>()->color, Color::hex(0xE69F00));
  EXPECT_FLOAT_EQ(n->getComponent<Camera>()->fieldOfView(), 40);
  const TweenAnimationDef& tween = n->getComponent<TweenAnimation>()->def();
  EXPECT_EQ(tween.id, "pulse");
  EXPECT_EQ(tween.type, TweenAnimationType::Scale);
  EXPECT_EQ(tween.ease, Ease::OutBack);
  EXPECT_EQ(tween.loops, -1);
  EXPECT_EQ(tween.loopType, LoopType::Yoyo);
  EXPECT_FALSE(tween.autoPlay);
}

TEST(EngineComponentsTest, BadMembersAreRefusedByName) {
  struct Case {
    const char* json;
    const char* member;
  };
  // Covers a wrong kind of value, numbers out of range, a misspelt key and unknown enum names.
  // When two members conflict, as with near 5 and far 1, the later one is blamed.
  const Case cases[] = {
      {R"({"type":"BoxCollider","size":"big"})", "size"},
      {R"({"type":"BoxCollider","size":[1,-1,1]})", "size"},
      {R"({"type":"BoxCollider","sise":[1,1,1]})", "sise"},
      {R"({"type":"SphereCollider","radius":-2})", "radius"},
      {R"({"type":"RigidBody","mass":0})", "mass"},
      {R"({"type":"Image","color":"blue"})", "color"},
      {R"({"type":"Camera","near":5,"far":1})", "far"},
      {R"({"type":"TweenAnimation","tween":"Wobble"})", "tween"},
      {R"({"type":"TweenAnimation","ease":"Sideways"})", "ease"},
      {R"({"type":"TweenAnimation","loopType":"Twice"})", "loopType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh scene for each case means the component count starts from zero.
    Scene scene;
    Node* n = scene.createNode("N");
    std::string error;
    EXPECT_FALSE(read(*n, c.json, error));
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // open with the member's name.
    EXPECT_EQ(error.rfind(c.member, 0), 0u) << error;
    EXPECT_EQ(n->componentCount(), 0u) << "nothing is added on a refusal";
  }
}

}  // namespace
}  // namespace engine
