#include "engine/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/internal/UiSafeArea.h"

namespace engine {
namespace {

// Both ends count as inside. A NaN in either part fails, since comparisons with NaN are false.
bool inUnitRange(Vec2 v) {
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// A range test runs only while the reader is still ok, so values are judged after they were all
// read without an error. The tests are written as a negated "in range", which also rejects a NaN.
bool readCanvas(Node& node, const nlohmann::json& m, std::string& error) {
  Canvas c;
  MemberReader r = MemberReader::component(m);
  r.read("referenceResolution", c.referenceResolution)
      .read("matchWidthOrHeight", c.matchWidthOrHeight)
      .read("sortOrder", c.sortOrder);
  if (r.ok() && !(c.referenceResolution.x > 0 && c.referenceResolution.y > 0))
    r.fail("referenceResolution", "a positive width and height");
  if (r.ok() && !(c.matchWidthOrHeight >= 0 && c.matchWidthOrHeight <= 1))
    r.fail("matchWidthOrHeight", "a number from 0 (width) to 1 (height)");
  if (!r.finish(error)) return false;
  // Added last, so a template with a wrong value leaves no half-filled canvas on the node.
  auto* canvas = node.addComponent<Canvas>();
  canvas->referenceResolution = c.referenceResolution;
  canvas->matchWidthOrHeight = c.matchWidthOrHeight;
  canvas->sortOrder = c.sortOrder;
  return true;
}

// "anchor" must be read before the single members, because they then overwrite what it set. With
// anchor [0, 1] and pivot [0.5, 1], both anchors end at (0, 1) and the pivot at (0.5, 1).
bool readUiRect(Node& node, const nlohmann::json& m, std::string& error) {
  UiRect d;
  MemberReader r = MemberReader::component(m);
  // "anchor" pins both anchors (and the pivot, unless given) to one point.
  if (m.contains("anchor")) {
    Vec2 anchor;
    r.read("anchor", anchor);
    d.anchorMin = d.anchorMax = d.pivot = anchor;
    if (r.ok() && !inUnitRange(anchor)) r.fail("anchor", "two fractions in 0..1");
  }
  r.read("anchorMin", d.anchorMin)
      .read("anchorMax", d.anchorMax)
      .read("pivot", d.pivot)
      .read("anchoredPosition", d.anchoredPosition)
      .read("sizeDelta", d.sizeDelta);
  // The anchors must stay in 0..1, but a pivot given by its own member is not held to that range.
  if (r.ok() && !inUnitRange(d.anchorMin)) r.fail("anchorMin", "two fractions in 0..1");
  if (r.ok() && !inUnitRange(d.anchorMax)) r.fail("anchorMax", "two fractions in 0..1");
  // Equal anchors pass, as a fixed-size widget needs them. An "anchor" of 0.5 together with an
  // anchorMin of 0.7 fails, since anchorMax is still 0.5.
  if (r.ok() && !(d.anchorMin.x <= d.anchorMax.x && d.anchorMin.y <= d.anchorMax.y))
    r.fail("anchorMax", "anchors at or above anchorMin");
  if (!r.finish(error)) return false;
  auto* rect = node.addComponent<UiRect>();
  rect->anchorMin = d.anchorMin;
  rect->anchorMax = d.anchorMax;
  rect->pivot = d.pivot;
  rect->anchoredPosition = d.anchoredPosition;
  rect->sizeDelta = d.sizeDelta;
  return true;
}

// The edges are switches that start on, so a template only has to name those to turn off.
bool readUiSafeArea(Node& node, const nlohmann::json& m, std::string& error) {
  UiSafeArea d;
  MemberReader r = MemberReader::component(m);
  r.read("left", d.left).read("bottom", d.bottom).read("right", d.right).read("top", d.top);
  if (!r.finish(error)) return false;
  auto* safe = node.addComponent<UiSafeArea>();
  safe->left = d.left;
  safe->bottom = d.bottom;
  safe->right = d.right;
  safe->top = d.top;
  return true;
}

bool readText(Node& node, const nlohmann::json& m, std::string& error) {
  Text d;
  // These words must match the defaults of alignH and alignV in Text, because the chains below
  // overwrite both fields even when the template names no alignment.
  std::string align = "center", valign = "middle";
  MemberReader r = MemberReader::component(m);
  r.read("text", d.text)
      .read("color", d.color)
      .read("fontSize", d.fontSize)
      .read("bold", d.bold)
      .read("align", align)
      .read("valign", valign)
      .read("wrap", d.wrap)
      .read("lineSpacing", d.lineSpacing)
      .read("autoShrink", d.autoShrink)
      .read("minFontSize", d.minFontSize)
      .read("shadow", d.shadow)
      .read("shadowColor", d.shadowColor)
      .read("shadowOffset", d.shadowOffset)
      .read("raycastTarget", d.raycastTarget);
  if (r.ok()) {
    if (align == "left")
      d.alignH = TextAlignH::Left;
    else if (align == "center")
      d.alignH = TextAlignH::Center;
    else if (align == "right")
      d.alignH = TextAlignH::Right;
    else
      r.fail("align", "\"left\", \"center\" or \"right\"");
  }
  if (r.ok()) {
    if (valign == "top")
      d.alignV = TextAlignV::Top;
    else if (valign == "middle")
      d.alignV = TextAlignV::Middle;
    else if (valign == "bottom")
      d.alignV = TextAlignV::Bottom;
    else
      r.fail("valign", "\"top\", \"middle\" or \"bottom\"");
  }
  // minFontSize must be positive even when autoShrink is off. It may exceed fontSize; the text
  // then keeps fontSize, as shrinking only starts above the minimum.
  if (r.ok() && !(d.fontSize > 0)) r.fail("fontSize", "a positive size");
  if (r.ok() && !(d.minFontSize > 0)) r.fail("minFontSize", "a positive size");
  if (r.ok() && !(d.lineSpacing > 0)) r.fail("lineSpacing", "a positive factor");
  if (!r.finish(error)) return false;
  auto* text = node.addComponent<Text>();
  text->text = std::move(d.text);
  text->color = d.color;
  text->fontSize = d.fontSize;
  text->bold = d.bold;
  text->alignH = d.alignH;
  text->alignV = d.alignV;
  text->wrap = d.wrap;
  text->lineSpacing = d.lineSpacing;
  text->autoShrink = d.autoShrink;
  text->minFontSize = d.minFontSize;
  text->shadow = d.shadow;
  text->shadowColor = d.shadowColor;
  text->shadowOffset = d.shadowOffset;
  text->raycastTarget = d.raycastTarget;
  return true;
}

// The locals here are the defaults for templates, and all of them are written to the component.
// The sprite name is not looked up: one that the atlas lacks loads without an error and is drawn
// as a plain rectangle, with a warning.
bool readImage(Node& node, const nlohmann::json& m, std::string& error) {
  Color color = Color::white();
  std::string sprite, type = "auto";
  bool raycastTarget = true, preserveAspect = false;
  float pixelsPerUnit = 1;
  MemberReader r = MemberReader::component(m);
  r.read("color", color)
      .read("sprite", sprite)
      .read("raycastTarget", raycastTarget)
      .read("imageType", type)
      .read("preserveAspect", preserveAspect)
      .read("pixelsPerUnit", pixelsPerUnit);
  Image::Type kind = Image::Type::Auto;
  if (r.ok()) {
    if (type == "auto")
      kind = Image::Type::Auto;
    else if (type == "simple")
      kind = Image::Type::Simple;
    else if (type == "sliced")
      kind = Image::Type::Sliced;
    else
      r.fail("imageType", "\"auto\", \"simple\" or \"sliced\"");
  }
  // Drawing divides a sliced image's borders by this number, so zero must not get through.
  if (r.ok() && !(pixelsPerUnit > 0)) r.fail("pixelsPerUnit", "a positive number");
  if (!r.finish(error)) return false;
  auto* image = node.addComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  image->raycastTarget = raycastTarget;
  image->type = kind;
  image->preserveAspect = preserveAspect;
  image->pixelsPerUnit = pixelsPerUnit;
  return true;
}

bool readButton(Node& node, const nlohmann::json& m, std::string& error) {
  Button d;
  MemberReader r = MemberReader::component(m);
  r.read("interactable", d.interactable)
      .read("pressedTint", d.pressedTint)
      .read("disabledTint", d.disabledTint);
  if (!r.finish(error)) return false;
  auto* button = node.addComponent<Button>();
  button->interactable = d.interactable;
  button->pressedTint = d.pressedTint;
  button->disabledTint = d.disabledTint;
  return true;
}

bool readOpacityGroup(Node& node, const nlohmann::json& m, std::string& error) {
  OpacityGroup d;
  MemberReader r = MemberReader::component(m);
  r.read("alpha", d.alpha)
      .read("interactable", d.interactable)
      .read("blocksRaycasts", d.blocksRaycasts);
  // Both ends are allowed: 0 hides the node and its children, 1 leaves their opacity as it is.
  if (r.ok() && !(d.alpha >= 0 && d.alpha <= 1)) r.fail("alpha", "an opacity in 0..1");
  if (!r.finish(error)) return false;
  auto* group = node.addComponent<OpacityGroup>();
  group->alpha = d.alpha;
  group->interactable = d.interactable;
  group->blocksRaycasts = d.blocksRaycasts;
  return true;
}

bool readDropdown(Node& node, const nlohmann::json& m, std::string& error) {
  Dropdown d;
  int value = 0;
  std::vector<std::string> options;
  MemberReader r = MemberReader::component(m);
  // With a null list the dropdown is left with no options.
  if (const nlohmann::json* list = r.readArray("options", "an array of strings")) {
    for (const auto& item : *list) {
      // One item of another type fails the whole component. The loop must stop there, because
      // get<std::string>() throws on a value that is not a string.
      if (!item.is_string()) {
        r.fail("options", "an array of strings");
        break;
      }
      options.push_back(item.get<std::string>());
    }
  }
  r.read("value", value)
      .read("interactable", d.interactable)
      .read("itemHeight", d.itemHeight)
      .read("fontSize", d.fontSize)
      .read("listColor", d.listColor)
      .read("itemTextColor", d.itemTextColor)
      .read("selectedColor", d.selectedColor);
  if (r.ok() && !(d.fontSize > 0)) r.fail("fontSize", "a positive size");
  // With 0, drawing and hit testing both take the widget's own height as the height of a row.
  if (r.ok() && !(d.itemHeight >= 0)) r.fail("itemHeight", "0 (the widget's height) or more");
  if (!r.finish(error)) return false;
  auto* dropdown = node.addComponent<Dropdown>();
  dropdown->options = std::move(options);
  dropdown->interactable = d.interactable;
  dropdown->itemHeight = d.itemHeight;
  dropdown->fontSize = d.fontSize;
  dropdown->listColor = d.listColor;
  dropdown->itemTextColor = d.itemTextColor;
  dropdown->selectedColor = d.selectedColor;
  // Set after the options, so the index reaches a dropdown that already has its list.
  dropdown->setValueWithoutNotify(value);
  return true;
}

bool readToggle(Node& node, const nlohmann::json& m, std::string& error) {
  bool isOn = true;
  MemberReader r = MemberReader::component(m);
  r.read("isOn", isOn);
  if (!r.finish(error)) return false;
  node.addComponent<Toggle>()->setIsOnWithoutNotify(isOn);
  return true;
}

// There are no members to copy, but finish still decides whether the relay is added.
bool readPointerRelay(Node& node, const nlohmann::json& m, std::string& error) {
  MemberReader r = MemberReader::component(m);
  if (!r.finish(error)) return false;
  node.addComponent<PointerRelay>();
  return true;
}

}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
  registry.add("Canvas", readCanvas);
  registry.add("UiRect", readUiRect);
  registry.add("UiSafeArea", readUiSafeArea);
  registry.add("Text", readText);
  registry.add("Image", readImage);
  registry.add("Button", readButton);
  registry.add("OpacityGroup", readOpacityGroup);
  registry.add("Dropdown", readDropdown);
  registry.add("PointerRelay", readPointerRelay);
  registry.add("Toggle", readToggle);
}

}  // namespace engine
