/*
 * Runs the floating board: its row of slots, their received marks and the hint line. After
 * Initialize, AddResource fills the row. clearResourceState and onReceiveResource then change only
 * the marks, isAllResourcesReceived reads them, and onUpdateResourceState makes the slots show
 * them. ShowHint stores the resource and plays the show animation, whose end leads to
 * OnAnimComplete, which collects the line's points from the scene's ResourceBoardHintTargets
 * service.
 */
#include "game/collectibles/ResourceBoardController.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {

ResourceBoardController* ResourceBoardController::Create(engine::Node* parent) {
  engine::Node* copy = PrefabHelper::generatePrefab(XConst::PREFAB_RESOUORCE_BOARD, parent);
  if (!copy) return nullptr;
  auto* board = copy->getComponentInChildren<ResourceBoardController>(true);
  if (!board) board = copy->addComponent<ResourceBoardController>();
  board->FindParts();
  return board;
}

void ResourceBoardController::onAttach() {
  canvas = node();
}

void ResourceBoardController::FindParts() {
  // Several methods call this so that the parts are ready whichever comes first; the flag keeps
  // the search and the callback wiring to a single run. Parts that are already set are kept.
  if (partsFound_) return;
  partsFound_ = true;
  engine::Node& root = *node();
  // The parts are found by position: the panel is the root's first child and the container is the
  // panel's first child, so reordering the template's children changes what is picked.
  if (!panelMain && root.childCount() > 0) panelMain = root.child(0);
  if (!panelContainer && panelMain && panelMain->childCount() > 0)
    panelContainer = panelMain->child(0);
  if (!animShow) {
    animShow = root.getComponent<engine::TweenAnimation>();
    if (animShow) animShow->setOnComplete([this] { OnAnimComplete(); });
  }
}

void ResourceBoardController::Initialize(GameSharedData* shared, int size) {
  FindParts();
  sharedData = shared;
  sharedLifetime_ = shared ? shared->lifetime() : std::weak_ptr<void>();
  // The width of one slot must be saved before the panel is widened: an authored width of 1 with
  // three slots gives a panel of 3 and slots still 1 apart. A second call would take the widened
  // panel for one slot.
  slotWidth_ = panelWidth;
  panelWidth *= static_cast<float>(std::max(size, 0));
}

ResourceBoardItemController* ResourceBoardController::AddResource(const MapEntityResource& resource,
                                                                  bool isResource) {
  FindParts();
  engine::Node* holder = panelContainer ? panelContainer : node();
  engine::Node* copy = PrefabHelper::generatePrefab(XConst::PREFAB_RESOURCE, holder);
  if (!copy) return nullptr;
  ResourceBoardItemController* slot = ResourceBoardItemController::Find(*copy);
  slot->SetResourceInfo(sharedData, resource.id, isResource);
  resourceList.push_back(slot);
  // Each new slot shifts the centre of the row, so all slots are placed again.
  LayOutSlots();
  return slot;
}

void ResourceBoardController::LayOutSlots() {
  const float count = static_cast<float>(resourceList.size());
  for (size_t i = 0; i < resourceList.size(); ++i) {
    engine::Node* slotRoot = resourceList[i]->node();
    // The slot component may sit deeper in its copy, so this climbs to the node directly under the
    // container or the board; moving that one carries the whole slot along.
    while (slotRoot->parent() && slotRoot->parent() != panelContainer &&
           slotRoot->parent() != node())
      slotRoot = slotRoot->parent();
    engine::Vec3 p = slotRoot->localPosition();
    // Offsets are centred on zero: with a slot width of 1, three slots stand at -1, 0 and 1, and
    // two at -0.5 and 0.5.
    p.x = (static_cast<float>(i) - (count - 1) / 2) * slotWidth_;
    slotRoot->setLocalPosition(p);
  }
}

void ResourceBoardController::onReceiveResource(int32_t id) {
  for (ResourceBoardItemController* slot : resourceList) {
    // One call marks one slot, so a board that lists the same id twice needs that id received
    // twice before it is complete.
    if (slot->resourceId == id && !slot->currentResourceState) {
      slot->currentResourceState = true;
      return;
    }
  }
}

void ResourceBoardController::clearResourceState() {
  for (ResourceBoardItemController* slot : resourceList)
    slot->currentResourceState = false;
}

void ResourceBoardController::onUpdateResourceState() {
  for (ResourceBoardItemController* slot : resourceList)
    slot->UpdateResourceReceivedStatus();
}

bool ResourceBoardController::isAllResourcesReceived() const {
  return std::all_of(resourceList.begin(), resourceList.end(),
                     [](const ResourceBoardItemController* s) { return s->currentResourceState; });
}

void ResourceBoardController::ShowHint(const MapEntityResource& resource) {
  FindParts();
  // Stored before the animation starts, because OnAnimComplete reads it and treats an empty value
  // as a hidden hint.
  resourceInfo = resource;
  if (animShow) {
    animShow->playForward();
  } else {
    // Nothing to wait for: the line shows at once.
    OnAnimComplete();
  }
}

void ResourceBoardController::HideHint() {
  // Cleared before the animation runs backwards, so that a completion reported after this point
  // draws no line.
  resourceInfo.reset();
  lineRenderer.points.clear();
  if (animShow) animShow->playBackwards();
}

void ResourceBoardController::OnAnimComplete() {
  if (!resourceInfo) return;
  const int32_t id = resourceInfo->id;
  const engine::Color color = resourceInfo->resourceIndicator
                                  ? resourceInfo->resourceIndicator->color
                                  : engine::Color::white();
  lineRenderer.startColor = color;
  lineRenderer.endColor = color;
  // Emptied before the service is asked, so repeated calls do not pile up segments and a missing
  // service or play state leaves no old line behind.
  lineRenderer.points.clear();

  const auto* source = scene().service<ResourceBoardHintTargets>();
  const GameSharedData* shared = Shared();
  if (!source || !shared) return;
  std::vector<ResourceBoardHintTarget> targets = source->HintTargets(*shared);
  // Plants first, whatever their state, then the stars still to be had.
  std::stable_partition(targets.begin(), targets.end(),
                        [](const ResourceBoardHintTarget& t) { return !t.isStar; });
  const engine::Vec3 from = node()->position();
  for (const ResourceBoardHintTarget& target : targets) {
    if (!target.board || !target.requirementList) continue;
    if (target.isStar && target.isFinished) continue;
    // One match is enough, so a target that needs the resource twice still gets a single segment.
    const bool needs = std::any_of(target.requirementList->begin(), target.requirementList->end(),
                                   [id](const MapEntityResource& r) { return r.id == id; });
    if (!needs) continue;
    // Points go in pairs that each begin at this board: two matching targets give four points,
    // board to first and board to second.
    lineRenderer.points.push_back(from);
    lineRenderer.points.push_back(target.board->node()->position());
  }
}

GameSharedData* ResourceBoardController::Shared() const {
  return sharedLifetime_.expired() ? nullptr : sharedData;
}

void ResourceBoardController::FadeOut() {
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    canvasGroupAlpha = 0;
    return;
  }
  // Ends a fade already running on this value, so two tweens do not write it at once; the new one
  // starts from the present opacity.
  tweens->kill(&canvasGroupAlpha);
  tweens
      ->valueFrom(
          &canvasGroupAlpha, [this] { return canvasGroupAlpha; }, 0.0f, DURATION_FADE_OUT,
          [this](float a) { canvasGroupAlpha = a; })
      .linkTo(*node());
}

}  // namespace tarsel
