#include "game/kit/KitComponents.h"

#include <nlohmann/json.hpp>

#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/kit/FPSDisplay.h"
#include "game/kit/PostprocessingBlur.h"
#include "game/kit/SizeModifier.h"
#include "game/kit/UiTouchHelper.h"

namespace tarsel {
namespace {

bool readUiTouchHelper(engine::Node& node, const nlohmann::json& m, std::string& error) {
  UiTouchHelper::Settings s;
  int id = -1;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("useClickAudio", s.useClickAudio)
      .read("useDefaultAnimationTransition", s.useDefaultAnimationTransition)
      .read("useIdleAnimation", s.useIdleAnimation);
  // "id" belongs to the template format, so the touch id has its own name.
  const bool customId = m.contains("touchId");
  r.read("touchId", id);
  if (!r.finish(error)) return false;
  auto* helper = node.addComponent<UiTouchHelper>(s);
  // Presence decides, not the value: an explicit -1 is still passed on, while an absent "touchId"
  // leaves the helper the id it already has.
  if (customId) helper->setId(id);
  return true;
}

bool readSizeModifier(engine::Node& node, const nlohmann::json& m, std::string& error) {
  std::string position = "TOP_OF_SCREEN";
  bool emulate = false;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("position", position).read("iPhoneX", emulate);
  SizeModifier::Position p = SizeModifier::Position::TOP_OF_SCREEN;
  // The name is matched only if both members were read without error, so an earlier error is not
  // followed by a second one. Matching is exact: "FILL" passes, "fill" fails.
  if (r.ok()) {
    if (position == "TOP_OF_SCREEN")
      p = SizeModifier::Position::TOP_OF_SCREEN;
    else if (position == "BOTTOM_OF_SCREEN")
      p = SizeModifier::Position::BOTTOM_OF_SCREEN;
    else if (position == "FILL")
      p = SizeModifier::Position::FILL;
    else
      r.fail("position", "\"TOP_OF_SCREEN\", \"BOTTOM_OF_SCREEN\" or \"FILL\"");
  }
  if (!r.finish(error)) return false;
  auto* modifier = node.addComponent<SizeModifier>();
  modifier->position = p;
  modifier->iPhoneX = emulate;
  return true;
}

bool readFPSDisplay(engine::Node& node, const nlohmann::json& m, std::string& error) {
  engine::MemberReader r = engine::MemberReader::component(m);
  // No members are read, yet finish is still asked, and its failure keeps the component from being
  // added.
  if (!r.finish(error)) return false;
  node.addComponent<FPSDisplay>();
  return true;
}

bool readPostprocessingBlur(engine::Node& node, const nlohmann::json& m, std::string& error) {
  engine::ImageBlurSettings blur;
  std::string rawImage;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("sigma", blur.sigma).read("downsample", blur.downsample).read("rawImage", rawImage);
  // Zero is accepted here. Written as a negated comparison, the test also rejects a floating-point
  // NaN, which `sigma < 0` would let through.
  if (r.ok() && !(blur.sigma >= 0)) r.fail("sigma", "pixels, 0 or more");
  if (r.ok() && !(blur.downsample >= 1)) r.fail("downsample", "a factor of 1 or more");
  if (!r.finish(error)) return false;
  auto* b = node.addComponent<PostprocessingBlur>();
  b->postprocessMaterial = blur;
  // Only the name is stored; PostprocessingBlur::onStart looks up the node, so it need not exist
  // yet.
  b->rawImageName = std::move(rawImage);
  return true;
}

}  // namespace

void registerKitComponents(engine::ComponentRegistry& registry) {
  registry.add("UiTouchHelper", readUiTouchHelper);
  registry.add("SizeModifier", readSizeModifier);
  registry.add("FPSDisplay", readFPSDisplay);
  registry.add("PostprocessingBlur", readPostprocessingBlur);
}

}  // namespace tarsel
