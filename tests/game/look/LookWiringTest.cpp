// What the renderer is handed for the shipped templates once game code has
// run: requirement slots draw the icon and a frame that lights up when the
// kind arrives, boards turn their icons' front to the camera, and the lamp,
// the beam's haze and the water carry their kind's colour. The game scene
// is heard from its camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Camera.h"
#include "game/GameComponents.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/WaterSourceController.h"
#include "game/light/LightController.h"
#include "tests/game/water/WaterFixture.h"

namespace tarsel {
namespace {

using engine::Color;
using engine::Vec3;

// Checks here read the instances the render queue would hand over, not the fields of components,
// so a colour that is set but never reaches drawing makes a test fail. The camera is published in
// shared before a test creates its boards, which have to turn towards it.
class LookWiringTest : public testing_water::WaterFixture {
 protected:
  LookWiringTest() {
    camera = scene().createNode("MainCamera");
    camera->addComponent<engine::Camera>();
    camera->setPositionAndRotation({2, 7, -5}, engine::Quat::euler(45, 0, 0));
    shared->mainCamera = camera;
    lights = scene().createNode("lights");
  }

  // The copy of the mesh on `node` the renderer would draw this frame, or
  // nullptr when it draws none.
  const engine::InstanceData* Drawn(const engine::Node& node) {
    // The queue is rebuilt on each call and the result points into its batches, so do not keep a
    // returned pointer across another call.
    queue.build(scene(), camera->getComponent<engine::Camera>(), meshes);
    const engine::Mat4& model = node.localToWorld();
    for (const engine::MeshBatch& batch : queue.batches()) {
      for (const engine::InstanceData& inst : batch.instances) {
        bool same = true;
        // Instances are matched to the node by world matrix, all 16 elements within 1e-5. If two
        // meshes share a matrix, the first one found is returned.
        for (int i = 0; i < 16 && same; ++i)
          same = std::fabs(inst.model[i] - model.data()[i]) < 1e-5f;
        if (same) return &inst;
      }
    }
    return nullptr;
  }
  // Gives nullptr when the search finds no mesh renderer.
  static engine::Node* MeshUnder(engine::Node& node) {
    auto* mesh = node.getComponentInChildren<engine::MeshRenderer>(true);
    return mesh ? mesh->node() : nullptr;
  }
  // ASSERT_NE needs a void function and returns from this helper alone: a part that is not drawn
  // is reported, and the caller's loop goes on to the next one.
  static void ExpectColor(const engine::InstanceData* inst, Color expected,
                          const std::string& what) {
    ASSERT_NE(inst, nullptr) << what << " is not drawn";
    const Color got{inst->color[0], inst->color[1], inst->color[2], inst->color[3]};
    EXPECT_NEAR(got.r, expected.r, 1e-3f) << what;
    EXPECT_NEAR(got.g, expected.g, 1e-3f) << what;
    EXPECT_NEAR(got.b, expected.b, 1e-3f) << what;
    EXPECT_NEAR(got.a, expected.a, 1e-3f) << what;
  }
  // Expected colours are read from the level's resource table, so the tests follow a change in
  // that data.
  Color KindColor(int id) { return shared->mapResourceInfos.at(id)->color; }

  // Sets a lens of the given kind on the grid: the record describes it, the prefab supplies the
  // node, and the generator joins the two, with lights passed for its beam.
  EntityController& Lens(int x, int z, int kind) {
    auto record = MapEntity::CreateInstance(EntityTypeEnum::LENS);
    record->x = x;
    record->z = z;
    record->resource = MapEntityResource::CreateInstance(kind);
    engine::Node* node = host.runtime().resources().instantiate(
        "_TarselContent/XPrefabs/InGame/base/entityLens", *blocks);
    EXPECT_NE(node, nullptr);
    EntityController* c = EntityGenerator::GenerateEntity(
        *shared, *record, *node, {static_cast<float>(x), 0, static_cast<float>(z)}, lights);
    // The generator was given a reference to the record, so the fixture keeps it. Moving the smart
    // pointer leaves the record itself at the same address.
    records.push_back(std::move(record));
    return *c;
  }

  engine::Node* camera = nullptr;
  engine::Node* lights = nullptr;
  engine::RenderQueue queue;
  engine::MeshLibrary meshes;
};

TEST_F(LookWiringTest, RequirementSlotsDrawTheirIconAndAFrameThatLightsUpWhenTheKindArrives) {
  engine::Node* owner = blocks->createChild("plant");
  owner->setPosition({2, 1.5f, 1});
  ResourceBoardController* board = ResourceBoardController::Create(owner);
  ASSERT_NE(board, nullptr);
  const std::vector<int> ids = {2, 13};
  // The board learns how many slots to expect before the resources are added one by one.
  board->Initialize(shared.get(), static_cast<int>(ids.size()));
  for (int id : ids)
    board->AddResource(MapEntityResource::CreateInstance(id, shared->mapResourceInfos[id]), false);
  ASSERT_EQ(board->resourceList.size(), ids.size());

  for (const ResourceBoardItemController* slot : board->resourceList) {
    ASSERT_NE(slot->Icon(), nullptr);
    engine::Node* shape = MeshUnder(*slot->Icon());
    ASSERT_NE(shape, nullptr) << "the copied icon keeps its shape";
    ASSERT_NE(Drawn(*shape), nullptr) << "icon of kind " << slot->resourceId;
    const Color kind = KindColor(slot->resourceId);
    EXPECT_NEAR(Drawn(*shape)->color[0], kind.r, 1e-3f);
    EXPECT_NEAR(Drawn(*shape)->color[1], kind.g, 1e-3f);
    EXPECT_NEAR(Drawn(*shape)->color[2], kind.b, 1e-3f);
  }

  ResourceBoardItemController& slot = *board->resourceList[0];
  // The frame hangs under child 1 of a slot; the other slots below are read by the same index.
  engine::Node* frame = MeshUnder(*slot.node()->child(1));
  ASSERT_NE(frame, nullptr) << "the frame is drawn by a mesh";
  // An undrawn frame yields -1, which no real alpha matches, so the checks below fail instead of
  // dereferencing nullptr.
  auto frameAlpha = [&] {
    const engine::InstanceData* inst = Drawn(*frame);
    return inst ? inst->color[3] : -1.0f;
  };
  // The faint alpha is measured, not written out, and then serves as the expected value whenever
  // the kind is absent.
  const float missing = frameAlpha();
  EXPECT_GT(missing, 0.0f) << "a missing kind still shows its frame";
  EXPECT_LT(missing, 0.5f) << "faintly";

  struct Step {
    bool reached;
    double seconds;
    float alpha;
  };
  // The steps build on each other: the frame lights up, stays lit when the kind arrives again,
  // fades back when it does not, and lights up once more. Each step gets 0.3 s to finish its
  // change.
  const Step steps[] = {
      {true, 0.3, 1.0f}, {true, 0.3, 1.0f}, {false, 0.3, missing}, {true, 0.3, 1.0f}};
  for (const Step& step : steps) {
    // The order matters: forget the last round's arrivals, report the new ones, then let the board
    // apply the outcome to its frames. The third step relies on the clear, since nothing else here
    // takes an arrival back.
    board->clearResourceState();
    if (step.reached) board->onReceiveResource(slot.resourceId);
    board->onUpdateResourceState();
    Run(step.seconds);
    EXPECT_NEAR(frameAlpha(), step.alpha, 1e-3f) << (step.reached ? "received" : "missing");
    // The alpha the slot reports must agree with the one that is drawn.
    EXPECT_NEAR(slot.FrameAlpha(), step.alpha, 1e-3f);
  }
  EXPECT_NEAR(Drawn(*MeshUnder(*board->resourceList[1]->node()->child(1)))->color[3], missing,
              1e-3f)
      << "the other slot's kind never arrived";

  // A source's own slot shows its icon without a frame.
  ResourceBoardController* source = ResourceBoardController::Create(blocks->createChild("src"));
  source->Initialize(shared.get(), 1);
  // The final argument is true here and was false for the requirement slots, which do show a
  // frame.
  ResourceBoardItemController* own =
      source->AddResource(MapEntityResource::CreateInstance(3, shared->mapResourceInfos[3]), true);
  ASSERT_NE(own, nullptr);
  // The frame's mesh still exists and can be found; it is just not among the drawn instances.
  EXPECT_EQ(Drawn(*MeshUnder(*own->node()->child(1))), nullptr);
  EXPECT_NE(Drawn(*MeshUnder(*own->Icon())), nullptr);
}

TEST_F(LookWiringTest, WaterSourceBoardTurnsItsIconsFrontToTheCameraAndItsWaterTakesTheTint) {
  Board(4, 3);
  // Source hands back a general entity. Casting its address gives nullptr for a wrong type, which
  // the next line catches, whereas casting the reference would throw.
  auto* source = dynamic_cast<WaterSourceController*>(&Source(1, 1, 14));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->transformBoard, nullptr);
  // The two eyes lie in different directions from the board, so one that turned once and then
  // stayed put would fail the second round.
  for (const Vec3 eye : {Vec3{2, 7, -5}, Vec3{-4, 6, 3}}) {
    camera->setPosition(eye);
    Run(0.2);
    const engine::Node& board = *source->transformBoard;
    // Both vectors have length 1, so a dot product above 0.999 allows an error of about 2.5
    // degrees.
    const Vec3 toEye = (camera->position() - board.position()).normalized();
    // The icons face their +z: that side must point at the eye.
    EXPECT_GT(Vec3::dot(board.forward(), toEye), 0.999f) << eye;
  }

  Run(2.0);  // the colour fade has ended
  ASSERT_NE(source->transformGraphic, nullptr);
  std::vector<engine::MeshRenderer*> sheets =
      source->transformGraphic->getComponentsInChildren<engine::MeshRenderer>();
  ASSERT_FALSE(sheets.empty());
  const Color kind = KindColor(14);
  for (engine::MeshRenderer* sheet : sheets) {
    // Meshes with another shader are not required to take the tint. For the water ones only rgb is
    // compared, leaving the opacity free.
    if (sheet->shader != engine::ShaderKind::Water) continue;
    const engine::InstanceData* inst = Drawn(*sheet->node());
    ASSERT_NE(inst, nullptr) << sheet->node()->name();
    EXPECT_NEAR(inst->color[0], kind.r, 1e-3f) << sheet->node()->name();
    EXPECT_NEAR(inst->color[1], kind.g, 1e-3f);
    EXPECT_NEAR(inst->color[2], kind.b, 1e-3f);
  }
}

TEST_F(LookWiringTest, LampGlassAndBeamHazeGlowInTheKindsColourAtTheirOwnOpacity) {
  const int kind = 2;
  EntityController& lens = Lens(1, 1, kind);
  ASSERT_NE(lens.lensController.get(), nullptr);
  Run(1.5);  // the beam has grown and its colour has faded in
  LightController* beam = lens.lensController->GetLight();
  ASSERT_NE(beam, nullptr);
  // The haze is looked up as child 1 of the beam further down, so there must be at least two
  // children.
  ASSERT_GE(beam->node()->childCount(), 2u);

  const Color c = KindColor(kind);
  const float m = LightController::COLOR_MULTIPLIER;
  // Glass and flare are expected at the kind's colour times COLOR_MULTIPLIER, the haze at the
  // plain colour. The alpha of 1 is a filler, replaced before the comparison.
  const Color bright{c.r * m, c.g * m, c.b * m, 1};
  struct Part {
    std::string what;
    engine::Node* node;
    Color color;  // rgb wanted; alpha is the mesh's authored one
  };
  const Part parts[] = {
      {"lamp glass", lens.node()->findDescendant("Glass"), bright},
      {"lamp flare", lens.node()->findDescendant("Flare"), bright},
      {"beam haze", MeshUnder(*beam->node()->child(1)), c},
  };
  for (const Part& part : parts) {
    ASSERT_NE(part.node, nullptr) << part.what;
    // The renderer's own colour field supplies the authored alpha. The drawn instance must repeat
    // it while its rgb comes from the kind, so a tint that also scaled alpha would fail here.
    const float authoredAlpha = part.node->getComponent<engine::MeshRenderer>()->color.a;
    ExpectColor(Drawn(*part.node), part.color.withAlpha(authoredAlpha), part.what);
  }
}

TEST(GameSceneSoundTest, TheGameIsHeardFromTheMainCamera) {
  engine::LogCapture log;
  engine::HeadlessHost host(engine::Runtime::Options{TARSEL_RESOURCE_DIR}, 1);
  // The game's component types are registered before loading, so that the scene file can refer to
  // them.
  registerGameComponents(host.runtime().resources().components());
  // With no listener before the load, the one found afterwards must have come with the scene.
  EXPECT_EQ(host.runtime().audio().listener(), nullptr);
  std::string error;
  ASSERT_TRUE(host.runtime().resources().loadScene(host.scene(), XConst::SCENE_GAMEPLAY, &error))
      << error;
  engine::Node* camera = host.scene().find("_DevGameScene")->findDescendant("MainCamera");
  ASSERT_NE(camera, nullptr);
  const engine::AudioListener* listener = host.runtime().audio().listener();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->node(), camera);
}

}  // namespace
}  // namespace tarsel
