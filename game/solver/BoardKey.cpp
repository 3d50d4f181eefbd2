#include "game/solver/BoardKey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/FireController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/Entity/WoodController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/collectibles/BaseLiquidController.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/StarController.h"
#include "game/collectibles/WaterFallController.h"
#include "game/level/MapEntity.h"
#include "game/light/LightController.h"

namespace tarsel {
namespace {

class Writer {
 public:
  void put(int64_t v) {
    for (int i = 0; i < 8; ++i)
      out.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
  }
  // Hundredths of a unit.
  void length(float v) { put(std::llround(static_cast<double>(v) * 100.0)); }
  void point(engine::Vec3 p) {
    length(p.x);
    length(p.y);
    length(p.z);
  }
  // Whole degrees in [0, 360).
  void heading(const engine::Node& n) {
    int64_t d = std::llround(static_cast<double>(n.eulerAngles().y)) % 360;
    put(d < 0 ? d + 360 : d);
  }
  std::string out;
};

void writeGrower(Writer& w, const BasePlantController* grower) {
  w.put(grower ? grower->GetCurrentState() : -1);
}

void writeSlots(Writer& w, const EntityController& e) {
  const auto* board = e.node()->getComponentInChildren<ResourceBoardController>(true);
  if (!board) {
    w.put(-1);
    return;
  }
  w.put(static_cast<int64_t>(board->resourceList.size()));
  for (const ResourceBoardItemController* item : board->resourceList)
    w.put(item ? (item->resourceId * 2 + (item->currentResourceState ? 1 : 0)) : -1);
}

void writeEntity(Writer& w, const EntityController& e) {
  const engine::Node& n = *e.node();
  w.put(e.entityInfo ? static_cast<int64_t>(e.entityInfo->entityType) : -1);
  w.put(n.activeInHierarchy() ? 1 : 0);
  w.point(n.position());
  w.heading(n);
  // The turning part of a light source or mirror is its first child; prisms
  // and the rest may turn parts too, so every child's heading counts.
  w.put(static_cast<int64_t>(n.childCount()));
  for (size_t i = 0; i < n.childCount(); ++i) {
    const engine::Node* c = n.child(i);
    w.put(c->activeSelf() ? 1 : 0);
    w.heading(*c);
  }
  w.put(e.entityInfo ? (e.entityInfo->hasIceLayer ? 1 : 0) : -1);
  w.put(e.entityInfo ? e.entityInfo->fruitCount : -1);
  w.put(e.iceController ? e.iceController->currentState : -1);
  if (const WoodController* wood = e.woodController.get()) {
    w.put(wood->state);
    w.put(wood->fireController ? wood->fireController->currentState : -1);
  } else {
    w.put(-1);
    w.put(-1);
  }
  writeGrower(w, e.plantController.get());
  writeGrower(w, e.starController.get());
  w.put(e.IsSelectionAvailable() ? 1 : 0);
  writeSlots(w, e);
}

}  // namespace

std::string BoardKey::Of(const GameSharedData& shared) {
  Writer w;
  w.put(shared.currentState);
  w.put(shared.starsLeft);
  w.put(shared.fruitsLeft);
  w.put(static_cast<int64_t>(shared.fruitControllers.size()));
  w.put(shared.failedControlActive ? 1 : 0);
  const TutorialHelper* tutorial = shared.tutorialHelper;
  w.put(tutorial ? (tutorial->tutorialActive ? 1 : 0) + (tutorial->bypassTutorial ? 2 : 0) : -1);

  w.put(static_cast<int64_t>(shared.entityList.size()));
  for (const EntityController* e : shared.entityList) {
    if (e && e->node()) {
      writeEntity(w, *e);
    } else {
      w.put(-2);
    }
  }

  // Water: each piece is registered under two ids; one record per piece, in
  // an order that does not depend on which pooled object holds it.
  std::vector<std::array<int64_t, 8>> liquids;
  const BaseLiquidController* last = nullptr;
  for (const auto& [id, liquid] : shared.mapLiquidControllers) {
    if (!liquid || !liquid->node() || liquid == last) continue;
    last = liquid;
    const engine::Vec3 p = liquid->node()->position();
    liquids.push_back({liquid->resourceInfo.id, std::llround(p.x * 100.0f),
                       std::llround(p.y * 100.0f), std::llround(p.z * 100.0f), liquid->Power(),
                       liquid->currentState,
                       dynamic_cast<const WaterFallController*>(liquid) != nullptr ? 1 : 0,
                       liquid->isSource ? 1 : 0});
  }
  std::sort(liquids.begin(), liquids.end());
  liquids.erase(std::unique(liquids.begin(), liquids.end()), liquids.end());
  w.put(static_cast<int64_t>(liquids.size()));
  for (const auto& l : liquids)
    for (int64_t v : l)
      w.put(v);

  std::vector<std::array<int64_t, 7>> beams;
  for (const auto& [id, light] : shared.mapLightControllers) {
    if (!light || !light->node()) continue;
    const engine::Node& n = *light->node();
    const engine::Vec3 to =
        light->EndPoint().value_or(n.position() + n.forward() * (n.lossyScale().z * 0.5f));
    const engine::Vec3 from = light->startPosition;
    beams.push_back({light->resourceInfo.id, std::llround(from.x * 100.0f),
                     std::llround(from.y * 100.0f), std::llround(from.z * 100.0f),
                     std::llround(to.x * 100.0f), std::llround(to.y * 100.0f),
                     std::llround(to.z * 100.0f)});
  }
  std::sort(beams.begin(), beams.end());
  w.put(static_cast<int64_t>(beams.size()));
  for (const auto& b : beams)
    for (int64_t v : b)
      w.put(v);
  return w.out;
}

BoardKey::Hash BoardKey::HashOf(const std::string& key) {
  // Two 64-bit multiply-xor streams with different seeds and multipliers,
  // each finished with a full avalanche.
  auto mix = [](uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  };
  uint64_t a = 0x9e3779b97f4a7c15ULL ^ key.size(), b = 0x6a09e667f3bcc909ULL + key.size();
  size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(key[i + k])) << (8 * k);
    a = (a ^ mix(v)) * 0x100000001b3ULL + 0x2545f4914f6cdd1dULL;
    b = ((b + v) ^ (b >> 29)) * 0x94d049bb133111ebULL;
  }
  uint64_t tail = 0;
  for (int k = 0; i < key.size(); ++i, ++k)
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << (8 * k);
  a = mix(a ^ mix(tail + 1));
  b = mix(b ^ mix(tail ^ 0x5851f42d4c957f2dULL) ^ a);
  return {a, b};
}

}  // namespace tarsel
