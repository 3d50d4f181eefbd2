// The map editor shows where each light source it places would send its
// light: a preview path from the source, ended on what stops the light.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/HeadlessHost.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"
#include "game/GameComponents.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/level/LevelUtils.h"
#include "game/light/LightReflector.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

// A folder of this run's own: test programs of other runs may share /tmp.
inline std::filesystem::path OwnTempDir(const std::string& stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / stem;
  return pattern;
}

TEST(EditorPathPreviewTest, PlacedSourceShowsItsPathEndingOnThePlantInItsKindsColour) {
  engine::HeadlessHost host(engine::Runtime::Options{TARSEL_RESOURCE_DIR});
  const auto dir = OwnTempDir("tarsel-editor-preview");
  PlayerController::ResetForDataDirectory(dir.string());
  registerGameComponents(host.runtime().resources().components());
  auto previous =
      LevelUtils::SetTextProvider(LevelUtils::FromResources(host.runtime().resources()));
  MapBuilderScript* editor = MapBuilderScript::Install(*host.scene().createNode("_DevGameScene"));
  editor->SetActive(true);
  editor->mapSize = 5;
  editor->InitializeArrays(true);
  editor->GenerateMap(5);
  editor->x = 1;
  editor->z = 0;
  editor->entityType = EntityTypeEnum::LENS;
  editor->id = 2;
  editor->BuildObject();
  editor->z = 3;
  editor->entityType = EntityTypeEnum::PLANT;
  editor->plantResourceIds = {2};
  editor->BuildObject();

  engine::Node* lens = editor->gameObjects[1][0];
  ASSERT_NE(lens, nullptr);
  auto* reflector = lens->getComponentInChildren<LightReflector>(true);
  ASSERT_NE(reflector, nullptr) << "the source carries a preview";
  engine::Node* plant = editor->gameObjects[1][3];
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(plant->getComponentInChildren<LightReflector>(true), nullptr);

  host.advanceSeconds(3);
  const auto& line = reflector->LinePoints();
  ASSERT_GE(line.size(), 2u);
  EXPECT_NE(reflector->blockedIndex, -1) << "the plant stops it";
  // From the source's cell towards +z, ending before the plant's cell centre.
  const engine::Vec3 start = reflector->node()->position();
  const engine::Vec3 end = line.back();
  EXPECT_NEAR(end.x, start.x, 1e-3f);
  EXPECT_GT(end.z, plant->position().z - 1.0f);
  EXPECT_LT(end.z, plant->position().z);
  auto* drawn = reflector->node()->getComponent<engine::LineRenderer>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->points(), line);
  ASSERT_GT(editor->lightResourceIndicators.size(), 2u);
  const engine::Color kind = editor->lightResourceIndicators[2]->color;
  EXPECT_EQ((engine::Color{drawn->color.r, drawn->color.g, drawn->color.b, kind.a}), kind);

  host.scene().clear();
  LevelUtils::SetTextProvider(std::move(previous));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarsel
