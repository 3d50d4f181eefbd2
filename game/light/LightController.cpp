#include "game/light/LightController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/PrefabHelper.h"
#include "game/light/MaterialParameters.h"
#include "game/light/XLayers.h"

namespace tarsel {
namespace {

bool near(engine::Vec3 a, engine::Vec3 b) {
  const float t = LightController::END_POINT_TOLERANCE;
  return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
}

float roundHalfToEven(float value) {
  const float below = std::floor(value);
  const float fraction = value - below;
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1;
  return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

}  // namespace

LightController::LightController()
    : layersToBeCollided(XLayers::LightRayMask()), targetPosition(XConst::EMPTY_VECTOR) {}

LightController::~LightController() = default;

LightController* LightController::Instantiate(std::string_view path, engine::Node* parent) {
  if (!parent) {
    VantorUtils::LogError("LightController: no parent for a beam segment of \"" +
                          std::string(path) + "\"");
    return nullptr;
  }
  engine::Node* node = PrefabHelper::generatePrefab(path, parent);
  if (!node) return nullptr;
  auto* light = node->getComponent<LightController>();
  if (!light) light = node->addComponent<LightController>();
  // Until it is measured the segment has no length, so its collider touches
  // nothing on the way.
  node->setLocalScale(engine::Vec3::zero());
  return light;
}

void LightController::Setup(GameSharedData& shared, const MapEntityResource& resource,
                            std::string_view prefabPath) {
  sharedData = &shared;
  sharedLifetime_ = shared.lifetime();
  resourceInfo = resource;
  lightPrefabPath = std::string(prefabPath);
  shared.AddLight(node()->instanceId(), this);
}

int LightController::BeamPatternOf(std::string_view iconSprite) {
  static constexpr std::pair<std::string_view, int> kPatterns[] = {
      {"circle", 0}, {"diamond", 1}, {"square", 2}, {"sun", 3}, {"triangle", 4}};
  for (const auto& [sprite, pattern] : kPatterns)
    if (sprite == iconSprite) return pattern;
  return 0;
}

void LightController::onStart() {
  engine::Node& n = *node();
  if (n.childCount() > 0) material0 = MaterialParameters::Of(*n.child(0));
  if (n.childCount() > 1) material1 = MaterialParameters::Of(*n.child(1));
  // A new segment starts white and takes its kind's colour within a second.
  materialColorShiftHelper0 = std::make_unique<MaterialColorShiftHelper>(
      SHADER_COLOR, material0, engine::Color::white(), COLOR_MULTIPLIER);
  // The colour replaces the haze's authored one, opacity included, so the
  // haze keeps the opacity it was made with.
  float hazeAlpha = 1.0f;
  if (n.childCount() > 1) {
    if (const auto* mesh = n.child(1)->getComponentInChildren<engine::MeshRenderer>(true))
      hazeAlpha = mesh->color.a;
  }
  materialColorShiftHelper1 = std::make_unique<MaterialColorShiftHelper>(
      SHADER_COLOR, material1, engine::Color::white().withAlpha(hazeAlpha), GLOW_COLOR_MULTIPLIER);
  if (resourceInfo.resourceIndicator) {
    const engine::Image* icon = resourceInfo.resourceIndicator->indicatorImage;
    if (material0 && icon) material0->SetInt(SHADER_PATTERN, BeamPatternOf(icon->sprite));
    const engine::Color kind = resourceInfo.resourceIndicator->color;
    materialColorShiftHelper0->SetNewColor(kind);
    materialColorShiftHelper1->SetNewColor(kind.withAlpha(hazeAlpha));
  } else {
    VantorUtils::LogWarning("LightController: light kind " + std::to_string(resourceInfo.id) +
                            " has no indicator, so \"" + n.name() + "\" stays white");
  }
  startPosition = n.position() + n.forward() * START_OFFSET;
  n.setLocalScale(engine::Vec3::zero());
  activateMask = false;
}

void LightController::onFixedUpdate() {
  if (IsDying() || !CastRay()) return;
  if (!nextLights.empty() && tempRaycastHit && tempRaycastHit->layer == XLayers::LAYER_MIRROR) {
    // A mirror that turned takes its old reflection away at once; the
    // contact makes the new one.
    const engine::Quat seen = tempRaycastHit->node->rotation();
    if (!(seen == collidedMirrorRotation)) CheckNextLightForKill();
    collidedMirrorRotation = seen;
  }
  // The measure reuses the same ray: nothing moves in between.
  Measure();
}

void LightController::RaycastForDrawing() {
  if (IsDying() || !CastRay()) return;
  Measure();
}

bool LightController::CastRay() {
  auto* world = scene().service<engine::PhysicsWorld>();
  if (!world) {
    if (!warnedNoPhysics_) {
      warnedNoPhysics_ = true;
      VantorUtils::LogError("LightController: the scene has no physics world, so \"" +
                            node()->name() + "\" cannot measure itself");
    }
    return false;
  }
  tempRaycastHit = world->raycast(startPosition, node()->forward(),
                                  static_cast<float>(maxStepDistance), layersToBeCollided);
  return true;
}

void LightController::Measure() {
  if (tempRaycastHit) {
    if (XLayers::shouldAbsorbeLight(tempRaycastHit->layer)) {
      CheckNextLightForKill();
      activateMask = false;
    }
    // A hit on fire (or anything else that neither absorbs nor reflects)
    // ends the segment but keeps its successors.
    if (!near(targetPosition, tempRaycastHit->point)) {
      MoveAndScaleLight(tempRaycastHit->point);
      activateMask = false;
    }
  } else {
    // Nothing within reach: half the reach, fading out at the far end.
    MoveAndScaleLight(startPosition +
                      node()->forward() * (static_cast<float>(maxStepDistance) / 2));
    activateMask = true;
  }
}

void LightController::MoveAndScaleLight(engine::Vec3 target) {
  if (near(targetPosition, target)) return;
  targetPosition = target;
  engine::Node& n = *node();
  const float length = engine::Vec3::distance(startPosition, target);
  const engine::Vec3 middle = startPosition + n.forward() * (length / 2);
  // Raised before the running growth is cancelled (which lowers it), so the
  // count never touches zero in between.
  IncreaseAnimationCount();
  engine::TweenManager* tweens = Tweens();
  if (!tweens) {
    n.setLocalScale({1, 1, length});
    n.setPosition(middle);
    OnScalingFinished();
    return;
  }
  // A growth that is cut short still ends in OnScalingFinished.
  tweens->kill(&n, true);
  tweens->scale(n, {1, 1, length}, XConst::DURATION_ANIM_LIGHT_SHRINK).onComplete([this] {
    OnScalingFinished();
  });
  tweens->move(n, middle, XConst::DURATION_ANIM_LIGHT_SHRINK);
}

void LightController::OnScalingFinished() {
  DecreaseAnimationCount();
  const int32_t mask = activateMask ? 1 : 0;
  if (material0) material0->SetInt(SHADER_MASK_ACTIVE, mask);
  if (material1) material1->SetInt(SHADER_MASK_ACTIVE, mask);
}

void LightController::onContactBegin(const engine::Contact& contact) {
  if (IsDying() || !started() || !contact.other) return;
  engine::Node& other = *contact.other;
  if (other.instanceId() == sourceInstanceId) return;
  const int layer = other.layer();
  if (XLayers::shouldAbsorbeLight(layer)) {
    // An obstacle that slides into the beam cuts it now, before the next ray.
    CheckNextLightForKill();
    float best = std::numeric_limits<float>::infinity();
    std::optional<engine::Vec3> cut;
    for (const engine::Collider* collider : other.getComponents<engine::Collider>()) {
      const engine::Vec3 p = collider->closestPoint(startPosition);
      const float d = engine::Vec3::distance(p, startPosition);
      if (d < best) {
        best = d;
        cut = p;
      }
    }
    if (cut) MoveAndScaleLight(*cut);
  } else if (XLayers::shouldReflectLight(layer) && nextLights.empty()) {
    reflectAngle = GetAngle(other);
    if (reflectAngle != 0) ReflectLight(reflectAngle, other);
  }
}

void LightController::onContactStay(const engine::Contact& contact) {
  // A dying segment makes nothing: whatever it made would die with it.
  if (IsDying() || !started() || !contact.other || !nextLights.empty()) return;
  engine::Node& other = *contact.other;
  if (!XLayers::shouldReflectLight(other.layer())) return;
  if (other.instanceId() == sourceInstanceId) return;
  // A new angle while touching is a mirror that has finished a turn.
  const float angle = GetAngle(other);
  if (angle == reflectAngle) return;
  reflectAngle = angle;
  if (angle != 0) ReflectLight(angle, other);
}

float LightController::GetAngle(const engine::Node& other) const {
  const engine::Vec3 direction = (other.position() - node()->position()).normalized();
  if (direction.sqrLength() == 0) return 0;
  // The collider sits on the mirror's turning part, whose forward axis is
  // the mirror's normal.
  const engine::Node& turning = other.parent() ? *other.parent() : other;
  return ReflectionAngle(direction, turning.forward());
}

float LightController::ReflectionAngle(engine::Vec3 direction, engine::Vec3 normal) {
  const engine::Vec3 reflected = direction - normal * (2 * engine::Vec3::dot(direction, normal));
  const float unsignedAngle = engine::Vec3::angle(direction, reflected);
  // Positive turns +z towards +x; a straight-back reflection (no sideways
  // part at all) counts as +180.
  const float side =
      engine::Vec3::dot(engine::Vec3::up(), engine::Vec3::cross(direction, reflected));
  return SnapReflectionAngle(side < 0 ? -unsignedAngle : unsignedAngle);
}

float LightController::SnapReflectionAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  const float whole = roundHalfToEven(degrees);
  if (std::fabs(std::fmod(whole, 90.0f)) > 0.01f) return 0;
  return whole == 0 ? 0.0f : whole;
}

void LightController::ReflectLight(float angle, engine::Node& other) {
  newAngle = angle;
  collidedMirrorRotation = other.rotation();
  LightController* next = Instantiate(lightPrefabPath, node()->parent());
  if (!next) return;
  engine::Node& n = *next->node();
  n.setName("Light" + std::to_string(VantorUtils::getRandomInt(25)));
  // From the mirror's centre, turned about the segment's own up axis.
  n.setPositionAndRotation(
      other.position(), node()->rotation() * engine::Quat::axisAngle(engine::Vec3::up(), newAngle));
  // The new segment ignores the mirror it leaves.
  next->SetSourceInstanceId(other.instanceId());
  AddNextLight(next);
  if (GameSharedData* shared = Shared()) {
    next->Setup(*shared, resourceInfo, lightPrefabPath);
  } else {
    next->resourceInfo = resourceInfo;
    next->lightPrefabPath = lightPrefabPath;
  }
}

void LightController::AddNextLight(LightController* light) {
  if (!light || light == this) return;
  if (light->previous_) std::erase(light->previous_->nextLights, light);
  light->previous_ = this;
  nextLights.push_back(light);
}

void LightController::CheckNextLightForKill() {
  if (nextLights.empty()) return;
  std::vector<LightController*> killed;
  killed.swap(nextLights);
  for (auto it = killed.rbegin(); it != killed.rend(); ++it) {
    (*it)->previous_ = nullptr;
    (*it)->Die();
  }
}

void LightController::Die() {
  if (IsDying()) return;
  state = STATE_DEAD;
  // Entities stop receiving this light the moment it starts to retract.
  Unregister();
  engine::TweenManager* tweens = Tweens();
  if (!tweens) {
    OnDyingStarted();
    OnDyingFinished();
    return;
  }
  engine::Node& n = *node();
  // A growth still running ends first (handing back its count), so the two
  // animations never fight over the scale.
  tweens->kill(&n, true);
  engine::Node* np = &n;
  tweens
      ->valueFrom(
          &n, [np] { return np->localScale().z; }, 0.0f, XConst::DURATION_ANIM_LIGHT_SHRINK,
          [np](float z) {
            engine::Vec3 s = np->localScale();
            s.z = z;
            np->setLocalScale(s);
          })
      .linkTo(n)
      .onStart([this] { OnDyingStarted(); })
      .onComplete([this] { OnDyingFinished(); });
  // Retracts towards its far end; a segment never measured stays put.
  if (targetPosition != XConst::EMPTY_VECTOR)
    tweens->move(n, targetPosition, XConst::DURATION_ANIM_LIGHT_SHRINK);
}

void LightController::OnDyingStarted() {
  IncreaseAnimationCount();
}

void LightController::OnDyingFinished() {
  CheckNextLightForKill();
  scene().destroy(node());
  DecreaseAnimationCount();
}

std::optional<engine::Vec3> LightController::EndPoint() const {
  if (targetPosition == XConst::EMPTY_VECTOR) return std::nullopt;
  return targetPosition;
}

void LightController::onLateUpdate() {
  if (!materialColorShiftHelper0) return;
  const auto* clock = scene().service<engine::Clock>();
  const float dt = clock ? clock->deltaTime() : 0.0f;
  materialColorShiftHelper0->OnLateUpdate(dt);
  if (materialColorShiftHelper1) materialColorShiftHelper1->OnLateUpdate(dt);
}

void LightController::onDestroy() {
  Unregister();
  if (previous_) {
    std::erase(previous_->nextLights, this);
    previous_ = nullptr;
  }
  for (LightController* next : nextLights)
    next->previous_ = nullptr;
  nextLights.clear();
  // A segment deleted mid-animation (the board cleared) gives its counts back.
  while (raisedAnimations_ > 0)
    DecreaseAnimationCount();
}

GameSharedData* LightController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

engine::TweenManager* LightController::Tweens() const {
  return scene().service<engine::TweenManager>();
}

void LightController::IncreaseAnimationCount() {
  ++raisedAnimations_;
  if (GameSharedData* shared = Shared()) shared->IncreaseAnimationCount();
}

void LightController::DecreaseAnimationCount() {
  if (raisedAnimations_ <= 0) return;
  --raisedAnimations_;
  if (GameSharedData* shared = Shared()) shared->DecreaseAnimationCount();
}

void LightController::Unregister() {
  GameSharedData* shared = Shared();
  if (!shared) return;
  const int id = node()->instanceId();
  if (shared->getLightController(id) == this) shared->RemoveLight(id);
}

}  // namespace tarsel
