/*
 * Fills one slot of a board and keeps its frame in step with the received mark. SetResourceInfo
 * finds the slot's parts and puts the icon in place; afterwards the board sets
 * currentResourceState, and UpdateResourceReceivedStatus turns a change of it into an animation or
 * a direct switch. Opacity changes go through ShowFrame, which keeps the image and the mesh alike.
 */
#include "game/collectibles/ResourceBoardItemController.h"

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/light/MaterialParameters.h"

namespace tarsel {

ResourceBoardItemController* ResourceBoardItemController::Find(engine::Node& slotCopy) {
  if (auto* own = slotCopy.getComponentInChildren<ResourceBoardItemController>(true)) return own;
  return slotCopy.addComponent<ResourceBoardItemController>();
}

void ResourceBoardItemController::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  engine::Node& n = *node();
  if (!tIconHolder && n.childCount() > 0) tIconHolder = n.child(0);
  // The first child holds the icon and the second is the frame; a slot without a second child has
  // no frame to fade.
  if (n.childCount() < 2) return;
  engine::Node& frame = *n.child(1);
  if (!resourceColorBorder) resourceColorBorder = frame.getComponent<engine::Image>();
  if (const auto* mesh = frame.getComponentInChildren<engine::MeshRenderer>(true)) {
    frameMesh_ = mesh->node();
    frameColor_ = mesh->color;
  }
  // The image's opacity wins over the mesh's: with an image at 0.3 and a mesh at 1, a missing
  // frame is drawn at 0.3.
  missingAlpha_ = resourceColorBorder ? resourceColorBorder->color.a : frameColor_.a;
  if (!animBorderColor) animBorderColor = frame.getComponent<engine::TweenAnimation>();
  // A fade on the frame runs through its opacity, image and mesh alike.
  if (animBorderColor && animBorderColor->def().type == engine::TweenAnimationType::Fade) {
    fadeBound_ = true;
    animBorderColor->bindValue([this] { return frameAlpha_; }, [this](float a) { ShowFrame(a); });
  }
  ShowFrame(missingAlpha_);
}

void ResourceBoardItemController::ShowFrame(float alpha) {
  frameAlpha_ = alpha;
  if (resourceColorBorder) resourceColorBorder->color.a = alpha;
  if (frameMesh_) {
    // Starts from the authored colour each time, so only the opacity ever differs from it.
    engine::Color c = frameColor_;
    c.a = alpha;
    MaterialParameters::Of(*frameMesh_)->SetColor(SHADER_FRAME_COLOR, c);
  }
}

void ResourceBoardItemController::SetResourceInfo(GameSharedData* sharedData, int32_t id,
                                                  bool isResource) {
  resourceId = id;
  FindParts();
  if (node()->childCount() > 1) node()->child(1)->setActive(!isResource);

  ResourceIndicator* indicator = nullptr;
  if (sharedData) {
    const auto it = sharedData->mapResourceInfos.find(id);
    if (it != sharedData->mapResourceInfos.end()) indicator = it->second;
  }
  // The id is already stored, so a slot without an indicator shows no icon but can still be marked
  // as received.
  if (!indicator || !indicator->goIndicator) {
    VantorUtils::LogError("ResourceBoardItemController: no indicator for resource id " +
                          std::to_string(id) + "; light kinds are 0-4 and water kinds 10-19");
    return;
  }
  engine::Node* holder = tIconHolder ? tIconHolder : node();
  // A source shows the kind's own icon; the board made last for a kind takes it.
  icon_ = isResource ? indicator->goIndicator : indicator->CopyObject(holder);
  // Indicator objects are hidden when they are made and a copy takes over that state, so the icon
  // has to be switched on here.
  icon_->setActive(true);
  icon_->setParent(holder, false);
  icon_->setLocalScale(engine::Vec3::one());
  icon_->setLocalPosition(engine::Vec3::zero());
}

void ResourceBoardItemController::UpdateResourceReceivedStatus() {
  // Both flags start false, so a slot that is missing from the start plays nothing until its
  // resource first arrives.
  if (currentResourceState == previousPreviousState) return;
  previousPreviousState = currentResourceState;
  if (animBorderColor) {
    if (currentResourceState) {
      animBorderColor->playForward();
    } else {
      animBorderColor->playBackwards();
    }
  }
  // A bound fade writes the opacity itself through ShowFrame; setting it here as well would jump
  // to the end value.
  if (!fadeBound_) ShowFrame(currentResourceState ? FRAME_ALPHA_RECEIVED : missingAlpha_);
}

}  // namespace tarsel
