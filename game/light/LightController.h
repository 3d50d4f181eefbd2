#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "game/level/MapEntityResource.h"
#include "game/light/MaterialColorShiftHelper.h"
#include "game/light/MaterialParameters.h"

namespace engine {
class Node;
class TweenManager;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// One straight segment of a beam. Every physics step it casts a ray along
// its heading and stretches or shortens itself to the first obstacle; it
// kills the segments it made when its path is blocked or its mirror turned,
// and makes the next segment when it touches a mirror at a usable angle.
// Killed segments retract towards their far end and take their own
// successors with them, one link per retraction.
//
// Creation (a light source, a prism or a reflection): Instantiate, place the
// node (its forward axis is the heading), then Setup before the first
// physics step. The segment registers itself in the play state and leaves
// the registry the moment it starts dying.
class LightController : public engine::Behaviour {
 public:
  static constexpr std::string_view SHADER_COLOR = "Color_FC274A9D";
  // Multiplier of the haze's colour: its opacity is the template's.
  static constexpr float GLOW_COLOR_MULTIPLIER = 1.0f;
  // Integer parameter of both beam meshes: 1 fades the far end out (the
  // segment ends in open space).
  static constexpr std::string_view SHADER_MASK_ACTIVE = "_MaskActive";
  // The core's pattern, the second cue of a light kind beside its colour.
  static constexpr std::string_view SHADER_PATTERN = "_Pattern";
  // The pattern of the kind whose icon is this sprite: each light icon has
  // its own, so kinds that look alike in colour (as to a colour-blind eye)
  // still differ on the beam. 0 (plain) for an unknown icon.
  static int BeamPatternOf(std::string_view iconSprite);
  static constexpr int32_t STATE_ALIVE = 0;
  static constexpr int32_t STATE_DEAD = -2;
  // Units between the node's origin and the start of its ray, so a segment
  // never measures the object it leaves.
  static constexpr float START_OFFSET = 0.025f;
  static constexpr float COLOR_MULTIPLIER = 1.5f;
  // An end point that moved less than this on every axis (units) is the
  // same end point: a beam at rest starts no animation.
  static constexpr float END_POINT_TOLERANCE = 0.01f;

  // A segment made from the template at `path` under `parent`, with no size
  // yet. The template's own LightController is used when it has one. nullptr
  // (after a kit error) when the template does not load.
  static LightController* Instantiate(std::string_view path, engine::Node* parent);
  // The kind of light, the play state and the template of further segments;
  // registers the segment under its node's instance id.
  void Setup(GameSharedData& sharedData, const MapEntityResource& resourceInfo,
             std::string_view lightPrefabPath);
  void SetSourceInstanceId(int id) { sourceInstanceId = id; }

  // Starts the retraction of this segment; its successors follow when it ends.
  void Die();
  // Kills every successor now, last first.
  void CheckNextLightForKill();
  // Makes `light` a successor, so it dies with this segment.
  void AddNextLight(LightController* light);
  bool IsDying() const { return state == STATE_DEAD; }
  // Where the segment currently ends, or nullopt before its first measure.
  std::optional<engine::Vec3> EndPoint() const;

  // Engine-driven steps, public for the prism and for tests.
  void RaycastForDrawing();
  void MoveAndScaleLight(engine::Vec3 target);
  void OnScalingFinished();
  void ReflectLight(float angle, engine::Node& other);
  // Degrees to turn when touching `other` (a mirror's collider object): ±90
  // or 180, else 0 for no reflection.
  float GetAngle(const engine::Node& other) const;
  void OnDyingStarted();
  void OnDyingFinished();

  // The reflection rule on its own: `direction` (unit) reflected on the
  // plane of `normal` (unit), as a snapped angle about the vertical.
  static float ReflectionAngle(engine::Vec3 direction, engine::Vec3 normal);
  // Whole degrees, halves to the even neighbour; the result when it is a
  // multiple of 90, else 0.
  static float SnapReflectionAngle(float degrees);

  // Fields, in the order the rest of the game knows them.
  GameSharedData* sharedData = nullptr;
  MapEntityResource resourceInfo;
  int32_t state = STATE_ALIVE;
  uint32_t layersToBeCollided;
  int32_t maxStepDistance = 10;
  float reflectAngle = 0;
  std::vector<LightController*> nextLights;
  int32_t sourceInstanceId = 0;
  engine::Vec3 startPosition;
  engine::Quat collidedMirrorRotation{0, 0, 0, 0};
  std::string lightPrefabPath;
  std::optional<engine::RaycastHit> tempRaycastHit;
  std::unique_ptr<MaterialColorShiftHelper> materialColorShiftHelper0;
  // The haze's colour: the kind's hue at the haze's own opacity, so it
  // stays faint.
  std::unique_ptr<MaterialColorShiftHelper> materialColorShiftHelper1;
  float newAngle = 0;
  engine::Vec3 targetPosition;
  bool activateMask = false;
  MaterialParameters* material0 = nullptr;
  MaterialParameters* material1 = nullptr;
  // The sparkles along the beam (third child) wait for the renderer's
  // particle systems; the segment sets nothing for them yet.

  LightController();
  ~LightController() override;

  bool receivesContacts() const override { return true; }
  void onStart() override;
  void onFixedUpdate() override;
  void onLateUpdate() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onContactStay(const engine::Contact& contact) override;

 protected:
  void onDestroy() override;

 private:
  GameSharedData* Shared() const;
  engine::TweenManager* Tweens() const;
  // Casts the segment's ray into tempRaycastHit; false without a physics world.
  bool CastRay();
  // Stretches or shortens the segment to what the last ray found.
  void Measure();
  void IncreaseAnimationCount();
  void DecreaseAnimationCount();
  void Unregister();

  std::weak_ptr<void> sharedLifetime_;
  // The segment that made this one, told when this one goes away.
  LightController* previous_ = nullptr;
  // Animation counts this segment raised and has not lowered yet, handed
  // back if the node is deleted mid-animation.
  int raisedAnimations_ = 0;
  bool warnedNoPhysics_ = false;
};

}  // namespace tarsel
