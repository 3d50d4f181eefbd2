/*
 * Places light sources, mirrors and obstacles on a headless board, advances the clock and checks
 * the beams listed in the shared data. A beam is a chain of segments: one leaves the source, and
 * each mirror it meets adds a reflected one that is linked from the segment before. Segments grow,
 * retract and fade over time, so every change has to be followed by Run before its result can be
 * read. Short runs look at a stage in between, longer ones at the state at rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/LensController.h"
#include "game/light/MaterialParameters.h"
#include "tests/game/light/BeamFixture.h"

namespace tarsel {
namespace {

using engine::Vec3;
using testing_light::BeamFixture;
using testing_light::ExpectNear;

class BeamTest : public BeamFixture {
 protected:
  // Empty both when the child has no MaterialParameters and when the value was never written, so a
  // comparison with 0 or 1 also proves that it was set.
  static std::optional<int> Mask(const LightController& light, size_t child) {
    const auto* material = light.node()->child(child)->getComponent<MaterialParameters>();
    return material ? material->GetInt(LightController::SHADER_MASK_ACTIVE) : std::nullopt;
  }
};

TEST_F(BeamTest, SourceFacingObsidianThreeCellsAwayEndsOnItsFace) {
  Lens(0, 0, 0);
  Block("obsidian", 0, 3);
  Run(0.5);

  ASSERT_EQ(Beams().size(), 1u) << "nothing is reflected";
  const LightController& beam = *Beams()[0];
  ASSERT_TRUE(beam.EndPoint());
  // The block's near face is at z = 2.6; the ray starts 0.025 ahead of the source.
  ExpectNear(*beam.EndPoint(), {0, kBeamHeight, 2.6f});
  EXPECT_NEAR(Length(beam), 2.575f, 1e-3f);
  // The node sits at the middle of its segment and its z scale is the length: 0.025 + 2.575 / 2 =
  // 1.3125.
  ExpectNear(beam.node()->position(), {0, kBeamHeight, 0.025f + 2.575f / 2});
  EXPECT_TRUE(beam.nextLights.empty());
  // The mask is 0 on a beam that ends on something and 1 on one that fades out in the open.
  EXPECT_EQ(Mask(beam, 0), 0);
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

TEST_F(BeamTest, OpenBeamIsFiveUnitsLongAndFadesOut) {
  Lens(0, 0, 4);  // facing -z, nothing there
  Run(0.5);

  ASSERT_EQ(Beams().size(), 1u);
  const LightController& beam = *Beams()[0];
  EXPECT_NEAR(Length(beam), 5.0f, 1e-3f);
  // The ray starts 0.025 ahead of the source and runs 5 units: -(0.025 + 5) = -5.025.
  ExpectNear(*beam.EndPoint(), {0, kBeamHeight, -5.025f});
  EXPECT_EQ(Mask(beam, 0), 1);
  EXPECT_EQ(Mask(beam, 1), 1);
}

TEST_F(BeamTest, BeamAtRestStartsNoAnimation) {
  Lens(0, 0, 0);
  Mirror(0, 3, 1);
  // Stops the reflected segment, so both segments of this chain end on a surface.
  Block("obsidian", -3, 3);
  Run(0.5);
  ASSERT_EQ(Beams().size(), 2u);
  // Checked after every single frame, because an animation that started and ended between two
  // longer steps would go unnoticed.
  for (int frame = 0; frame < 60; ++frame) {
    host.advanceFrames(1);
    ASSERT_EQ(tweens().activeCount(), 0u) << "frame " << frame;
    ASSERT_EQ(shared->animatingObjectCount, 0) << "frame " << frame;
  }
}

TEST_F(BeamTest, MirrorAt45DegreesSendsTheBeamOnAtRightAnglesFromItsCentre) {
  Lens(0, 0, 0);
  EntityController& mirror = Mirror(0, 3, 1);
  Run(0.6);

  ASSERT_EQ(Beams().size(), 2u);
  LightController* reflected = BeamHeading({-1, 0, 0});
  ASSERT_NE(reflected, nullptr);
  // Its ray starts just ahead of the mirror's centre.
  ExpectNear(reflected->startPosition, Vec3{0, kBeamHeight, 3} + reflected->node()->forward() *
                                                                     LightController::START_OFFSET);
  EXPECT_NEAR(Length(*reflected), 5.0f, 1e-3f);
  // It leaves the mirror's plate and never reflects off it.
  const engine::Node* plate = mirror.node()->findDescendant("MirrorSurface");
  // A reflection remembers the plate it left by instance id, which is also how later tests tell
  // reflections from the sources' own beams.
  EXPECT_EQ(reflected->sourceInstanceId, plate->instanceId());
  EXPECT_TRUE(reflected->nextLights.empty());
}

struct TurnCase {
  const char* name;
  float degrees;
  // Heading of the new reflection after the turn, if any.
  std::optional<Vec3> reflected;
  // Read only when a heading is expected; the edge-on case passes 0 to fill the field.
  float reflectedLength;
};

class MirrorTurnTest : public BeamTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MirrorTurnTest, OneTurnRemovesTheReflectionAndTheTurnsEndMakesTheNewOne) {
  const TurnCase& c = GetParam();
  Lens(0, 0, 0);
  EntityController& mirror = Mirror(0, 3, 1);
  Run(0.6);
  LightController* old = BeamHeading({-1, 0, 0});
  ASSERT_NE(old, nullptr);
  // The node is destroyed during the test, so it is tracked by id; the old pointer must not be
  // followed after that.
  const int oldId = old->node()->instanceId();

  Turn(mirror, c.degrees);
  // The turn lasts 0.5 s, so this looks at its very beginning. The segment leaves the registry
  // when the turn starts, while its node stays in the scene until it has shrunk away.
  Run(0.05);
  EXPECT_EQ(BeamHeading({-1, 0, 0}), nullptr) << "gone from the registry as soon as it retracts";
  EXPECT_NE(scene().findById(oldId), nullptr) << "still retracting";
  Run(0.15);
  EXPECT_EQ(scene().findById(oldId), nullptr) << "retracted within 0.12 s";

  // By the end of this run 0.05 + 0.15 + 0.6 = 0.8 s have passed since the turn began: 0.5 s of
  // turning and about 0.3 s for the reflection to grow.
  Run(0.6);  // the turn ends, the new reflection grows
  if (!c.reflected) {
    EXPECT_EQ(Beams().size(), 1u);
    return;
  }
  ASSERT_EQ(Beams().size(), 2u) << "exactly one reflection, none off its own mirror";
  LightController* now = BeamHeading(*c.reflected);
  ASSERT_NE(now, nullptr);
  // In the facing case the ray starts at z = 3 - 0.025 = 2.975 and ends at -0.025, which makes
  // 3.0.
  EXPECT_NEAR(Length(*now), c.reflectedLength, 1e-3f);
  // More time at rest must not add another segment.
  Run(0.5);
  EXPECT_EQ(Beams().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MirrorTurnTest,
                         ::testing::Values(
                             // Edge-on: the beam just ends at the plate.
                             TurnCase{"EdgeOn", 45, std::nullopt, 0},
                             // Facing the beam: straight back to the source's body (z = -0.025).
                             TurnCase{"Facing", -45, Vec3{0, 0, -1}, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeamTest, EightRightTurnsVisitEveryReflectionAndComeBack) {
  Lens(0, 0, 0);
  EntityController& mirror = Mirror(0, 3, 1);
  Run(0.6);
  // Eight turns of 45 degrees make a full circle, so the plate has to end with this heading again.
  const Vec3 heading = mirror.node()->child(0)->forward();
  // After each +45 turn of a plate that starts at 45 degrees.
  const std::optional<Vec3> expected[] = {
      std::nullopt, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 0},
      std::nullopt, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 0},
  };
  // Starting at 45 degrees, the first turn brings the plate to 90, edge-on to the beam, and the
  // next ones to 135, 180 and 225. The plate reflects from both sides, so the list repeats after
  // four turns, which is half a circle.
  for (int turn = 0; turn < 8; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn + 1));
    Turn(mirror, 45);
    // Covers the 0.5 s turn and the growth of the new reflection, so each turn starts from a board
    // at rest.
    Run(1.0);
    if (expected[turn]) {
      ASSERT_EQ(Beams().size(), 2u);
      EXPECT_NE(BeamHeading(*expected[turn]), nullptr);
    } else {
      EXPECT_EQ(Beams().size(), 1u);
    }
  }
  ExpectNear(mirror.node()->child(0)->forward(), heading);
}

TEST_F(BeamTest, StoneCutsTheBeamLinkByLinkAndTheBeamGrowsBack) {
  Lens(0, 0, 0);
  Mirror(0, 4, 1);   // +z to -x
  Mirror(-3, 4, 1);  // -x to +z
  engine::Node* stone = Block("stone", 1, 2);
  Run(0.8);
  LightController* first = BeamHeading({0, 0, 1});
  LightController* second = BeamHeading({-1, 0, 0});
  LightController* third = nullptr;
  // The third segment heads +z just like the first, so a search by heading cannot tell them apart;
  // it is found by leaving out the other two.
  for (LightController* l : Beams())
    if (l != first && l != second) third = l;
  ASSERT_EQ(Beams().size(), 3u);
  ASSERT_TRUE(first && second && third);
  ExpectNear(third->node()->forward(), {0, 0, 1});
  // Ids are taken now because these two segments will be destroyed, and their pointers are not
  // usable after that.
  const int secondId = second->node()->instanceId(), thirdId = third->node()->instanceId();
  const int firstId = first->node()->instanceId();

  // A push across the beam, as the movement control makes it.
  tweens().move(*stone, {0, 0, 2}, 0.5f);
  // A value of -1 means the segment has not left the registry yet; the loop stores the first time
  // it is found missing.
  double secondGone = -1, thirdGone = -1;
  std::optional<Vec3> endAtCut;
  int mostAnimating = 0;
  const double start = host.elapsedSeconds();
  // Steps one frame at a time so that the two departures can be timed separately and the highest
  // animation count is not missed.
  while (host.elapsedSeconds() - start < 1.5) {
    host.advanceFrames(1);
    const double t = host.elapsedSeconds() - start;
    if (secondGone < 0 && !shared->getLightController(secondId)) {
      secondGone = t;
      // Read in the frame in which the second segment disappears, while the stone is still on its
      // way.
      endAtCut = first->EndPoint();
    }
    if (thirdGone < 0 && !shared->getLightController(thirdId)) thirdGone = t;
    mostAnimating = std::max(mostAnimating, shared->animatingObjectCount);
  }
  ASSERT_GE(secondGone, 0);
  ASSERT_GE(thirdGone, 0);
  // Cut where the stone first touched the beam's side, before it crossed the ray.
  ASSERT_TRUE(endAtCut);
  // The stone moves along x with its centre at z = 2, and its near face stays at 1.6 all the way,
  // so the end point does not depend on how far the push has got.
  EXPECT_NEAR(endAtCut->z, 1.6f, 1e-3f);
  EXPECT_GT(mostAnimating, 0) << "retractions count as animations";
  // The link after the cut retracts first; the next one starts when it is done.
  EXPECT_NEAR(thirdGone - secondGone, 0.12, 0.04);
  // Out of the registry is not yet out of the scene; these two lines check that the nodes
  // themselves are gone.
  EXPECT_EQ(scene().findById(secondId), nullptr);
  EXPECT_EQ(scene().findById(thirdId), nullptr);
  ASSERT_EQ(Beams().size(), 1u);
  // The first segment is shortened in place rather than replaced, so its node keeps the same id.
  EXPECT_EQ(Beams()[0]->node()->instanceId(), firstId);
  ExpectNear(*first->EndPoint(), {0, kBeamHeight, 1.6f});

  // Takes the stone back to x = 1, where it stood clear of the beam at the start.
  tweens().move(*stone, {1, 0, 2}, 0.5f);
  Run(1.5);
  ASSERT_EQ(Beams().size(), 3u) << "the beam reaches the mirror again and reflects";
  ASSERT_NE(BeamHeading({-1, 0, 0}), nullptr);
  ExpectNear(*first->EndPoint(), {0, kBeamHeight, 4.0f}, 0.1f);
  EXPECT_EQ(shared->animatingObjectCount, 0);
}

TEST_F(BeamTest, TwoSourcesOfDifferentKindsEachGetTheirOwnReflection) {
  Lens(0, 0, 0, 1);  // heading +z
  Lens(3, 3, 6, 2);  // heading -x
  const int plate = Mirror(0, 3, 1).node()->findDescendant("MirrorSurface")->instanceId();
  Run(1.5);

  // Two segments from the sources and two reflections off the one mirror they share.
  ASSERT_EQ(Beams().size(), 4u);
  std::map<int, Vec3> reflectedHeadingByKind;
  for (const LightController* l : Beams()) {
    // Skips the sources' own segments, which did not leave the mirror's plate.
    if (l->sourceInstanceId != plate) continue;
    EXPECT_FALSE(reflectedHeadingByKind.count(l->resourceInfo.id)) << "one reflection per kind";
    reflectedHeadingByKind[l->resourceInfo.id] = l->node()->forward();
    // In the colour of its own kind, now that the fade has finished.
    const engine::Color kind = shared->mapResourceInfos.at(l->resourceInfo.id)->color;
    const auto written = l->node()->child(0)->getComponent<MaterialParameters>()->GetColor(
        LightController::SHADER_COLOR);
    ASSERT_TRUE(written);
    // The shader receives each channel multiplied by COLOR_MULTIPLIER, not the plain colour of the
    // kind.
    EXPECT_NEAR(written->r, kind.r * LightController::COLOR_MULTIPLIER, 1e-4f);
    EXPECT_NEAR(written->g, kind.g * LightController::COLOR_MULTIPLIER, 1e-4f);
    EXPECT_NEAR(written->b, kind.b * LightController::COLOR_MULTIPLIER, 1e-4f);
  }
  ASSERT_EQ(reflectedHeadingByKind.size(), 2u);
  // Kind 1 arrives heading +z and leaves along -x; kind 2 arrives heading -x and leaves along +z.
  ExpectNear(reflectedHeadingByKind[1], {-1, 0, 0});
  ExpectNear(reflectedHeadingByKind[2], {0, 0, 1});
}

TEST_F(BeamTest, TurningTheSourceReplacesItsBeamAndTakesTheReflectionsAway) {
  EntityController& lens = Lens(0, 0, 0);
  Mirror(0, 3, 1);
  Run(0.6);
  ASSERT_EQ(Beams().size(), 2u);
  // Lens controllers are registered under the instance id of the entity's first child, the part
  // that Turn rotates, not of the entity's own node.
  ASSERT_NE(shared->mapLensControllers.at(lens.node()->child(0)->instanceId()), nullptr);

  Turn(lens, 45);
  // Still inside the 0.5 s turn. The run after it goes 0.2 s past the end, when the new beam
  // already exists.
  Run(0.3);
  EXPECT_TRUE(Beams().empty()) << "the beam and its reflection retracted; nothing shines yet";
  Run(0.4);
  ASSERT_EQ(Beams().size(), 1u);
  // Turned by 45 degrees, the heading has equal x and z parts of about 0.707. It passes the mirror
  // at (0, 3), so just one segment remains.
  const float s = std::sqrt(0.5f);
  ExpectNear(Beams()[0]->node()->forward(), {s, 0, s});
  EXPECT_EQ(Beams()[0]->node()->name(), "LightSource");
}

TEST_F(BeamTest, SourceInIceStaysDarkUntilTheIceHasMelted) {
  EntityController& lens = Build(EntityTypeEnum::LENS, "lens", 0, 0, 0, 0, true);
  Run(0.3);
  EXPECT_TRUE(Beams().empty());
  Turn(lens, 45);
  // Long enough for the turn to finish, so the end of the turn, which normally starts a new beam,
  // has been reached as well.
  Run(0.8);
  EXPECT_TRUE(Beams().empty()) << "a turn in ice makes no beam either";

  // What melting does: the layer goes, the record says so, and the entity
  // starts its light source's beam.
  scene().destroyImmediate(lens.node()->findChild("layerIce"));
  // The ice node has to be destroyed before this call, because the call starts the beam. The lens
  // has turned by 45 degrees and faces an empty board, hence the full 5 units.
  lens.SetHasIceLayer(false);
  Run(0.3);
  ASSERT_EQ(Beams().size(), 1u);
  EXPECT_NEAR(Length(*Beams()[0]), 5.0f, 1e-3f);
}

}  // namespace
}  // namespace tarsel
