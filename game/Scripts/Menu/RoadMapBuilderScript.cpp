#include "game/Scripts/Menu/RoadMapBuilderScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/kit/XConst.h"

namespace tarsel {
namespace {

using Json = nlohmann::ordered_json;

constexpr int LEVELS_PER_REGION = 20;
// Half the width of the ground, units; the camera sees about ±6 of it.
constexpr float GROUND_HALF_WIDTH = 11;
// Points of the road per marker gap.
constexpr int ROAD_STEPS = 6;

struct Region {
  const char* name;
  const char* ground;
  const char* groundEdge;
  const char* foliage;
  const char* foliageDark;
  const char* trunk;
  const char* rock;
  const char* road;
};

// Meadow, autumn wood, desert, snowfield and the volcanic top of the map.
constexpr std::array<Region, 5> REGIONS{{
    {"Meadow", "#78B856", "#5E9A45", "#3F8F3A", "#2E6B2C", "#7A5232", "#9A9C98", "#E8D7A6"},
    {"Autumn", "#A7B85A", "#8A9A45", "#E08A2E", "#B8521E", "#6B4328", "#8E8A84", "#EED9A8"},
    {"Desert", "#E5C07B", "#CFA35E", "#6FA04B", "#4F7F38", "#8C6A3F", "#C08A5A", "#F6E7C2"},
    {"Snow", "#EEF4F8", "#C9D8E4", "#2F6B57", "#1F4B3E", "#5A4030", "#9AA4AE", "#BFD3E2"},
    {"Ember", "#5A4A48", "#3F3433", "#8A5A3A", "#5C3A28", "#3A2A22", "#2E2A2A", "#C9A27A"},
}};

// A small deterministic hash in [0, 1) so the landscape is the same on
// every run of the tool.
float noise(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Three decimals, kept as a double so the file shows them as written.
double round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

Json vec(float a, float b, float c) {
  return Json::array({round3(a), round3(b), round3(c)});
}

// The road's bend at height y: two waves, so it never repeats a shape for long.
float pathX(float y) {
  return 1.7f * std::sin(y * 0.16f) + 0.5f * std::sin(y * 0.053f + 1.3f);
}

Json mesh(const std::string& name, const char* meshName, Json position, Json scale,
          const char* color, Json rotation = nullptr) {
  Json node;
  node["name"] = name;
  node["position"] = std::move(position);
  if (!rotation.is_null()) node["rotation"] = std::move(rotation);
  node["scale"] = std::move(scale);
  node["components"] =
      Json::array({Json{{"type", "MeshRenderer"}, {"mesh", meshName}, {"color", color}}});
  return node;
}

const Region& regionOf(float y) {
  const int level = static_cast<int>((y - RoadMapBuilderScript::INITIAL_Y_POS) /
                                     RoadMapBuilderScript::LEVEL_HEIGHT);
  const int r = std::clamp(level / LEVELS_PER_REGION, 0, static_cast<int>(REGIONS.size()) - 1);
  return REGIONS[static_cast<size_t>(r)];
}

// One tree, bush, rock or pond beside the road, in the landscape's frame
// (x across, y up from the ground, z along the map).
Json scenery(int index, float along, float across, const Region& region) {
  const float pick = noise(index, 7);
  const float size = 0.75f + 0.6f * noise(index, 11);
  const std::string name = "Decor" + std::to_string(index);
  const bool snowy = std::string(region.name) == "Snow";
  const bool desert = std::string(region.name) == "Desert";
  const bool ember = std::string(region.name) == "Ember";
  Json node;
  node["name"] = name;
  node["position"] = vec(across, 0, along);
  node["rotation"] = vec(0, 360.0f * noise(index, 3), 0);
  Json children = Json::array();
  if (pick < 0.55f) {
    if (desert) {
      // A cactus with one arm.
      children.push_back(mesh("Stem", "capsule", vec(0, 0.7f * size, 0),
                              vec(0.9f * size, 1.6f * size, 0.9f * size), region.foliage));
      children.push_back(mesh("Arm", "capsule", vec(0.35f * size, 0.9f * size, 0),
                              vec(0.5f * size, 0.7f * size, 0.5f * size), region.foliageDark));
    } else {
      children.push_back(mesh("Trunk", "cylinder", vec(0, 0.3f * size, 0),
                              vec(0.22f * size, 0.6f * size, 0.22f * size), region.trunk));
      children.push_back(mesh("Crown", "cone", vec(0, 1.05f * size, 0),
                              vec(1.1f * size, 1.3f * size, 1.1f * size), region.foliage));
      children.push_back(mesh("Top", "cone", vec(0, 1.6f * size, 0),
                              vec(0.75f * size, 0.9f * size, 0.75f * size),
                              snowy ? "#F4FAFF" : region.foliageDark));
    }
  } else if (pick < 0.75f) {
    children.push_back(mesh("Bush", "sphere", vec(0, 0.3f * size, 0),
                            vec(0.9f * size, 0.6f * size, 0.8f * size),
                            ember ? "#D2552A" : region.foliageDark));
    children.push_back(mesh("Bud", "sphere", vec(0.35f * size, 0.25f * size, 0.2f),
                            vec(0.5f * size, 0.4f * size, 0.5f * size), region.foliage));
  } else if (pick < 0.92f) {
    children.push_back(mesh("Rock", "models/rock", vec(0, 0.2f * size, 0),
                            vec(0.9f * size, 0.6f * size, 0.8f * size), region.rock));
  } else {
    // A pond (snow: ice; the volcanic top: glowing lava).
    Json pond = mesh("Pond", "hexagon", vec(0, 0.03f, 0), vec(2.0f * size, 0.06f, 1.5f * size),
                     ember ? "#FF7A2A" : (snowy ? "#CFE8F5" : "#4FA6D8"));
    if (ember) pond["components"][0]["emission"] = 0.8;
    children.push_back(std::move(pond));
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace

engine::Vec3 RoadMapBuilderScript::MarkerPosition(int n) {
  const float y = INITIAL_Y_POS + LEVEL_HEIGHT * static_cast<float>(n);
  return {static_cast<float>(round3(pathX(y))), static_cast<float>(round3(y)), 0};
}

nlohmann::ordered_json RoadMapBuilderScript::Layout(int levels) {
  Json entities = Json::array();
  // The newest marker first, as CreateLevelItem leaves them.
  for (int n = levels; n >= 1; --n) {
    const engine::Vec3 p = MarkerPosition(n);
    entities.push_back(Json{{"extends", std::string(XConst::PREFAB_LEVEL_ITEM)},
                            {"name", std::string(levelPrefix) + std::to_string(n)},
                            {"position", vec(p.x, p.y, p.z)}});
  }
  const float top = INITIAL_Y_POS + LEVEL_HEIGHT * static_cast<float>(levels + 4);
  const int tiles = static_cast<int>(std::ceil((top + 10.0f) / GROUND_HEIGHT)) + 1;
  Json grounds = Json::array();
  for (int n = tiles; n >= 1; --n) {
    const float y = -10.0f + GROUND_HEIGHT * static_cast<float>(n);
    const Region& region = regionOf(y);
    // Tiles lie on the map's plane; their thickness goes down, away from the camera.
    Json tile{{"extends", std::string(XConst::PREFAB_LEVEL_GROUND)},
              {"name", std::string(groundPrefix) + std::to_string(n)},
              {"position", vec(0, y, 0)}};
    tile["children"] = Json::array(
        {Json{{"name", "Surface"},
              {"components",
               Json::array({Json{{"type", "MeshRenderer"}, {"color", region.ground}}})}},
         Json{{"name", "Edge"},
              {"components",
               Json::array({Json{{"type", "MeshRenderer"}, {"color", region.groundEdge}}})}}});
    grounds.push_back(std::move(tile));
  }
  // The road: a ribbon through every marker, lying on the ground.
  Json points = Json::array();
  for (int n = 0; n <= levels + 1; ++n) {
    for (int s = 0; s < ROAD_STEPS; ++s) {
      const float y = INITIAL_Y_POS +
                      LEVEL_HEIGHT * (static_cast<float>(n) + static_cast<float>(s) / ROAD_STEPS);
      points.push_back(vec(pathX(y), y, -0.04f));
    }
  }
  Json road{{"name", "Path"},
            {"components", Json::array({Json{{"type", "LineRenderer"},
                                             {"points", std::move(points)},
                                             {"width", 0.95},
                                             {"color", REGIONS[0].road},
                                             {"endColor", REGIONS[4].road}}})}};
  // Scenery on both sides, never on the road: one or two pieces a unit of
  // height, further out the higher the noise.
  Json decor = Json::array();
  int index = 0;
  for (float y = INITIAL_Y_POS - 4; y < top; y += 1.1f) {
    for (int side = -1; side <= 1; side += 2) {
      const float r = noise(index, 5);
      if (r < 0.35f) {
        ++index;
        continue;
      }
      const float across = pathX(y) + static_cast<float>(side) * (2.2f + 6.5f * noise(index, 9));
      if (std::fabs(across) < GROUND_HALF_WIDTH - 1)
        decor.push_back(scenery(index, y + 0.8f * noise(index, 13), across, regionOf(y)));
      ++index;
    }
  }
  // The landscape stands up from the map's plane: its frame turns y (up)
  // out of the plane towards the camera and z along the map.
  Json landscape{
      {"name", "Landscape"}, {"rotation", vec(-90, 0, 0)}, {"children", std::move(decor)}};
  // Under the tiles, wider and longer than the map: no edge of the world
  // shows at the sides or below the first level.
  Json underlay = mesh("Underlay", "cube", vec(0, top * 0.5f - 20.0f, 1.2f),
                       vec(60, top + 60.0f, 0.2f), REGIONS[0].groundEdge);
  Json root;
  root["name"] = "RoadMap";
  root["_note"] = "Written by tools/tarsel-roadmap; change the builder and run it again.";
  root["children"] = Json::array({Json{{"name", "Entities"}, {"children", std::move(entities)}},
                                  Json{{"name", "Grounds"}, {"children", std::move(grounds)}},
                                  std::move(underlay), std::move(road), std::move(landscape)});
  return root;
}

void RoadMapBuilderScript::Init() {
  engine::Log::info("Init called");
  if (LevelItemHolder && LevelItemHolder->childCount() > 0) {
    const engine::Vec3 p = LevelItemHolder->child(0)->localPosition();
    x = p.x;
    y = p.y;
  } else {
    x = 0;
    y = INITIAL_Y_POS;
  }
  groundY = GroundHolder && GroundHolder->childCount() > 0
                ? GroundHolder->child(0)->localPosition().y
                : -10.0f;
}

void RoadMapBuilderScript::CreateLevelItem() {
  Init();
  if (!LevelItemHolder) return;
  auto* resources = LevelItemHolder->scene().service<engine::Resources>();
  if (!resources) return;
  y += LEVEL_HEIGHT;
  engine::Node* item = resources->instantiate(XConst::PREFAB_LEVEL_ITEM, *LevelItemHolder);
  if (!item) return;
  item->setLocalPosition({x, y, 0});
  item->setSiblingIndex(0);
  const std::string count = std::to_string(LevelItemHolder->childCount());
  item->setName(std::string(levelPrefix) + count);
  if (engine::Node* label = item->findDescendant(GO_LEVEL_ITEM_LEVEL_NAME))
    if (auto* text = label->getComponent<engine::Text>()) text->text = count;
}

void RoadMapBuilderScript::RemoveLevelItem() {
  Init();
  const size_t count = LevelItemHolder ? LevelItemHolder->childCount() : 0;
  engine::Node* item =
      count ? LevelItemHolder->findChild(std::string(levelPrefix) + std::to_string(count))
            : nullptr;
  if (!item) {
    engine::Log::info("Entity list empty. There is nothing to delete");
    return;
  }
  y -= LEVEL_HEIGHT;
  LevelItemHolder->scene().destroyImmediate(item);
}

void RoadMapBuilderScript::CreateGround() {
  Init();
  if (!GroundHolder) return;
  auto* resources = GroundHolder->scene().service<engine::Resources>();
  if (!resources) return;
  groundY += GROUND_HEIGHT;
  engine::Node* tile = resources->instantiate(XConst::PREFAB_LEVEL_GROUND, *GroundHolder);
  if (!tile) return;
  tile->setLocalPosition({x, groundY, 0});
  tile->setSiblingIndex(0);
  tile->setName(std::string(groundPrefix) + std::to_string(GroundHolder->childCount()));
}

void RoadMapBuilderScript::RemoveGround() {
  Init();
  const size_t count = GroundHolder ? GroundHolder->childCount() : 0;
  if (count == 0) return;
  if (engine::Node* tile =
          GroundHolder->findChild(std::string(groundPrefix) + std::to_string(count)))
    GroundHolder->scene().destroyImmediate(tile);
  groundY -= GROUND_HEIGHT;
}

}  // namespace tarsel
