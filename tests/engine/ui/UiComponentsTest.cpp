#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"

namespace engine::test {
namespace {

// Holds a registry filled with the interface readers and a scene to create nodes in. A test that
// needs an untouched node makes a new one of these.
struct Readers {
  ComponentRegistry registry;
  Scene scene;
  Readers() { registerUiComponents(registry); }
  // Returns false with a text in error when the type has no reader; otherwise passes on the
  // reader's own result. Malformed JSON or a missing "type" throws instead of returning false.
  bool read(Node& node, const char* json, std::string& error) {
    const nlohmann::json members = nlohmann::json::parse(json);
    const auto* reader = registry.find(members.at("type").get<std::string>());
    if (!reader) {
      error = "no reader";
      return false;
    }
    return (*reader)(node, members, error);
  }
};

TEST(UiComponents, ReadersFillTheMembersTheTemplateNames) {
  Readers r;
  Node* n = r.scene.createNode("W");
  std::string error;
  ASSERT_TRUE(r.read(*n, R"({"type":"UiRect","anchor":[0.5,1],"sizeDelta":[200,80],
                             "anchoredPosition":[0,-40]})",
                     error))
      << error;
  ASSERT_TRUE(r.read(*n, R"({"type":"Text","text":"Level 3","align":"left","valign":"top",
                             "bold":true,"fontSize":64,"shadow":true})",
                     error))
      << error;
  ASSERT_TRUE(r.read(*n, R"({"type":"Image","sprite":"rounded","imageType":"simple",
                             "color":"#FFCC00","preserveAspect":true})",
                     error))
      << error;
  Node* d = r.scene.createNode("D");
  ASSERT_TRUE(r.read(*d, R"({"type":"Dropdown","options":["a","b"],"value":5})", error)) << error;
  ASSERT_TRUE(r.read(*n, R"({"type":"Button","interactable":false})", error)) << error;
  auto* rect = n->getComponent<UiRect>();
  // The single "anchor" member sets the pivot as well as the anchor, so [0.5,1] hangs the widget
  // from the top centre.
  EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 1));
  EXPECT_EQ(rect->pivot, Vec2(0.5f, 1));
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, -40));
  auto* text = n->getComponent<Text>();
  EXPECT_EQ(text->text, "Level 3");
  EXPECT_EQ(text->alignH, TextAlignH::Left);
  EXPECT_EQ(text->alignV, TextAlignV::Top);
  EXPECT_TRUE(text->bold && text->shadow);
  auto* image = n->getComponent<Image>();
  EXPECT_EQ(image->type, Image::Type::Simple);
  EXPECT_EQ(image->color, Color::hex(0xFFCC00));
  EXPECT_TRUE(image->preserveAspect);
  EXPECT_EQ(d->getComponent<Dropdown>()->value(), 1);  // clamped to the options
  EXPECT_FALSE(n->getComponent<Button>()->interactable);
}

TEST(UiComponents, BadMembersAreNamed) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"type":"UiRect","anchorMin":[2,0]})", "anchorMin"},
      {R"({"type":"UiRect","anchorMin":[0.6,0],"anchorMax":[0.4,1]})", "anchorMax"},
      {R"({"type":"Text","align":"middle"})", "align"},
      {R"({"type":"Text","fontSize":0})", "fontSize"},
      {R"({"type":"Image","imageType":"tiled"})", "imageType"},
      {R"({"type":"Canvas","matchWidthOrHeight":2})", "matchWidthOrHeight"},
      {R"({"type":"OpacityGroup","alpha":1.5})", "alpha"},
      {R"({"type":"Dropdown","options":[1,2]})", "options"},
  };
  // Each case gets its own registry and scene, so the component count below starts from zero.
  for (const auto& [json, member] : cases) {
    Readers r;
    Node* n = r.scene.createNode("W");
    std::string error;
    EXPECT_FALSE(r.read(*n, json, error)) << json;
    EXPECT_NE(error.find(member), std::string::npos) << json << " -> " << error;
    // A refused component must not stay behind half filled: the node ends with none at all.
    EXPECT_EQ(n->componentCount(), 0u) << json;
  }
}

}  // namespace
}  // namespace engine::test
