#include "game/light/LaserLineHelper.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShaderKind.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Scheduler.h"

namespace tarsel {

bool LaserLineHelper::ParseHtmlColor(const std::string& text, engine::Color& out) {
  if (text.size() < 2 || text[0] != '#') return false;
  const std::string digits = text.substr(1);
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto nibble = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
  };
  float channel[4] = {1, 1, 1, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    for (size_t i = 0; i < digits.size(); ++i)
      channel[i] = static_cast<float>(nibble(digits[i]) * 17) / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (size_t i = 0; i < digits.size() / 2; ++i)
      channel[i] =
          static_cast<float>(nibble(digits[2 * i]) * 16 + nibble(digits[2 * i + 1])) / 255.0f;
  } else {
    return false;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

void LaserLineHelper::onInitializeLaser(const std::string& startStr, const std::string& endStr) {
  for (auto [text, color] : {std::pair{&startStr, &laserColorStart}, {&endStr, &laserColorEnd}}) {
    if (!ParseHtmlColor(*text, *color)) {
      engine::Log::warning("LaserLineHelper: \"" + *text +
                           "\" is not an HTML colour (#RRGGBB or #RRGGBBAA); using white");
      *color = engine::Color::white();
    }
  }
  laserLineObject = scene_.createNode("LaserLine");
  lineObjectId_ = laserLineObject->instanceId();
  laserLine = laserLineObject->addComponent<engine::LineRenderer>();
  // Glow is premultiplied and additive, and lines never cast or take shadows.
  laserLine->shader = engine::ShaderKind::Glow;
  laserLine->worldSpace = true;
  laserLine->color = laserColorStart;
  laserLine->endColor = laserColorEnd;
  laserLine->width = LASER_WIDTH;
}

void LaserLineHelper::onDrawLaser(engine::Vec3 start, engine::Vec3 end) {
  if (!isActive || !laserLine) return;
  laserLine->setPoints({start, end});
}

void LaserLineHelper::onDestroyLaser() {
  if (!laserLineObject) return;
  engine::Scene* scene = &scene_;
  const int id = lineObjectId_;
  laserLineObject = nullptr;
  laserLine = nullptr;
  auto* scheduler = scene->service<engine::Scheduler>();
  auto destroy = [scene, id] {
    if (engine::Node* n = scene->findById(id)) scene->destroy(n);
  };
  if (scheduler) {
    scheduler->invoke(this, "onDestroyLaser", DESTROY_DELAY, destroy);
  } else {
    destroy();
  }
}

}  // namespace tarsel
