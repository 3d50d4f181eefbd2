/*
 * Renders small scenes through NullRenderer and inspects what would have been drawn: the batches,
 * instances and vertices in its render queue, and the frame's draw call and triangle counts. The
 * fixture supplies a scene, a camera and helpers that add a mesh or fetch a single instance. The
 * expected draw calls are sums of separate passes, with one for the sky in every frame counted
 * here, then shadows, meshes, lines, particles and UI as the scene needs them. Several tests set
 * material parameters on ancestors and follow them into the instance data.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialParameters.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

struct RenderQueueTest : ::testing::Test {
  Scene scene;
  Camera* camera = nullptr;
  NullRenderer renderer;

  void SetUp() override {
    Node* eye = scene.createNode("Camera");
    // Above and behind the origin and looking down at it, so that meshes placed around the origin
    // lie in front of the camera.
    eye->setPosition({0, 8, -8});
    eye->lookAt({0, 0, 0});
    camera = eye->addComponent<Camera>();
  }

  // Puts the renderer on a new child of the given parent, or on a root when the parent is null.
  // Parameters a test sets on the parent are therefore found through an ancestor, not on the
  // mesh's own node. The renderer is returned so that a test can change it further.
  MeshRenderer* mesh(Node* parent, const char* shape, ShaderKind shader = ShaderKind::Lit,
                     Color color = Color::white()) {
    Node* n = scene.createNode("Mesh", parent);
    auto* m = n->addComponent<MeshRenderer>();
    m->mesh = shape;
    m->shader = shader;
    m->color = color;
    return m;
  }

  // Renders a frame itself, so the scene must be set up before the call. The result belongs to
  // that frame and should be read before the next render. Batches of several instances are passed
  // over, since it would be unclear which one is meant.
  const InstanceData& onlyInstance(ShaderKind shader) {
    renderer.render(scene, camera, nullptr);
    for (const MeshBatch& b : renderer.queue().batches()) {
      if (b.shader == shader && b.instances.size() == 1) return b.instances[0];
    }
    // Records the failure without leaving the function, which still has to return something; the
    // static instance outlives the call, so the reference stays valid.
    ADD_FAILURE() << "no batch with one instance";
    static InstanceData none{};
    return none;
  }
};

TEST_F(RenderQueueTest, IdenticalMeshesShareOneDrawCallWhateverTheirColours) {
  for (int i = 0; i < 300; ++i) {
    // The colour differs per mesh, so one batch is possible only if colour travels with the
    // instance and does not split batches.
    MeshRenderer* m = mesh(nullptr, "cube", ShaderKind::Lit, Color(i / 300.0f, 0.5f, 0.2f));
    // A grid of 20 columns and 15 rows; i / 20 is an integer division on purpose.
    m->node()->setPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
  }
  renderer.render(scene, camera, nullptr);
  // Sky, one shadow batch, one lit batch.
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3);
  ASSERT_EQ(renderer.queue().batches().size(), 1u);
  EXPECT_EQ(renderer.queue().batches()[0].instances.size(), 300u);
  // One triangle for the sky, then 300 cubes of 12 triangles drawn twice, for shadows and for the
  // lit pass: 7201.
  EXPECT_EQ(renderer.lastFrameStats().triangles, 1 + 2 * 300 * 12);
}

TEST_F(RenderQueueTest, BatchesSplitByMeshLookAndBlendingAndSkipHiddenNodes) {
  mesh(nullptr, "cube");
  mesh(nullptr, "cube");
  mesh(nullptr, "sphere");
  mesh(nullptr, "cube", ShaderKind::Water);
  mesh(nullptr, "cube", ShaderKind::Lit, Color(1, 1, 1, 0.5f));  // blended
  mesh(nullptr, "cylinder", ShaderKind::Beam);
  mesh(nullptr, "cube")->visible = false;
  mesh(nullptr, "torus")->setEnabled(false);
  Node* off = scene.createNode("Off");
  off->setActive(false);
  mesh(off, "cone");
  mesh(nullptr, "models/missing");  // reported, then skipped

  UiDrawList ui;
  UiQuad q;
  ui.quads = {q, q, q};
  ui.quads[1].texture = 7;  // plain, picture, plain: three runs

  LogCapture log;
  renderer.render(scene, camera, &ui);
  // The second frame shows that the missing model is reported only once.
  renderer.render(scene, camera, &ui);
  EXPECT_EQ(log.lines().size(), 1u);  // once, not every frame
  EXPECT_TRUE(log.contains("models/missing"));
  const auto& batches = renderer.queue().batches();
  // Two plain cubes together, then one batch each for the sphere, the water cube, the
  // half-transparent cube and the beam cylinder. The hidden, disabled, inactive and missing meshes
  // add none.
  ASSERT_EQ(batches.size(), 5u);
  // Opaque before blended before additive.
  EXPECT_EQ(batches[3].blend, BlendMode::Alpha);
  EXPECT_EQ(batches[4].blend, BlendMode::Additive);
  // Only opaque, non-water meshes cast: cube and sphere.
  EXPECT_EQ(renderer.queue().shadowBatches().size(), 2u);
  // Sky, shadow batches, mesh batches and UI runs: 11 in all.
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1 + 2 + 5 + 3);
}

TEST_F(RenderQueueTest, MaterialParametersOfTheNearestAncestorOverrideTheMesh) {
  Node* beam = scene.createNode("Light");
  Node* core = scene.createNode("BeamCore", beam);
  // Three sources compete: red on the mesh, blue on the outer node and green on the inner one.
  // Green must win, which the checks of red 0 and green 1 below tell apart from both others.
  MeshRenderer* m = mesh(core, "cube", ShaderKind::Beam, Color(1, 0, 0));
  m->floatParams["_MaskActive"] = 0;
  MaterialParameters::Of(*beam)->SetColor("Color_FC274A9D", Color(0, 0, 1));
  MaterialParameters* nearest = MaterialParameters::Of(*core);
  nearest->SetColor("Color_FC274A9D", Color(0, 1, 0));
  nearest->SetInt("_MaskActive", 1);
  core->setLocalScale({0.1f, 0.1f, 5});

  const InstanceData& inst = onlyInstance(ShaderKind::Beam);
  EXPECT_FLOAT_EQ(inst.color[0], 0);
  EXPECT_FLOAT_EQ(inst.color[1], 1);
  EXPECT_FLOAT_EQ(inst.params[2], 1);   // the mask, written as an integer
  EXPECT_FLOAT_EQ(inst.params2[0], 2);  // fades along its long z side
  // Element 10 is the third on the diagonal of the 4 × 4 matrix, which is the z scale as long as
  // the node is not rotated.
  EXPECT_FLOAT_EQ(inst.model[10], 5);   // the node's world scale
}

TEST_F(RenderQueueTest, WaterAndBurnParametersReachTheirInstances) {
  Node* water = scene.createNode("Water");
  mesh(water, "cube", ShaderKind::Water, Color(1, 1, 1, 0.6f));
  MaterialParameters* p = MaterialParameters::Of(*water);
  // The alpha of 0.7 must replace the mesh's own 0.6, so all four channels are overridden, not
  // just the colour.
  p->SetColor("Color_5D7B3AA", Color(0.1f, 0.4f, 0.9f, 0.7f));
  p->SetFloat("Vector1_17F67AFD", -0.2f);
  p->SetFloat("Vector1_ECC359FA", 0.2f);
  const InstanceData& w = onlyInstance(ShaderKind::Water);
  EXPECT_FLOAT_EQ(w.color[2], 0.9f);
  EXPECT_FLOAT_EQ(w.color[3], 0.7f);
  EXPECT_FLOAT_EQ(w.params[2], -0.2f);
  EXPECT_FLOAT_EQ(w.params[3], 0.2f);

  Node* wood = scene.createNode("Wood");
  mesh(wood, "cube", ShaderKind::Unlit);
  MaterialParameters::Of(*wood)->SetFloat("_Vector1_StartTime", 12.5f);
  // The same slot, params[2], holds a different value for each shader: the mask for Beam,
  // Vector1_17F67AFD for Water and the start time here. The water mesh is still in the scene, and
  // the shader argument keeps it out of the search.
  EXPECT_FLOAT_EQ(onlyInstance(ShaderKind::Unlit).params[2], 12.5f);
}

TEST_F(RenderQueueTest, LinesAndParticlesBecomeCameraFacingQuadsInOneCallEach) {
  Node* n = scene.createNode("Laser");
  n->setPosition({1, 0, 0});
  auto* line = n->addComponent<LineRenderer>();
  line->setPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
  line->color = Color(1, 0, 0);
  line->endColor = Color(0, 0, 1);
  auto* glow = scene.createNode("Glow")->addComponent<LineRenderer>();
  glow->shader = ShaderKind::Glow;
  glow->setPoints({{0, 0, 0}, {1, 0, 0}});
  ParticleSettings s;
  s.burst = 4;
  s.rate = 0;
  auto* sparks = scene.createNode("Sparks")->addComponent<ParticleSystem>(s);
  // The burst is emitted during a step, so without this one there would be no particles to draw.
  sparks->simulate(0.01f);

  renderer.render(scene, camera, nullptr);
  const RenderQueue& q = renderer.queue();
  ASSERT_EQ(q.solidLines().size(), 12u);  // two segments, two triangles each
  // Local points are placed by the node; the strip runs red to blue.
  EXPECT_NEAR(q.solidLines()[0].position[0], 1, 0.03f);
  // The vertex lies to one side of the line to give it width, hence the tolerance on the position
  // above; the colour is exact because the vertex sits at the line's start.
  EXPECT_FLOAT_EQ(q.solidLines()[0].color[0], 1);
  // Vertices 6 to 11 form the second segment, and 7 is at its far end. Full blue there shows that
  // the gradient runs over the whole strip and does not restart in each segment.
  EXPECT_FLOAT_EQ(q.solidLines()[7].color[2], 1);
  EXPECT_EQ(q.glowLines().size(), 6u);
  EXPECT_EQ(q.particles().size(), 4u * 6);
  // The sky, then one call each for solid lines, glow lines and particles. No mesh means no shadow
  // call.
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1 + 3);
}

}  // namespace
}  // namespace engine
