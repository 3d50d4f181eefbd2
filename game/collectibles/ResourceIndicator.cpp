/*
 * Makes the icon objects that stand for the resource kinds and registers them by id.
 * CreateIndicators goes through the light and water folders, GetRandomIndicators loads the objects
 * of one folder, and Create turns each into a hidden indicator that carries its image's colour.
 * The entries in mapResourceInfos are what board slots look up later, so they must exist before
 * any slot is filled. CopyObject serves slots that need an icon of their own while the original
 * stays where it is.
 */
#include "game/collectibles/ResourceIndicator.h"

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/XConst.h"
#include "game/level/PrefabHelper.h"

namespace tarsel {
namespace {

// Copies what an icon is made of: the image the game reads its colour from
// and the meshes that draw it on the board. Other components are not copied.
engine::Node* copyTree(const engine::Node& source, engine::Node* parent, engine::Scene& scene) {
  // Without a parent the copy is created directly in the scene; the recursive calls below always
  // pass one.
  engine::Node* copy =
      parent ? parent->createChild(source.name()) : scene.createNode(source.name());
  copy->setLayer(source.layer());
  copy->setTag(source.tag());
  copy->setLocalPosition(source.localPosition());
  copy->setLocalRotation(source.localRotation());
  copy->setLocalScale(source.localScale());
  if (const auto* image = source.getComponent<engine::Image>()) {
    auto* copied = copy->addComponent<engine::Image>();
    copied->color = image->color;
    copied->sprite = image->sprite;
    copied->raycastTarget = image->raycastTarget;
  }
  if (const auto* mesh = source.getComponent<engine::MeshRenderer>()) {
    auto* copied = copy->addComponent<engine::MeshRenderer>();
    copied->mesh = mesh->mesh;
    copied->color = mesh->color;
    copied->shader = mesh->shader;
    copied->emission = mesh->emission;
    copied->floatParams = mesh->floatParams;
    copied->colorParams = mesh->colorParams;
    copied->castShadows = mesh->castShadows;
    copied->receiveShadows = mesh->receiveShadows;
    copied->visible = mesh->visible;
    copied->setEnabled(mesh->enabled());
  }
  for (size_t i = 0; i < source.childCount(); ++i)
    copyTree(*source.child(i), copy, scene);
  // Takes the node's own flag, not whether its parents are active, so a copy of a hidden indicator
  // is hidden too while its children keep their own settings.
  copy->setActive(source.activeSelf());
  return copy;
}

}  // namespace

ResourceIndicator* ResourceIndicator::Create(engine::Node& goIndicator, engine::Node* parent) {
  auto* image = goIndicator.getComponent<engine::Image>();
  // The image is the only source of the kind's colour. This check comes before any change, so a
  // refused object is returned to the caller as it was.
  if (!image) {
    VantorUtils::LogError("ResourceIndicator: \"" + goIndicator.name() +
                          "\" has no Image, so its kind has no colour");
    return nullptr;
  }
  goIndicator.setActive(false);
  auto* indicator = goIndicator.addComponent<ResourceIndicator>();
  indicator->indicatorImage = image;
  // The colour is read once; changing the image afterwards does not change the indicator's colour,
  // which hint lines use.
  indicator->color = image->color;
  indicator->goIndicator = &goIndicator;
  if (parent) goIndicator.setParent(parent, false);
  return indicator;
}

std::vector<ResourceIndicator*> ResourceIndicator::GetRandomIndicators(
    std::string_view indicatorPath, int numberOfIndicators, engine::Node* parent) {
  std::vector<ResourceIndicator*> indicators;
  // The parent is required because its scene is where the objects are made.
  if (!parent) {
    VantorUtils::LogError("ResourceIndicator: no parent for the indicators of \"" +
                          std::string(indicatorPath) + "\"");
    return indicators;
  }
  const auto made = PrefabHelper::generatePrefabInPath(parent->scene(), indicatorPath,
                                                       numberOfIndicators, true, true);
  if (!made) return indicators;
  for (engine::Node* node : *made) {
    if (ResourceIndicator* indicator = Create(*node, parent)) {
      indicators.push_back(indicator);
    } else {
      // Create left this object without an indicator or the new parent, so it is removed here
      // rather than left in the scene.
      parent->scene().destroyImmediate(node);
    }
  }
  return indicators;
}

std::map<int, engine::Node*> ResourceIndicator::CreateIndicators(GameSharedData& sharedData,
                                                                 engine::Node* parent) {
  struct Kinds {
    std::string_view folder;
    int count;
    int firstId;
  };
  // Light ids count up from 0 and water ids from 10, so more than ten lights would run into the
  // water ids and be overwritten.
  const Kinds kinds[] = {
      {XConst::PREFAB_RESOURCE_INDICATOR_LIGHT, XConst::LIGHT_INDICATOR_COUNT, 0},
      {XConst::PREFAB_RESOURCE_INDICATOR_WATER, XConst::WATER_INDICATOR_COUNT, 10},
  };
  std::map<int, engine::Node*> nodes;
  for (const Kinds& kind : kinds) {
    int id = kind.firstId;
    // Ids go only to indicators that were made, without gaps: if the second of three water objects
    // has no image, the other two get 10 and 11.
    for (ResourceIndicator* indicator : GetRandomIndicators(kind.folder, kind.count, parent)) {
      // Assignment replaces an entry that already has this id, so a second call on the same play
      // state points the ids at the new indicators.
      sharedData.mapResourceInfos[id] = indicator;
      nodes[id] = indicator->goIndicator;
      ++id;
    }
  }
  return nodes;
}

engine::Node* ResourceIndicator::CopyObject(engine::Node* parent) const {
  // The copy carries no ResourceIndicator component, so it is only a picture of the kind and has
  // no entry in the map.
  return goIndicator ? copyTree(*goIndicator, parent, goIndicator->scene()) : nullptr;
}

}  // namespace tarsel
