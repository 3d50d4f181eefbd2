#include "engine/app/EngineComponents.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UiComponents.h"

namespace engine {
namespace {

// Parses and checks the members without a node, then leaves the outcome in apply. The function
// stored there holds copies of the four values and needs neither the JSON nor the reader, so it
// can be run for more than one node. When the members are refused, apply is left untouched.
bool prepareBoxCollider(const nlohmann::json& members, ComponentRegistry::Apply& apply,
                        std::string& error) {
  Vec3 center{}, size{1, 1, 1};
  bool trigger = false, enabled = true;
  MemberReader r = MemberReader::component(members);
  r.read("center", center).read("size", size).read("isTrigger", trigger).read("enabled", enabled);
  // The comparison is negated so that a NaN size, for which every >= is false, is refused too; a
  // size of 0 passes. The ok test skips the check once a member has already failed to read.
  if (r.ok() && !(size.x >= 0 && size.y >= 0 && size.z >= 0)) {
    r.fail("size", "three sizes of 0 or more");
  }
  if (!r.finish(error)) return false;
  apply = [center, size, trigger, enabled](Node& node, std::string&) {
    auto* box = node.addComponent<BoxCollider>();
    box->setCenter(center);
    box->setSize(size);
    box->setTrigger(trigger);
    box->setEnabled(enabled);
    return true;
  };
  return true;
}

bool readSphereCollider(Node& node, const nlohmann::json& members, std::string& error) {
  Vec3 center{};
  float radius = 0.5f;
  bool trigger = false, enabled = true;
  MemberReader r = MemberReader::component(members);
  r.read("center", center)
      .read("radius", radius)
      .read("isTrigger", trigger)
      .read("enabled", enabled);
  if (r.ok() && !(radius >= 0)) r.fail("radius", "a radius of 0 or more");
  if (!r.finish(error)) return false;
  auto* sphere = node.addComponent<SphereCollider>();
  sphere->setCenter(center);
  sphere->setRadius(radius);
  sphere->setTrigger(trigger);
  sphere->setEnabled(enabled);
  return true;
}

bool readRigidBody(Node& node, const nlohmann::json& members, std::string& error) {
  bool gravity = true, kinematic = false;
  float mass = 1, drag = 0;
  MemberReader r = MemberReader::component(members);
  r.read("useGravity", gravity)
      .read("isKinematic", kinematic)
      .read("mass", mass)
      .read("drag", drag);
  // A mass of 0 is refused, while a drag of 0, the default, is accepted.
  if (r.ok() && !(mass > 0)) r.fail("mass", "a positive mass");
  if (r.ok() && !(drag >= 0)) r.fail("drag", "a drag of 0 or more");
  if (!r.finish(error)) return false;
  auto* body = node.addComponent<RigidBody>();
  body->setUseGravity(gravity);
  body->setKinematic(kinematic);
  body->setMass(mass);
  body->setDrag(drag);
  return true;
}

bool readSelectable(Node& node, const nlohmann::json& members, std::string& error) {
  MemberReader r = MemberReader::component(members);
  if (!r.finish(error)) return false;
  node.addComponent<Selectable>();
  return true;
}

bool readCamera(Node& node, const nlohmann::json& members, std::string& error) {
  float fov = 60, nearClip = 0.3f, farClip = 1000, orthoSize = 5;
  bool orthographic = false;
  MemberReader r = MemberReader::component(members);
  r.read("fieldOfView", fov)
      .read("near", nearClip)
      .read("far", farClip)
      .read("orthographic", orthographic)
      .read("orthographicSize", orthoSize);
  if (r.ok() && !(orthoSize > 0)) r.fail("orthographicSize", "a positive number");
  // The check sees defaults as well as given members: a template that only sets near to 1500
  // fails, because far is still 1000.
  if (r.ok() && !(farClip > nearClip)) r.fail("far", "a distance beyond near");
  if (!r.finish(error)) return false;
  auto* camera = node.addComponent<Camera>();
  camera->setFieldOfView(fov);
  camera->setClipPlanes(nearClip, farClip);
  camera->setOrthographicSize(orthoSize);
  camera->setProjection(orthographic ? Camera::Projection::Orthographic
                                     : Camera::Projection::Perspective);
  return true;
}

bool readTweenAnimation(Node& node, const nlohmann::json& members, std::string& error) {
  TweenAnimationDef def;
  // "type" names the component itself; the kind of tween is its own member.
  std::string type = "Move", ease = "Linear", loopType = "Restart";
  MemberReader r = MemberReader::component(members);
  r.read("tween", type);
  // "id" belongs to the template format but is the tween's own name here.
  if (members.contains("id")) r.read("id", def.id);
  r.read("to", def.to)
      .read("toValue", def.toValue)
      .read("fromValue", def.fromValue)
      .read("relative", def.relative)
      .read("duration", def.duration)
      .read("ease", ease)
      .read("delay", def.delay)
      .read("loops", def.loops)
      .read("loopType", loopType)
      .read("autoPlay", def.autoPlay)
      .read("autoKill", def.autoKill)
      .read("restartOnEnable", def.restartOnEnable)
      .read("unscaledTime", def.unscaledTime);
  // Presence alone switches the start value on, so a from or fromValue equal to its default still
  // counts: fromValue 0 sets hasFrom.
  if (members.contains("from")) {
    def.hasFrom = true;
    r.read("from", def.from);
  }
  if (members.contains("fromValue")) def.hasFrom = true;
  // The names are looked up one after another, each only while the reader is still ok, so an
  // unknown tween name ends the checking there and ease, loopType and duration are not looked at.
  if (r.ok()) {
    if (auto t = tweenAnimationTypeFromName(type)) {
      def.type = *t;
    } else {
      r.fail("tween", "Move, LocalMove, LocalHeight, Scale, Rotate, LocalRotate or Fade");
    }
  }
  if (r.ok()) {
    if (auto e = easeFromName(ease)) {
      def.ease = *e;
    } else {
      r.fail("ease", "an easing name such as Linear or OutQuad");
    }
  }
  if (r.ok()) {
    if (loopType == "Restart") {
      def.loopType = LoopType::Restart;
    } else if (loopType == "Yoyo") {
      def.loopType = LoopType::Yoyo;
    } else {
      r.fail("loopType", "Restart or Yoyo");
    }
  }
  if (r.ok() && !(def.duration >= 0)) r.fail("duration", "seconds, 0 or more");
  if (!r.finish(error)) return false;
  node.addComponent<TweenAnimation>(std::move(def));
  return true;
}

}  // namespace

void registerEngineComponents(ComponentRegistry& registry) {
  // The box collider goes in through addFactory because its function yields an apply step instead
  // of taking a node.
  registry.addFactory("BoxCollider", prepareBoxCollider);
  registry.add("SphereCollider", readSphereCollider);
  registry.add("RigidBody", readRigidBody);
  registry.add("Selectable", readSelectable);
  registry.add("Camera", readCamera);
  registry.add("TweenAnimation", readTweenAnimation);
  // The interface's widgets: Canvas, UiRect, Text, Image, Button, ...
  registerUiComponents(registry);
  // MeshRenderer, LineRenderer, ParticleSystem, Environment.
  registerRenderComponents(registry);
  // AudioSource, AudioListener.
  registerAudioComponents(registry);
}

}  // namespace engine
