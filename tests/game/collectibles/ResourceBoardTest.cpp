/*
 * Covers the resource boards from the drawing of their indicators to the hint lines between them.
 * Indicators are drawn per load and hold one icon per resource kind; a requirement slot copies
 * that icon, while a light source's slot takes the icon itself. Contacts mark slots afresh in each
 * physics step, and a separate update then animates the frames whose state changed. Hints go
 * through a scene service that lists the boards and what their owners need.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/collectibles/MapBuilderResourceBoardHelper.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceBoardHintTargets.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/ResourceIndicator.h"
#include "game/kit/XConst.h"
#include "tests/game/light/BeamFixture.h"

namespace tarsel {
namespace {

using engine::Vec3;
using testing_light::ExpectNear;

// Builds boards on the beam fixture's scene, whose shared data and indicator nodes supply the icon
// and colour of each kind.
class ResourceBoardTest : public testing_light::BeamFixture {
 protected:
  // A plant's or star's board: one requirement slot per id.
  ResourceBoardController& RequirementBoard(const std::vector<int>& ids) {
    engine::Node* owner = entities->createChild("owner");
    ResourceBoardController* board = ResourceBoardController::Create(owner);
    EXPECT_NE(board, nullptr);
    board->Initialize(shared.get(), static_cast<int>(ids.size()));
    // Passing false makes requirement slots, which show a frame and hold a copy of the icon. The
    // slot count goes to Initialize before the slots are added.
    for (int id : ids)
      board->AddResource(MapEntityResource::CreateInstance(id, shared->mapResourceInfos[id]),
                         false);
    return *board;
  }
  // One physics step of contacts, as the owner runs it.
  static void Step(ResourceBoardController& board, const std::vector<int>& contacts) {
    // Without the clearing, marks from the previous step would stay and a lost contact would still
    // count as received.
    board.clearResourceState();
    for (int id : contacts)
      board.onReceiveResource(id);
  }
  static std::vector<bool> Marks(const ResourceBoardController& board) {
    std::vector<bool> out;
    for (const ResourceBoardItemController* slot : board.resourceList)
      out.push_back(slot->currentResourceState);
    return out;
  }
  static float FrameAlpha(const ResourceBoardItemController& slot) {
    return slot.resourceColorBorder->color.a;
  }
};

// Ids 0 to 4 are light kinds and 10 to 19 are water kinds, so the test sorts names by whether the
// id is below 10. Sets of 5 and 10 different names then prove that no template was drawn twice
// within a group.
TEST_F(ResourceBoardTest, EachLoadPicksDistinctIndicatorsForEveryKind) {
  std::vector<std::string> light, water;
  for (const auto& [id, node] : indicatorNodes) {
    const ResourceIndicator* indicator = shared->mapResourceInfos.at(id);
    EXPECT_EQ(indicator->goIndicator, node);
    EXPECT_EQ(indicator->color, node->getComponent<engine::Image>()->color);
    EXPECT_FALSE(node->activeSelf()) << "hidden until a source shows it";
    EXPECT_EQ(node->parent(), indicators);
    (id < 10 ? light : water).push_back(node->name());
  }
  std::vector<int> ids;
  for (const auto& [id, node] : indicatorNodes)
    ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  for (const std::string& n : light)
    EXPECT_EQ(n.rfind("light", 0), 0u) << n;
  for (const std::string& n : water)
    EXPECT_EQ(n.rfind("water", 0), 0u) << n;
  EXPECT_EQ(std::set<std::string>(light.begin(), light.end()).size(), 5u);
  EXPECT_EQ(std::set<std::string>(water.begin(), water.end()).size(), 10u);

  // Another load draws again.
  auto again = GameSharedData::GetMapBuilderSharedData();
  // A fixed seed makes the second draw repeatable, so the comparison of names below cannot change
  // from run to run.
  engine::Random::seed(99);
  const auto other = ResourceIndicator::CreateIndicators(*again, indicators);
  std::vector<std::string> before, after;
  for (const auto& [id, node] : indicatorNodes)
    before.push_back(node->name());
  for (const auto& [id, node] : other)
    after.push_back(node->name());
  EXPECT_NE(before, after);

  // A folder with too few templates gives none and leaves nothing behind.
  const size_t nodes = scene().nodeCount();
  // Five indicators are asked for, and a shortfall yields an empty list rather than a partial one.
  // The unchanged node count shows that no half-built nodes remain in the scene.
  EXPECT_TRUE(ResourceIndicator::GetRandomIndicators("_TarselContent/XPrefabs/InGame/"
                                                     "ResourceIndicators/Few/",
                                                     5, indicators)
                  .empty());
  EXPECT_EQ(scene().nodeCount(), nodes);
}

// One contact fills one free slot of its kind, so two slots of kind 2 need two contacts in the
// same step.
TEST_F(ResourceBoardTest, PlantSlotsCountEachContactOnceAndCompleteOnlyWhenAllArrive) {
  ResourceBoardController& board = RequirementBoard({2, 2, 13});
  ASSERT_EQ(board.resourceList.size(), 3u);
  // The panel is one unit wide per slot and the slots are centred on it: three slots give width 3
  // and x positions -1, 0 and 1.
  EXPECT_FLOAT_EQ(board.panelWidth, 3.0f);
  for (size_t i = 0; i < 3; ++i) {
    const ResourceBoardItemController& slot = *board.resourceList[i];
    EXPECT_TRUE(slot.node()->child(1)->activeSelf()) << "a requirement slot shows its frame";
    // A copy of the kind's icon; the icon itself stays with the indicators.
    ASSERT_NE(slot.Icon(), nullptr);
    const engine::Node* indicator = indicatorNodes.at(slot.resourceId);
    EXPECT_NE(slot.Icon(), indicator);
    EXPECT_EQ(slot.Icon()->parent(), slot.tIconHolder);
    EXPECT_TRUE(slot.Icon()->activeSelf());
    EXPECT_EQ(slot.Icon()->getComponent<engine::Image>()->color,
              indicator->getComponent<engine::Image>()->color);
    EXPECT_NEAR(slot.node()->localPosition().x, float(i) - 1.0f, 1e-6f) << "side by side";
  }
  EXPECT_EQ(indicatorNodes.at(2)->parent(), indicators);

  struct Case {
    std::vector<int> contacts;
    std::vector<bool> marks;
    bool complete;
  };
  // Step clears the marks first, so the rows do not build on each other. A single 2 marks just the
  // first of the two matching slots, and a third 2 finds no free slot and is dropped.
  const Case cases[] = {
      {{}, {false, false, false}, false},        {{2}, {true, false, false}, false},
      {{2, 2}, {true, true, false}, false},      {{2, 2, 13}, {true, true, true}, true},
      {{13, 7}, {false, false, true}, false},  // an id the board does not list changes nothing
      {{2, 2, 2, 13}, {true, true, true}, true},
  };
  for (const Case& c : cases) {
    Step(board, c.contacts);
    EXPECT_EQ(Marks(board), c.marks) << ::testing::PrintToString(c.contacts);
    EXPECT_EQ(board.isAllResourcesReceived(), c.complete) << ::testing::PrintToString(c.contacts);
  }

  ResourceBoardController& empty = RequirementBoard({});
  empty.onReceiveResource(2);
  EXPECT_TRUE(empty.isAllResourcesReceived()) << "a board with no slots asks for nothing";
}

// A frame fades to full alpha when its resource arrives and back to its resting alpha when the
// resource is lost.
TEST_F(ResourceBoardTest, SlotFrameAnimatesOnlyWhenItsStateChanges) {
  ResourceBoardController& board = RequirementBoard({1});
  ResourceBoardItemController& slot = *board.resourceList[0];
  ASSERT_NE(slot.animBorderColor, nullptr);
  // Taken before any contact, this is the resting alpha that the backwards animation must return
  // to.
  const float missing = FrameAlpha(slot);

  // Step clears the state and sets it again within one frame. The change is judged only in
  // onUpdateResourceState, so this brief reset must not restart the animation while the contact
  // lasts.
  auto frame = [&](bool reached) {
    Step(board, reached ? std::vector<int>{1} : std::vector<int>{});
    board.onUpdateResourceState();
  };
  frame(true);
  EXPECT_TRUE(slot.animBorderColor->isPlaying()) << "played forwards on the change";
  // 0.3 s is long enough for the animation to finish, which the loop below relies on when it
  // expects nothing to be playing.
  Run(0.3);
  EXPECT_NEAR(FrameAlpha(slot), 1.0f, 1e-4f);
  for (int i = 0; i < 5; ++i) {
    frame(true);
    EXPECT_FALSE(slot.animBorderColor->isPlaying()) << "a steady state does not replay";
  }
  frame(false);
  EXPECT_TRUE(slot.animBorderColor->isPlaying());
  Run(0.3);
  EXPECT_NEAR(FrameAlpha(slot), missing, 1e-4f) << "played backwards";
  frame(true);
  Run(0.3);
  EXPECT_NEAR(FrameAlpha(slot), 1.0f, 1e-4f) << "and forwards again";
}

// Serves a list prepared by the test in place of the level's own. The entries point to boards and
// requirement lists owned elsewhere, which must stay alive while the service is in use.
struct FixedTargets : ResourceBoardHintTargets {
  std::vector<ResourceBoardHintTarget> targets;
  std::vector<ResourceBoardHintTarget> HintTargets(const GameSharedData&) const override {
    return targets;
  }
};

// The source is a lens of kind 2. The owners cover the cases that decide whether a board is
// linked: its needs, whether it is a star, and whether it is finished.
TEST_F(ResourceBoardTest, HintLinksTheSourceBoardToEveryBoardThatNeedsItsKind) {
  EntityController& lens = Lens(0, 0, 0, 2);
  ResourceBoardController* source = lens.lensController->resourceBoardController;
  ASSERT_NE(source, nullptr);
  struct Owner {
    std::vector<MapEntityResource> needs;
    bool isStar, finished;
    ResourceBoardController* board = nullptr;
  };
  auto kinds = [](std::vector<int> ids) {
    std::vector<MapEntityResource> out;
    for (int id : ids)
      out.push_back(MapEntityResource::CreateInstance(id));
    return out;
  };
  std::vector<Owner> owners = {
      {kinds({2}), true, false},      // star still to be had
      {kinds({2, 2}), false, false},  // plant: listed once however many entries match
      {kinds({13}), false, false},    // does not need it
      {kinds({2}), true, true},       // finished star: no target
      {kinds({0, 2}), false, true},   // complete plant: still a target
  };
  FixedTargets service;
  for (size_t i = 0; i < owners.size(); ++i) {
    // The boards have no slots of their own, so the links can only come from the needs listed in
    // the service. Different positions tell the boards apart in the line's points.
    owners[i].board = &RequirementBoard({});
    owners[i].board->node()->setPosition({float(i), 2, 5});
    // The target keeps the address of the owner's needs, so the owners vector must not grow after
    // this point.
    service.targets.push_back(
        {owners[i].board, &owners[i].needs, owners[i].isStar, owners[i].finished});
  }
  const MapEntityResource kind = MapEntityResource::CreateInstance(2, shared->mapResourceInfos[2]);

  source->ShowHint(kind);
  Run(0.5);
  EXPECT_TRUE(source->lineRenderer.points.empty()) << "no service, no line";

  scene().setService<ResourceBoardHintTargets>(&service);
  // The first show is undone and given time to fold away, so that the next one runs its animation
  // from the start.
  source->HideHint();
  Run(0.5);  // the board is folded away again
  source->ShowHint(kind);
  Run(0.1);
  EXPECT_TRUE(source->lineRenderer.points.empty()) << "drawn when the show animation ends";
  Run(0.3);
  const Vec3 from = source->node()->position();
  // Each link is a pair of points, from the source to a target, giving six points for three
  // targets. Plants come first in list order (1, then 4) and the star (0) last, although it was
  // listed first.
  const std::vector<Vec3> expected = {from, owners[1].board->node()->position(),
                                      from, owners[4].board->node()->position(),
                                      from, owners[0].board->node()->position()};
  ASSERT_EQ(source->lineRenderer.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ExpectNear(source->lineRenderer.points[i], expected[i]);
  EXPECT_EQ(source->lineRenderer.startColor, shared->mapResourceInfos[2]->color);
  EXPECT_EQ(source->lineRenderer.endColor, shared->mapResourceInfos[2]->color);

  source->HideHint();
  EXPECT_TRUE(source->lineRenderer.points.empty());
  // Released before the show animation finished: its end draws nothing.
  source->ShowHint(kind);
  Run(0.1);
  source->HideHint();
  // Runs the show animation to its end after the hint was released. The end of the animation must
  // notice the release, or a line would appear with nobody holding the hint.
  source->animShow->playForward();
  Run(0.5);
  EXPECT_TRUE(source->lineRenderer.points.empty());
  // The service is a local of this test while the scene belongs to the fixture, so it is
  // unregistered before it goes out of scope.
  scene().setService<ResourceBoardHintTargets>(nullptr);
}

// Two lenses of the same kind are made on purpose: a kind has a single icon, and the board built
// last ends up with it.
TEST_F(ResourceBoardTest, LightSourceBoardShowsItsOwnIconAboveItAndFacesTheCamera) {
  EntityController& first = Lens(0, 0, 0, 3);
  EntityController& lens = Lens(2, 0, 0, 3);
  engine::Node* camera = scene().createNode("MainCamera");
  camera->setPositionAndRotation({1, 8, -6}, engine::Quat::euler(50, 10, 0));
  shared->mainCamera = camera;

  ResourceBoardController* board = lens.lensController->resourceBoardController;
  ASSERT_NE(board, nullptr);
  engine::Node* turning = lens.node()->child(0);
  // The board hangs from the lens's first child, one unit above it.
  EXPECT_EQ(board->node()->parent(), turning);
  ExpectNear(board->node()->position(), turning->position() + Vec3{0, 1, 0});
  ASSERT_EQ(board->resourceList.size(), 1u);
  const ResourceBoardItemController& slot = *board->resourceList[0];
  EXPECT_FALSE(slot.node()->child(1)->activeSelf()) << "a source's slot has no frame";
  // Unlike a requirement slot, this one holds the very node from the indicators, reparented and
  // shown, which is why the first lens's slot ends up empty.
  EXPECT_EQ(slot.Icon(), indicatorNodes.at(3)) << "the kind's own icon moves in";
  EXPECT_TRUE(slot.Icon()->activeSelf());
  EXPECT_EQ(slot.Icon()->parent(), slot.tIconHolder);
  ExpectNear(slot.Icon()->localPosition(), Vec3::zero());
  // The board made first for the same kind is left with an empty slot.
  const auto* firstSlot = first.lensController->resourceBoardController->resourceList[0];
  EXPECT_EQ(firstSlot->tIconHolder->childCount(), 0u);

  // The board turns during a frame, so one must pass after each camera move. It copies the
  // camera's orientation instead of looking at its position, hence the comparison of forward and
  // up.
  host.advanceFrames(1);
  ExpectNear(board->node()->forward(), camera->forward());
  camera->setRotation(engine::Quat::euler(30, -70, 0));
  host.advanceFrames(1);
  ExpectNear(board->node()->forward(), camera->forward());
  ExpectNear(board->node()->up(), camera->up());

  // The fade is still under way after 0.2 s and has reached zero by 0.45 s.
  board->FadeOut();
  Run(0.2);
  EXPECT_GT(board->canvasGroupAlpha, 0.0f);
  Run(0.25);
  EXPECT_EQ(board->canvasGroupAlpha, 0.0f);
}

// Here the helper gets the indicators as two plain lists rather than by id. A light id is its own
// index, while a water id is reduced by 10, so kind 12 is found at index 2.
TEST_F(ResourceBoardTest, EditorBoardsForSourcesAndCollectors) {
  const auto lightIndicators = ResourceIndicator::GetRandomIndicators(
      XConst::PREFAB_RESOURCE_INDICATOR_LIGHT, 5, indicators);
  const auto waterIndicators = ResourceIndicator::GetRandomIndicators(
      XConst::PREFAB_RESOURCE_INDICATOR_WATER, 10, indicators);
  MapBuilderResourceBoardHelper helper;
  auto place = [&](EntityTypeEnum type, float heightScale) {
    // The records list owns the entity and keeps the returned raw pointer valid for the rest of
    // the test.
    records.push_back(MapEntity::CreateInstance(type));
    engine::Node* node = entities->createChild("placed");
    node->setPosition({3, 0, 2});
    node->setLocalScale({1, heightScale, 1});
    return std::make_pair(records.back().get(), node);
  };

  auto [lens, lensNode] = place(EntityTypeEnum::LENS, 2);
  lens->resource = MapEntityResource::CreateInstance(1);
  ResourceBoardController* board =
      helper.AddResourceBoard(lens, lensNode, lightIndicators, waterIndicators);
  ASSERT_NE(board, nullptr);
  // The board sits one world unit above its entity. The entity is stretched to twice its height,
  // so an uncorrected local offset of 1 would have put the board at 2.
  ExpectNear(board->node()->position(), {3, 1, 2});
  EXPECT_NEAR(board->node()->lossyScale().y, 1.0f, 1e-5f) << "not stretched by its entity";
  ASSERT_EQ(board->resourceList.size(), 1u);
  EXPECT_EQ(board->resourceList[0]->Icon(), lightIndicators[1]->goIndicator);

  auto [plant, plantNode] = place(EntityTypeEnum::PLANT, 1);
  plant->requirementList = {MapEntityResource::CreateInstance(4),
                            MapEntityResource::CreateInstance(12)};
  board = helper.AddResourceBoard(plant, plantNode, lightIndicators, waterIndicators);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->resourceList.size(), 2u);
  // Colours are compared rather than nodes, because a requirement slot holds a copy of the icon.
  EXPECT_EQ(board->resourceList[1]->Icon()->getComponent<engine::Image>()->color,
            waterIndicators[2]->color);
  EXPECT_FLOAT_EQ(board->panelWidth, 2.0f);

  // This block has neither a resource nor requirements, so it gets no board.
  auto [block, blockNode] = place(EntityTypeEnum::OBSIDIAN, 1);
  EXPECT_EQ(helper.AddResourceBoard(block, blockNode, lightIndicators, waterIndicators), nullptr);
  auto [odd, oddNode] = place(EntityTypeEnum::STONE, 1);
  odd->requirementList = {MapEntityResource::CreateInstance(0)};
  EXPECT_EQ(helper.AddResourceBoard(odd, oddNode, lightIndicators, waterIndicators), nullptr)
      << "only plants and stars collect";
  // A null entity gives no board instead of failing.
  EXPECT_EQ(helper.AddResourceBoard(nullptr, oddNode, lightIndicators, waterIndicators), nullptr);
}

}  // namespace
}  // namespace tarsel
