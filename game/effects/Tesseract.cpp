#include "game/effects/Tesseract.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/Scripts/Utils/VantorUtils.h"

namespace tarsel {
namespace {

// Every mesh of a copy, with its colour's alpha.
void SetAlpha(engine::Node& node, float alpha) {
  if (auto* mesh = node.getComponent<engine::MeshRenderer>()) mesh->color.a = alpha;
  for (engine::Node* child : node.children())
    SetAlpha(*child, alpha);
}

// The model's shape: its nodes, placements and meshes (a model is drawing
// only, so nothing else needs copying).
engine::Node* CopyModel(const engine::Node& source, engine::Node& parent) {
  engine::Node* copy = parent.createChild(source.name());
  copy->setLocalPosition(source.localPosition());
  copy->setLocalRotation(source.localRotation());
  copy->setLocalScale(source.localScale());
  copy->setLayer(source.layer());
  if (const auto* mesh = source.getComponent<engine::MeshRenderer>()) {
    auto* m = copy->addComponent<engine::MeshRenderer>();
    m->mesh = mesh->mesh;
    m->color = mesh->color;
    m->shader = mesh->shader;
    m->emission = mesh->emission;
    m->floatParams = mesh->floatParams;
    m->colorParams = mesh->colorParams;
    m->castShadows = mesh->castShadows;
    m->receiveShadows = mesh->receiveShadows;
    m->visible = mesh->visible;
  }
  for (const engine::Node* child : source.children())
    CopyModel(*child, *copy);
  return copy;
}

float ModelAlpha(const engine::Node& node) {
  if (const auto* mesh = node.getComponent<engine::MeshRenderer>()) return mesh->color.a;
  for (const engine::Node* child : node.children())
    return ModelAlpha(*child);
  return 1;
}

}  // namespace

float Tesseract::FragmentAlpha(float alpha, int index, int count) {
  if (index <= 0) return alpha;
  return alpha - alpha / static_cast<float>(count - index);
}

float Tesseract::RandomInterval() const {
  return VantorUtils::getRandomFloatBetween(fragmentRandomActionIntervalMin,
                                            fragmentRandomActionIntervalMax);
}

void Tesseract::onStart() {
  engine::Node* model = node()->childCount() > 0 ? node()->child(0) : nullptr;
  if (!model) return;
  const float alpha = ModelAlpha(*model);
  for (int i = 0; i < teseractFragmentCount; ++i) {
    engine::Node* copy = CopyModel(*model, *node());
    copy->setLayer(node()->layer());
    copy->setLocalPosition({});
    copy->setLocalScale(node()->localScale());
    copy->setActive(false);
    if (i > 0) SetAlpha(*copy, FragmentAlpha(alpha, i, teseractFragmentCount));
    teseractFragemntList.push_back({copy});
  }
  teseractFragmentDriftList.clear();
  if (!teseractFragemntList.empty()) {
    const TeseractFragmentDrift first = NewDrift(true, 0);
    teseractFragmentDriftList.assign(teseractFragemntList.size(), first);
  }
  model->setActive(false);
  timeLeftForNextRandomFragmentAction.start(RandomInterval());
  timeLeftForDelayedFragmentAction.start(timeDelayBetweenFragments);
}

Tesseract::TeseractFragmentDrift Tesseract::NewDrift(bool newTarget, float blend) {
  if (newTarget) {
    auto sign = [] { return VantorUtils::getRandomInt(2) == 0 ? -1.0f : 1.0f; };
    targetTeseractFragmentDrift.driftRotation = {sign(), sign(), sign()};
    targetTeseractFragmentDrift.driftSpeed =
        VantorUtils::getRandomFloatBetween(dimensionalDriftSpeedMin, dimensionalDriftSpeedMax);
  }
  const TeseractFragmentDrift from = teseractFragmentDriftList.empty()
                                         ? TeseractFragmentDrift{}
                                         : teseractFragmentDriftList.front();
  TeseractFragmentDrift out;
  out.driftRotation =
      engine::Vec3::lerp(from.driftRotation, targetTeseractFragmentDrift.driftRotation, blend);
  out.driftSpeed =
      from.driftSpeed + (targetTeseractFragmentDrift.driftSpeed - from.driftSpeed) * blend;
  return out;
}

void Tesseract::TrimDrifts() {
  while (teseractFragmentDriftList.size() > teseractFragemntList.size())
    teseractFragmentDriftList.pop_back();
}

void Tesseract::AdvanceDrifts(float dt) {
  if (teseractFragemntList.empty()) return;
  timeLeftForNextRandomFragmentAction.tick(dt);
  timeLeftForDelayedFragmentAction.tick(dt);
  if (!timeLeftForNextRandomFragmentAction.running()) {
    timeLeftForNextRandomFragmentAction.start(RandomInterval());
    teseractFragmentDriftList.pop_back();
    teseractFragmentDriftList.push_front(NewDrift(true, dt));
  } else if (!timeLeftForDelayedFragmentAction.running()) {
    timeLeftForDelayedFragmentAction.start(timeDelayBetweenFragments);
    teseractFragmentDriftList.pop_back();
    teseractFragmentDriftList.push_front(teseractFragmentDriftList.front());
    teseractFragmentDriftList.push_front(NewDrift(false, dt));
  }
  TrimDrifts();
}

void Tesseract::onUpdate() {
  const auto* clock = scene().service<engine::Clock>();
  const float dt = clock ? clock->deltaTime() : 0.0f;
  AdvanceDrifts(dt);
  for (size_t i = 0; i < teseractFragemntList.size() && i < teseractFragmentDriftList.size(); ++i) {
    const TeseractFragmentDrift& drift = teseractFragmentDriftList[i];
    engine::Node* fragment = teseractFragemntList[i].teseractFragment;
    if (!fragment || drift.driftSpeed <= 0) continue;
    fragment->setActive(true);
    const engine::Vec3 axis = drift.driftRotation.normalized();
    if (axis.length() <= 0) continue;
    fragment->setLocalRotation(engine::Quat::axisAngle(axis, drift.driftSpeed * dt) *
                               fragment->localRotation());
  }
}

}  // namespace tarsel
