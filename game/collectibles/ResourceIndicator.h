#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The icon of one resource kind for this level load. Its image's authored
// colour is the kind's colour everywhere: beams, water, glows, hint lines.
// It lives on the icon's own object, so it goes where the icon goes (a
// source's board takes the icon itself).
class ResourceIndicator : public engine::Component {
 public:
  // Wraps `goIndicator`: hides it, reads its image's colour and moves it
  // under `parent` (kept where it is when parent is null). nullptr when the
  // object has no image.
  static ResourceIndicator* Create(engine::Node& goIndicator, engine::Node* parent);

  // `numberOfIndicators` icons from the templates directly in the folder
  // `indicatorPath`, each template at most once, in random order, wrapped
  // under `parent` in the order made. Empty (after a kit error) when the
  // folder has too few templates or `parent` is null.
  static std::vector<ResourceIndicator*> GetRandomIndicators(std::string_view indicatorPath,
                                                             int numberOfIndicators,
                                                             engine::Node* parent);

  // This level load's indicators: 5 light icons under ids 0-4 and 10 water
  // icons under ids 10-19, in pick order, entered in the play state's
  // mapResourceInfos. Returns the icon objects by id.
  static std::map<int, engine::Node*> CreateIndicators(GameSharedData& sharedData,
                                                       engine::Node* parent);

  // A copy of the icon object (name, placement, layer, tag, image, meshes
  // and children) under `parent`, for a requirement slot. The copy carries
  // no indicator of its own.
  engine::Node* CopyObject(engine::Node* parent) const;

  // Fields, in the order the rest of the game knows them.
  engine::Color color = engine::Color::white();
  engine::Image* indicatorImage = nullptr;
  engine::Node* goIndicator = nullptr;
};

}  // namespace tarsel
