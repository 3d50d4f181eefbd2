/*
 * Builds the environment helper for a biome path with no prefabs and checks that it leaves the
 * camera without children and logs no prefab error.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/GameEnvironmentHelper.h"
#include "game/Scripts/GameController/GameSharedData.h"

namespace tarsel {
namespace {

TEST(GameEnvironmentHelperTest, ABiomeWithoutSurroundingsLeavesTheCameraBare) {
  engine::HeadlessHost host(engine::Runtime::Options{TARSEL_RESOURCE_DIR});
  auto shared = GameSharedData::GetMapBuilderSharedData();
  shared->mainCamera = host.scene().createNode("MainCamera");
  shared->currentBiomePath = "_TarselContent/XPrefabs/InGame/biomes/nowhere/";
  // Capturing starts before the helper is built, so messages from its constructor count too.
  engine::LogCapture log;
  GameEnvironmentHelper environment(shared.get());
  EXPECT_EQ(environment.Environment(), nullptr);
  EXPECT_EQ(environment.GodRay(), nullptr);
  EXPECT_EQ(shared->mainCamera->childCount(), 0u);
  // With no ray node present, both calls must simply do nothing.
  environment.ShowGodRay();
  environment.HideGodRay();
  EXPECT_FALSE(log.contains("Invalid Prefab Path")) << "a missing biome is not an error";
}

}  // namespace
}  // namespace tarsel
