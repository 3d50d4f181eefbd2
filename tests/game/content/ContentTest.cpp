#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/kit/XConst.h"
#include "tests/game/content/ContentSupport.h"

namespace tarsel {
namespace {

using engine::Vec3;
using nlohmann::json;

// Biome variants must name a template in this folder in their "extends" member. The folder is also
// checked directly, with the same collider and child layout rules as the biomes.
const std::string kBase = std::string(XConst::PREFAB_ROOT_PATH) + "base/";
const std::string kShared(XConst::PREFAB_BIOME_PATH);

// Every folder a level's biome can name, and the developer dummy.
const std::vector<std::string> kBiomeFolders = {
    std::string(XConst::PREFAB_BIOME_FOREST), std::string(XConst::PREFAB_BIOME_DESERT),
    std::string(XConst::PREFAB_BIOME_WINTER), std::string(XConst::PREFAB_BIOME_SUMMER),
    std::string(XConst::PREFAB_BIOME_AUTUMN), std::string(XConst::PREFAB_BIOME_LAKE),
    std::string(XConst::PREFAB_BIOME_OCEAN),  std::string(XConst::PREFAB_BIOME_ISLAND),
    std::string(XConst::PREFAB_BIOME_LAVA),   std::string(XConst::PREFAB_BIOME_SKY),
    std::string(XConst::PREFAB_BIOME_SPACE),  std::string(XConst::PREFAB_BIOME_EMPTYNESS),
    std::string(XConst::PREFAB_BIOME_DUMMY)};

// Names are appended straight to a folder string, so each folder has to end in its own slash, as
// kBase does. Every name here is expected in every folder of kBiomeFolders.
const std::vector<std::string> kBiomeTemplates = {std::string(XConst::PREFAB_PLATFORM),
                                                  std::string(XConst::PREFAB_ENTITY_LENS),
                                                  std::string(XConst::PREFAB_ENTITY_MIRROR),
                                                  std::string(XConst::PREFAB_ENTITY_PLANT),
                                                  std::string(XConst::PREFAB_ENTITY_PRISM),
                                                  std::string(XConst::PREFAB_ENTITY_STONE),
                                                  std::string(XConst::PREFAB_ENTITY_WOOD),
                                                  std::string(XConst::PREFAB_ENTITY_OBSIDIAN_HALF),
                                                  std::string(XConst::PREFAB_ENTITY_OBSIDIAN),
                                                  std::string(XConst::PREFAB_ROTATION_PLATFORM),
                                                  std::string(XConst::PREFAB_DIRECTION_CONTROLLER),
                                                  std::string(XConst::PREFAB_ROTATION_CONTROLLER),
                                                  std::string(XConst::PREFAB_GAME_ENVIRONMENT)};

// Layers as the light, push and water rules number them.
constexpr int kPlatform = 10, kWater = 11, kPlant = 12, kObsidian = 13, kStone = 14, kWood = 15,
              kIce = 16, kFire = 17, kMirror = 18, kAbsorber = 19, kLight = 20, kSelectable = 21,
              kPrism = 22, kWall = 23, kFruit = 24, kUnknown = 9;

// Two colliders closer than this report a contact.
constexpr float kContactOffset = 0.01f;
// A fruit that comes to rest this high or lower counts as landed.
constexpr float kFruitLandingHeight = 1.0f;

// The fallback is returned when the member is absent, is not an array or does not have exactly
// three entries. Entries that are not numbers make get<float> throw.
Vec3 vec3(const json& members, const char* key, Vec3 fallback) {
  const json* v = members.contains(key) ? &members[key] : nullptr;
  if (!v || !v->is_array() || v->size() != 3) return fallback;
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// A collider of a template placed on the board, as a world box.
struct Shape {
  // Because the root is stored as "", rules can address its collider without knowing what the root
  // is called.
  std::string node;  // "" for the template's root
  int layer = 0;
  std::string tag;
  bool trigger = false;
  Vec3 min, max;
};

// Result of place(): shapes are in depth-first order, parents before children, and keep one entry
// per collider, while frames also cover nodes that have no collider.
struct Placed {
  std::vector<Shape> shapes;
  std::map<std::string, engine::Mat4> frames;  // world frame of the first node of each name

  // The first match wins, so a second collider on the same node cannot be reached by name. The
  // pointer refers into shapes and is valid only while this Placed lives unchanged.
  const Shape* shape(const std::string& node) const {
    for (const Shape& s : shapes)
      if (s.node == node) return &s;
    return nullptr;
  }
  // A missing node yields a point far outside any cell, so a height or centre comparison fails
  // with a readable number and nothing is dereferenced. Here the root goes by its real name, not
  // by "".
  Vec3 origin(const std::string& node) const {
    auto it = frames.find(node);
    return it == frames.end() ? Vec3{-99, -99, -99} : it->second.translationPart();
  }
};

// Depth-first pass that carries the parent's world frame down and appends to out. The root's
// stored position is ignored, because the caller's frame already says where the template stands;
// its rotation and scale still apply and reach all children.
void walk(const engine::NodeDef& def, const engine::Mat4& parent, bool isRoot, Placed& out) {
  const engine::Mat4 m = parent * engine::Mat4::trs(isRoot ? Vec3{} : def.position,
                                                    engine::Quat::euler(def.rotation), def.scale);
  // Only the first node of a name is recorded, so a later duplicate deeper in the tree or further
  // along cannot replace it.
  if (!out.frames.count(def.name)) out.frames[def.name] = m;
  for (const engine::ComponentDef& c : def.components) {
    if (c.type != "BoxCollider" && c.type != "SphereCollider") continue;
    const Vec3 center = vec3(c.members, "center", {});
    // Members left out of the JSON take a unit box or, below, a radius of 0.5, both centred on the
    // node.
    Vec3 half = vec3(c.members, "size", {1, 1, 1}) * 0.5f;
    // A sphere is treated as the cube around it. Under rotation this overstates its reach: turned
    // 45 degrees about y, a radius of 0.5 measures about 0.71 along x and z.
    if (c.type == "SphereCollider") {
      const float r = c.members.value("radius", 0.5f);
      half = {r, r, r};
    }
    // The bounds start inside out, minimum huge and maximum hugely negative, so the first corner
    // transformed below replaces both.
    Shape s{isRoot ? "" : def.name,
            def.layer,
            def.tag,
            c.members.value("isTrigger", false),
            {1e9f, 1e9f, 1e9f},
            {-1e9f, -1e9f, -1e9f}};
    // The three bits of i choose the sign for x, y and z, which visits all eight corners; i = 5,
    // for example, gives +x, -y, +z. All are needed because after a rotation any of them may be
    // the outermost on a world axis.
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{center.x + (i & 1 ? half.x : -half.x),
                        center.y + (i & 2 ? half.y : -half.y),
                        center.z + (i & 4 ? half.z : -half.z)};
      const Vec3 w = m.transformPoint(corner);
      for (int a = 0; a < 3; ++a) {
        s.min[a] = std::min(s.min[a], w[a]);
        s.max[a] = std::max(s.max[a], w[a]);
      }
    }
    out.shapes.push_back(s);
  }
  for (const engine::NodeDef& child : def.children)
    walk(child, m, false, out);
}

// The template at board position `at`; `seated` puts an entity on its cell the
// way the board generator does (a model of height s stands (s - 1) / 2 up).
Placed place(const engine::NodeDef& root, Vec3 at, bool seated) {
  // With a scale y of 2 the template is raised by 0.5, and with 0.5 it is lowered by 0.25, so a
  // centred unit model keeps its underside at -0.5 in both cases. Scales within 0.01 of 1 are left
  // where they are.
  if (seated && std::fabs(root.scale.y - 1) >= 0.01f) at.y += (root.scale.y - 1) * 0.5f;
  Placed p;
  walk(root, engine::Mat4::translation(at), true, p);
  return p;
}

// What a neighbouring cell's surroundings query sees: a sphere of radius 1
// at ground level around that cell's centre.
bool seenFromEveryNeighbour(const Shape& s) {
  // All four side neighbours have to find the shape, since a push can come from any of them;
  // diagonal cells are not considered.
  for (Vec3 c : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
    float d2 = 0;
    for (int a = 0; a < 3; ++a) {
      // Distance from the centre to the box along one axis, zero when the centre lies within its
      // extent. For a box from -0.49 to 0.49 and a centre at x = 1 the candidates are -1.49, 0 and
      // 0.51, so d is 0.51.
      const float d = std::max({s.min[a] - c[a], 0.0f, c[a] - s.max[a]});
      d2 += d * d;
    }
    // Squared distances are compared, which needs no root because the radius is 1. A box that
    // merely touches the sphere counts as not found.
    if (d2 >= 1.0f) return false;
  }
  return true;
}

// Bit flags that are combined in ColliderRule::reach, each switching on one geometric check in
// checkColliders(). With 0 only the node, layer, tag and trigger flag are compared.
enum Reach : unsigned {
  kSpansBeams = 1,   // stands across the height at which beams cross the board
  kUnderBeams = 2,   // stays clear below it
  kStopsPushes = 4,  // a neighbour's surroundings query finds it
  kInsideCell = 8,   // leaves room to the neighbouring cells' colliders
};

// Expected state of one collider. The node is "" for the root, matching Shape::node, and should
// appear once per template because the lookup by name returns a single shape.
struct ColliderRule {
  std::string node;
  int layer;
  std::string tag;
  bool trigger;
  unsigned reach;
};

// The collider list is complete: an extra collider in the template fails just as a missing one
// does, and an empty list demands that there are none.
struct TemplateRule {
  std::string path;  // under a biome folder, or a shared path
  std::vector<ColliderRule> colliders;
  // Checked in both directions: true requires a Selectable on the root and false forbids one.
  bool selectableRoot;
};

// A full obstacle: it cuts beams, is noticed by pushes from all sides and keeps clear of the cells
// around it.
const unsigned kBlock = kSpansBeams | kStopsPushes | kInsideCell;

const std::vector<TemplateRule> kBiomeRules = {
    {"platform", {{"", kPlatform, "platform", false, kUnderBeams}}, false},
    {"entityObisidian", {{"", kObsidian, "obsidian", false, kBlock}}, true},
    {"entityHalfObisidian",
     {{"", kObsidian, "obsidian", false, kUnderBeams | kStopsPushes | kInsideCell}},
     true},
    {"entityStone", {{"", kStone, "stone", false, kBlock}}, true},
    {"entityWood", {{"", kWood, "wood", false, kBlock}}, true},
    {"entityPlant", {{"", kPlant, "plant", false, kBlock}}, true},
    {"entityLens",
     {{"LensBody", kAbsorber, "lens", false, kSpansBeams | kInsideCell},
      // Fills the cell through the beams' height, so a beam entering the cell stops there; the
      // source's own beam ignores it.
      {"LensBase", kAbsorber, "lens", false, kSpansBeams | kStopsPushes | kInsideCell}},
     true},
    {"entityMirror", {{"MirrorSurface", kMirror, "mirror", false, kBlock}}, true},
    {"entityPrism",
     {{"PrismOptics", kFire, "prism", false, kBlock},
      {"Prism", kPrism, "prism", false, kSpansBeams | kInsideCell}},
     true},
    {"RotationPlatform", {}, false},
    {"direction",
     {{"ArrowForward", kSelectable, "Untagged", true, 0},
      {"ArrowRight", kSelectable, "Untagged", true, 0},
      {"ArrowLeft", kSelectable, "Untagged", true, 0},
      {"ArrowBackward", kSelectable, "Untagged", true, 0}},
     false},
    {"rotation",
     {{"RotateLeft", kSelectable, "Untagged", true, 0},
      {"RotateRight", kSelectable, "Untagged", true, 0}},
     false},
    {"_GameEnvironment", {}, false},
};

// These paths are complete and are checked once each. The walls entry leaves out kStopsPushes
// because this table measures templates at height 0, while border walls stand at -1; the beam test
// below checks them there.
const std::vector<TemplateRule> kSharedRules = {
    {std::string(XConst::PREFAB_WALLS), {{"", kWall, "wall", false, kUnderBeams}}, false},
    {std::string(XConst::PREFAB_ENTITY_NONE), {}, true},
    {std::string(XConst::PREFAB_ENTITY_UNKNOWN),
     {{"", kUnknown, "Untagged", false, kSpansBeams | kInsideCell}},
     true},
    {std::string(XConst::PREFAB_ENTITY_STAR),
     {{"", kSelectable, "star", true, kSpansBeams | kInsideCell}},
     true},
    {std::string(XConst::PREFAB_LAYER_ICE), {{"", kIce, "ice", false, kBlock}}, false},
    {std::string(XConst::PREFAB_LAYER_FIRE),
     {{"", kFire, "fire", true, kStopsPushes | kInsideCell}},
     true},
    {std::string(XConst::PREFAB_ENTITY_WATER),
     {{"", kWater, "water", true, kUnderBeams | kInsideCell},
      {"WaterGraphic", kWater, "water", true, kUnderBeams | kInsideCell}},
     true},
    // Code rescales falls to the board's side, so only their kind is checked.
    {std::string(XConst::PREFAB_ENTITY_WATERFALL),
     {{"", kWater, "water", true, 0}, {"WaterFallGraphic", kWater, "water", true, 0}},
     true},
    {std::string(XConst::PREFAB_ENTITY_PLANT_FRUIT),
     {{"FruitBody", kFruit, "fruit", false, 0}},
     true},
    {std::string(XConst::PREFAB_ENTITY_LIGHT), {{"", kLight, "Untagged", true, 0}}, false},
};

// Looks at this node's own components only, not at those of its children.
bool hasComponent(const engine::NodeDef& def, const std::string& type) {
  return std::any_of(def.components.begin(), def.components.end(),
                     [&](const engine::ComponentDef& c) { return c.type == type; });
}

// The member order matters: res is declared before scene and is therefore destroyed after it, so
// instantiated nodes are gone before the resources they came from.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    // Readers must be in place before the first load. The callback records the name of each node
    // that receives a GameController, which lets the scene test count them.
    content::registerContentReaders(
        res.components(), [this](engine::Node& n) { gameControllerNodes.push_back(n.name()); });
  }

  // Loads a definition without creating nodes. A failed load is reported and an empty definition
  // is returned, so callers can go on and report what else is wrong; they must expect it to have
  // no children and no components.
  const engine::NodeDef& def(const std::string& path) {
    std::string error;
    auto t = res.loadTemplate(path, &error);
    if (!t) {
      ADD_FAILURE() << path << ": " << error;
      static const engine::NodeDef empty;
      return empty;
    }
    // Holding the shared pointer keeps the returned reference valid until the test ends, even
    // after further calls to def() have made the vector grow.
    defs.push_back(t);
    return t->root;
  }

  // The height beams cross the board at, and half their thickness: a light
  // source's beam starts at its turning part.
  void beamBand(float& y, float& half) {
    // The base lens sets the height for all biomes, so a biome whose parts sit at another height
    // is measured against the shared value and not against its own lens.
    y = place(def(kBase + "entityLens"), {}, true).origin("Lens").y;
    const Placed beam = place(def(kShared + "Light"), {}, false);
    half = beam.shapes.empty() ? 0 : (beam.shapes[0].max.y - beam.shapes[0].min.y) * 0.5f;
  }

  // Runs one rule against one template. The ASSERT lines leave only this helper, so a broken
  // template does not keep the caller from checking the rest.
  void checkColliders(const TemplateRule& rule, const std::string& path) {
    SCOPED_TRACE(path);
    const engine::NodeDef& root = def(path);
    EXPECT_EQ(hasComponent(root, "Selectable"), rule.selectableRoot)
        << "every board entity carries its own selection handle at its root (an ice layer "
           "must not, or it would take the taps of the entity inside)";
    float beamY = 0, beamHalf = 0;
    beamBand(beamY, beamHalf);
    // The template is placed on the cell at the origin, which is why the limits below can be
    // written as plain coordinates around zero.
    const Placed p = place(root, {}, true);
    // Equal counts, together with every rule finding its node below, show that rules and colliders
    // match one to one.
    ASSERT_EQ(p.shapes.size(), rule.colliders.size()) << "stray or missing colliders";
    for (const ColliderRule& c : rule.colliders) {
      SCOPED_TRACE("collider on \"" + c.node + "\"");
      const Shape* s = p.shape(c.node);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->layer, c.layer);
      EXPECT_EQ(s->tag, c.tag);
      EXPECT_EQ(s->trigger, c.trigger);
      // The collider must cover the full thickness of the beam. If the beam ran at 0.4 with a half
      // thickness of 0.05, the box would have to reach from 0.35 or lower to 0.45 or higher.
      if (c.reach & kSpansBeams) {
        EXPECT_LE(s->min.y, beamY - beamHalf);
        EXPECT_GE(s->max.y, beamY + beamHalf);
      }
      // Staying below the beam is not enough, because colliders within the contact offset already
      // report a contact. With the same sample beam the top would have to be under 0.34.
      if (c.reach & kUnderBeams) {
        EXPECT_LT(s->max.y, beamY - beamHalf - kContactOffset);
      }
      if (c.reach & kStopsPushes) {
        EXPECT_TRUE(seenFromEveryNeighbour(*s));
      }
      if (c.reach & kInsideCell) {
        // Only x and z are limited, to 0.49 either way, which leaves at least 0.02 between two
        // such colliders in adjacent cells. Height is free here.
        for (int a : {0, 2}) {
          EXPECT_LE(s->max[a], 0.5f - kContactOffset);
          EXPECT_GE(s->min[a], -0.5f + kContactOffset);
        }
      }
      // Fruit falling onto any block must still come to rest low enough to land.
      if (!s->trigger && (c.reach & kInsideCell)) {
        const Placed fruit = place(def(std::string(XConst::PREFAB_ENTITY_PLANT_FRUIT)), {}, false);
        // The fruit is placed at the origin, so its right edge serves as its radius, provided its
        // collider is centred. A radius of 0.2 would allow blocks up to 0.8 high.
        const float radius = fruit.shapes.empty() ? 0 : fruit.shapes[0].max.x;
        EXPECT_LE(s->max.y + radius, kFruitLandingHeight);
      }
    }
  }

  engine::Resources res{engine::ResourceRoot(content::resourceDir())};
  engine::Scene scene;
  std::vector<std::string> gameControllerNodes;
  std::vector<std::shared_ptr<const engine::TemplateDef>> defs;
};

TEST_F(ContentTest, EveryTemplateInstantiatesCleanly) {
  std::vector<std::string> paths = content::templatesUnder("_TarselContent");
  const auto board = content::templatesUnder("_ResourceBoard");
  paths.insert(paths.end(), board.begin(), board.end());
  // A missing folder yields an empty list, and the loop would then pass without testing anything;
  // the lower bound rules that out.
  ASSERT_GT(paths.size(), 200u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The capture is new for each template, so a logged line is blamed on the path that caused it.
    // Anything other than Info fails, even when the instantiation itself succeeded.
    engine::LogCapture log;
    std::string error;
    engine::Node* copy = res.instantiate(scene, path, nullptr, &error);
    ASSERT_NE(copy, nullptr) << error;
    for (const auto& line : log.lines())
      EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    // Each copy is removed at once, so the next template is instantiated without leftovers from
    // this one.
    scene.destroyImmediate(copy);
  }
}

TEST_F(ContentTest, EveryBiomeHasEveryTemplateAsAVariantOfTheBase) {
  for (const std::string& folder : kBiomeFolders) {
    for (const std::string& name : kBiomeTemplates) {
      SCOPED_TRACE(folder + name);
      // The file is parsed directly because the check concerns what the variant itself declares in
      // "extends".
      std::ifstream file(content::resourceDir() / (folder + name + ".json"));
      ASSERT_TRUE(file.good());
      // With exceptions switched off, malformed JSON gives a discarded value, which the is_object
      // check then reports as an ordinary failure.
      const json doc = json::parse(file, nullptr, false);
      ASSERT_TRUE(doc.is_object());
      // A variant of another template's base would build the wrong entity.
      EXPECT_EQ(doc.value("extends", ""), kBase + name);
      const engine::NodeDef& variant = def(folder + name);
      ASSERT_FALSE(variant.children.empty());
      // Last, so it never becomes the part that turns or a numbered child.
      EXPECT_EQ(variant.children.back().name, "Palette");
      EXPECT_TRUE(hasComponent(variant.children.back(), "Image"));
    }
  }
}

TEST_F(ContentTest, CollidersSitWhereBeamsPushesAndWaterExpectThem) {
  for (const std::string& folder : kBiomeFolders) {
    for (const TemplateRule& rule : kBiomeRules)
      checkColliders(rule, folder + rule.path);
  }
  for (const TemplateRule& rule : kBiomeRules)
    checkColliders(rule, kBase + rule.path);
  for (const TemplateRule& rule : kSharedRules)
    checkColliders(rule, rule.path);
}

TEST_F(ContentTest, BeamsMeetOpticsAtBeamHeightWithoutCuttingThemselves) {
  float beamY = 0, beamHalf = 0;
  beamBand(beamY, beamHalf);
  // beamBand() reports 0 when the beam has no collider, and the limits derived from it would then
  // be too lenient.
  EXPECT_GT(beamHalf, 0);

  // A segment is scaled to (1, 1, length) about its midpoint: one unit along
  // +z, centred, on the beams' layer.
  const Placed beam = place(def(kShared + "Light"), {}, false);
  ASSERT_EQ(beam.shapes.size(), 1u);
  EXPECT_FLOAT_EQ(beam.shapes[0].min.z, -0.5f);
  EXPECT_FLOAT_EQ(beam.shapes[0].max.z, 0.5f);
  EXPECT_EQ(def(kShared + "Light").children.size(), 3u) << "core, glow, sparkles";

  for (const std::string& folder : kBiomeFolders) {
    SCOPED_TRACE(folder);
    // Reflections start at the mirror's collider object, which must be at
    // beam height in the middle of the cell.
    const Placed mirror = place(def(folder + "entityMirror"), {}, true);
    const Vec3 m = mirror.origin("MirrorSurface");
    EXPECT_NEAR(m.y, beamY, 1e-4);
    EXPECT_NEAR(m.x, 0, 1e-4);
    EXPECT_NEAR(m.z, 0, 1e-4);

    // The source's own beam starts 0.025 ahead of the turning part; nothing
    // of the turning part may touch it, or it would cut its own beam (the
    // base, which the beam is told to ignore, may).
    const Placed lens = place(def(folder + "entityLens"), {}, true);
    EXPECT_NEAR(lens.origin("Lens").y, beamY, 1e-4);
    const Shape* body = lens.shape("LensBody");
    ASSERT_NE(body, nullptr);
    // That leaves the body an upper limit of 0.015 along z.
    EXPECT_LT(body->max.z, 0.025f - kContactOffset);

    // Split beams start at the parent of "Prism"; the entering beam ends on
    // the outer shell without reaching the absorbing core.
    const Placed prism = place(def(folder + "entityPrism"), {}, true);
    EXPECT_NEAR(prism.origin("PrismOptics").y, beamY, 1e-4);
    const Shape* shell = prism.shape("PrismOptics");
    const Shape* core = prism.shape("Prism");
    ASSERT_TRUE(shell && core);
    // The shell has to stand out by more than the contact offset on all four sides, since a beam
    // may enter from any of them.
    for (int a : {0, 2}) {
      EXPECT_GT(shell->max[a], core->max[a] + kContactOffset);
      EXPECT_LT(shell->min[a], core->min[a] - kContactOffset);
    }
  }

  // Border walls stand one cell lower than gap blocks and must still stop a
  // push off the board.
  const Placed border = place(def(std::string(XConst::PREFAB_WALLS)), {0, -1, 0}, false);
  ASSERT_EQ(border.shapes.size(), 1u);
  EXPECT_TRUE(seenFromEveryNeighbour(border.shapes[0]));

  // Water lies on the platform without touching it: a source that touches
  // anything never grows back.
  const Placed platform = place(def(kBase + "platform"), {}, false);
  const Placed water = place(def(std::string(XConst::PREFAB_ENTITY_WATER)), {}, true);
  ASSERT_FALSE(platform.shapes.empty());
  for (const Shape& s : water.shapes)
    EXPECT_GT(s.min.y, platform.shapes[0].max.y + kContactOffset);
}

TEST_F(ContentTest, ChildLayoutsTheBehavioursLookUp) {
  // Returns null after recording a failure, so each caller asserts on the pointer before using it.
  // The copies are left in the scene until the fixture is destroyed.
  auto instantiate = [&](const std::string& path) {
    std::string error;
    engine::Node* n = res.instantiate(scene, path, nullptr, &error);
    EXPECT_NE(n, nullptr) << path << ": " << error;
    return n;
  };
  // A copy of the biome list with the base folder added, because the base templates must have the
  // same layout as their variants.
  std::vector<std::string> biomes = kBiomeFolders;
  biomes.push_back(kBase);
  for (const std::string& folder : biomes) {
    SCOPED_TRACE(folder);
    engine::Node* lens = instantiate(folder + "entityLens");
    ASSERT_TRUE(lens && lens->childCount() > 0);
    EXPECT_EQ(lens->child(0)->name(), "Lens");
    EXPECT_GT(lens->child(0)->childCount(), 0u);
    EXPECT_TRUE(lens->findDescendant("CloudStatic") && lens->findDescendant("LensGlow"));

    engine::Node* mirror = instantiate(folder + "entityMirror");
    ASSERT_TRUE(mirror && mirror->childCount() > 0);
    engine::Node* surface = mirror->findDescendant("MirrorSurface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->parent(), mirror->child(0)) << "the turning part's forward is the normal";
    EXPECT_TRUE(mirror->findDescendant("CloudStatic") && mirror->findDescendant("mirrorCylinder"));

    engine::Node* prism = instantiate(folder + "entityPrism");
    ASSERT_TRUE(prism && prism->childCount() > 0);
    engine::Node* core = prism->findDescendant("Prism");
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->isChildOf(prism->child(0))) << "split headings assume it never turns";

    engine::Node* plant = instantiate(folder + "entityPlant");
    ASSERT_NE(plant, nullptr);
    engine::Node* model = plant->findDescendant(XConst::GO_ENTITY_PLANT);
    ASSERT_TRUE(model && model->childCount() > 0);
    const engine::Node* trees = model->child(0);
    ASSERT_GE(trees->childCount(), 3u);
    // The last two models are the tall ones: with five children, indices 0 to 2 must stay below 2
    // and indices 3 and 4 must exceed it. The assertion of at least three children keeps this
    // unsigned subtraction from wrapping and leaves at least one short model.
    const size_t tall = trees->childCount() - 2;
    for (size_t i = 0; i < trees->childCount(); ++i) {
      EXPECT_FALSE(trees->child(i)->activeSelf());
      // Scale y is the model height in cells; an ice layer on a plant is 2 high.
      if (i < tall) {
        EXPECT_LT(trees->child(i)->localScale().y, 2.0f);
      } else {
        EXPECT_GT(trees->child(i)->localScale().y, 2.0f);
      }
    }
    ASSERT_NE(plant->findDescendant("GrowVfx"), nullptr);
    EXPECT_FALSE(plant->findDescendant("GrowVfx")->activeSelf());

    engine::Node* wood = instantiate(folder + "entityWood");
    ASSERT_TRUE(wood && wood->childCount() > 0);
    EXPECT_EQ(wood->child(0)->name(), "Wood");
    EXPECT_GT(wood->child(0)->childCount(), 0u) << "the fire reads the meshes under Wood";
    ASSERT_NE(wood->findDescendant("WoodVfx"), nullptr);
    EXPECT_FALSE(wood->findDescendant("WoodVfx")->activeSelf());

    engine::Node* half = instantiate(folder + "entityHalfObisidian");
    engine::Node* full = instantiate(folder + "entityObisidian");
    ASSERT_TRUE(half && full);
    EXPECT_LT(half->localScale().y, full->localScale().y);

    engine::Node* direction = instantiate(folder + "direction");
    ASSERT_NE(direction, nullptr);
    for (const char* arrow : {"ArrowForward", "ArrowRight", "ArrowLeft", "ArrowBackward"})
      EXPECT_NE(direction->findChild(arrow), nullptr) << arrow;
    engine::Node* rotation = instantiate(folder + "rotation");
    ASSERT_NE(rotation, nullptr);
    for (const char* arrow : {"RotateLeft", "RotateRight"}) {
      ASSERT_NE(rotation->findChild(arrow), nullptr) << arrow;
      EXPECT_TRUE(rotation->findChild(arrow)->activeSelf());
    }
    engine::Node* environment = instantiate(folder + "_GameEnvironment");
    ASSERT_TRUE(environment && environment->childCount() > 1) << "child 0 carries the rays";
  }

  engine::Node* star = instantiate(std::string(XConst::PREFAB_ENTITY_STAR));
  ASSERT_NE(star, nullptr);
  ASSERT_NE(star->findDescendant(XConst::GO_ENTITY_STAR), nullptr);
  for (const char* fx : {"ParticlesDie", "ParticlesIdle", "ParticlesPick", "ParticlesPickFinish",
                         "ParticlesMove", "ParticlesMoveFinish"}) {
    engine::Node* n = star->findDescendant(fx);
    ASSERT_NE(n, nullptr) << fx;
    // Of these effects only ParticlesIdle may be active at the start; the others must be inactive.
    EXPECT_EQ(n->activeSelf(), std::string(fx) == "ParticlesIdle") << fx;
  }

  engine::Node* water = instantiate(std::string(XConst::PREFAB_ENTITY_WATER));
  ASSERT_TRUE(water && water->childCount() > 0);
  EXPECT_EQ(water->child(0)->name(), "WaterGraphic");
  ASSERT_NE(water->findDescendant("LiquidSourceParticle"), nullptr);
  EXPECT_FALSE(water->findDescendant("LiquidSourceParticle")->activeSelf());

  const engine::NodeDef& fruit = def(std::string(XConst::PREFAB_ENTITY_PLANT_FRUIT));
  auto body = std::find_if(fruit.components.begin(), fruit.components.end(),
                           [](const engine::ComponentDef& c) { return c.type == "RigidBody"; });
  ASSERT_NE(body, fruit.components.end());
  // The defaults are the opposite of what is expected, so leaving either member out of the
  // template fails instead of passing unnoticed.
  EXPECT_TRUE(body->members.value("useGravity", false));
  EXPECT_FALSE(body->members.value("isKinematic", true));

  engine::Node* board = instantiate(std::string(XConst::PREFAB_RESOUORCE_BOARD));
  ASSERT_TRUE(board && board->childCount() > 0 && board->child(0)->childCount() > 0)
      << "root / panel / slot container";
  engine::Node* item = instantiate(std::string(XConst::PREFAB_RESOURCE));
  ASSERT_TRUE(item && item->childCount() >= 2) << "icon holder, then frame";
  EXPECT_NE(item->child(1)->getComponent<engine::Image>(), nullptr);
}

TEST_F(ContentTest, IndicatorsAreTellApartByColourAndShape) {
  struct Icon {
    std::string path;
    engine::Color color;
    std::string sprite;
  };
  // Icons from both folders go into one list, so a light indicator is also compared with the water
  // indicators.
  std::vector<Icon> icons;
  const std::pair<std::string_view, int> folders[] = {
      {XConst::PREFAB_RESOURCE_INDICATOR_LIGHT, XConst::LIGHT_INDICATOR_COUNT},
      {XConst::PREFAB_RESOURCE_INDICATOR_WATER, XConst::WATER_INDICATOR_COUNT}};
  for (const auto& [folder, count] : folders) {
    const std::vector<std::string> paths = res.listTemplates(folder);
    // The level start picks exactly this many, each at most once.
    ASSERT_EQ(paths.size(), static_cast<size_t>(count)) << folder;
    for (const std::string& path : paths) {
      std::string error;
      engine::Node* n = res.instantiate(scene, path, nullptr, &error);
      ASSERT_NE(n, nullptr) << error;
      const auto* image = n->getComponent<engine::Image>();
      ASSERT_NE(image, nullptr) << path << ": the kind's colour is the icon image's colour";
      icons.push_back({path, image->color, image->sprite});
    }
  }
  for (size_t i = 0; i < icons.size(); ++i) {
    EXPECT_FALSE(icons[i].sprite.empty()) << icons[i].path;
    EXPECT_EQ(icons[i].color.a, 1.0f) << icons[i].path;
    // Starting at i + 1 visits each pair once and never compares an icon with itself.
    for (size_t j = i + 1; j < icons.size(); ++j) {
      SCOPED_TRACE(icons[i].path + " / " + icons[j].path);
      EXPECT_NE(icons[i].sprite, icons[j].sprite);
      const float dr = icons[i].color.r - icons[j].color.r;
      const float dg = icons[i].color.g - icons[j].color.g;
      const float db = icons[i].color.b - icons[j].color.b;
      // Straight-line distance in RGB, with alpha left out. A difference of 0.05 in all three
      // channels gives about 0.087 and fails, while 0.06 gives about 0.104 and passes.
      EXPECT_GT(std::sqrt(dr * dr + dg * dg + db * db), 0.1f);
    }
  }
  EXPECT_NE(res.loadTemplate(XConst::PREFAB_RESOURCE_INDICATOR_DUMMY), nullptr);
}

TEST_F(ContentTest, GameSceneHoldsEveryObjectTheControllerLooksUp) {
  std::string error;
  ASSERT_TRUE(res.loadScene(scene, XConst::SCENE_GAMEPLAY, &error)) << error;
  engine::Node* root = scene.find("_DevGameScene");
  ASSERT_NE(root, nullptr);
  // Filled by the reader callback while the scene loads; comparing the whole list also catches a
  // second controller elsewhere in the scene.
  EXPECT_EQ(gameControllerNodes, std::vector<std::string>{"GameController"});
  engine::Node* controller = root->findDescendant("GameController");
  ASSERT_TRUE(controller && controller->parent());

  // Each object is looked up by name among the descendants of its parent.
  const std::pair<const char*, const char*> lookups[] = {
      {"Canvas", "_DevGameScene"},
      {"MapCenter", "_DevGameScene"},
      {"TouchInput", "_DevGameScene"},
      {"MainCamera", "MapCenter"},
      {"AudioHolder", "MainCamera"},
      {"TutorialHand", "MainCamera"},
      {"FruitCollectionTarget", "MainCamera"},
      {"StarCollectionTarget", "MainCamera"},
      {"CollectionButtonIndicator", "MainCamera"},
      {"LifeGainAnim", "MainCamera"},
      {"VfxStars", "MapCenter"},
      {"VfxLevelSuccess", "MapCenter"},
      {"Dialogs", "Canvas"},
      {"GuiTop", "Canvas"},
      {"GuiBottom", "Canvas"},
      {"SettingsArea", "Canvas"},
      {"TxtLevel", "GuiTop"},
      {"TxtMovesLeft", "GuiTop"},
      {"TxtBonusMovesLeft", "GuiTop"},
      {"IconLife", "GuiTop"},
      {"FxFlareIcon", "GuiTop"},
      {"StarsParent", "GuiTop"},
      {"StarHolder", "GuiTop"},
      {"ImgStarBase1", "GuiTop"},
      {"ImgStarBase2", "GuiTop"},
      {"ImgStarBase3", "GuiTop"},
      {"FruitsParent", "GuiTop"},
      {"ImgFruitCount", "FruitsParent"},
      {"TxtFruitCount", "FruitsParent"},
      {"TxtFruitCountMax", "FruitsParent"},
      {"ImgBonusStar1", "GuiTop"},
      {"ImgBonusStar2", "GuiTop"},
      {"ImgBonusStar3", "GuiTop"},
      {"ImgBonusStarStatic", "GuiTop"},
      {"BtnCollectFruits", "GuiBottom"},
      {"BtnHint", "GuiBottom"},
      {"DialogLevelFailed", "Dialogs"},
      {"DialogLevelSuccess", "Dialogs"},
      {"DialogConfirmExit", "Dialogs"},
      {"MenuNoLife", "Dialogs"},
      {"MenuMarket", "Dialogs"},
      {"ImgBlackBg", "Dialogs"},
  };
  for (const auto& [name, parentName] : lookups) {
    // The root is already in hand, so it is used directly; other parents are searched for beneath
    // it.
    engine::Node* parent =
        std::string(parentName) == "_DevGameScene" ? root : root->findDescendant(parentName);
    ASSERT_NE(parent, nullptr) << parentName;
    EXPECT_NE(parent->findDescendant(name), nullptr) << name << " under " << parentName;
  }
  for (const char* slot : {"ImgStarBase1", "ImgStarBase2", "ImgStarBase3"})
    EXPECT_NE(root->findDescendant(slot)->findChild("ImgStar"), nullptr) << slot;
  EXPECT_GE(root->findDescendant("VfxStars")->childCount(),
            static_cast<size_t>(XConst::VFX_STAR_COUNT));
  for (engine::Node* burst : root->findDescendant("VfxStars")->children())
    EXPECT_GE(burst->childCount(), 3u) << "one effect per star";
  EXPECT_GE(root->findDescendant("VfxLevelSuccess")->childCount(),
            static_cast<size_t>(XConst::VFX_LEVEL_SUCCESS_COUNT));

  engine::Node* map = controller->parent()->findChild("PrefabMap");
  ASSERT_NE(map, nullptr) << "the board container sits beside the controller";
  for (const char* name :
       {"platforms", "walls", "liquids", "entities", "indicators", "lights", "Direction",
        "TouchConsumingLayer", "Rotation", "easterEggs", "NonSelectableVfx", "TutorialHand"})
    EXPECT_NE(map->findDescendant(name), nullptr) << name;
  EXPECT_NE(controller->parent()->findChild("Agents"), nullptr);

  // Pushes follow the movement control's own axes, so it must stay square to
  // the board; both controls start hidden.
  engine::Node* direction = map->findChild(XConst::GO_DIRECTION);
  engine::Node* rotation = map->findChild(XConst::GO_ROTATION);
  ASSERT_TRUE(direction && rotation);
  // Both are unit directions, so a tiny distance between them means the control faces +z with
  // practically no turn.
  EXPECT_LT(Vec3::distance(direction->forward(), Vec3::forward()), 1e-5f);
  EXPECT_NE(direction->findChild("ArrowForward"), nullptr);
  EXPECT_NE(rotation->findChild("RotateRight"), nullptr);
  EXPECT_FALSE(direction->activeSelf());
  EXPECT_FALSE(rotation->activeSelf());

  // The camera hangs behind and above the pivot and looks down past it at
  // the board's middle, which lies 3 below the pivot.
  engine::Node* pivot = root->findDescendant(XConst::GO_MAP_CENTER);
  engine::Node* camera = pivot->findDescendant(XConst::GO_MAIN_CAMERA);
  EXPECT_GT(camera->position().y, pivot->position().y);
  EXPECT_LT(camera->position().z, pivot->position().z);
  const Vec3 from = camera->position(), ahead = camera->forward();
  // A view direction that is level or points upwards never meets the board ahead of the camera,
  // and a level one would divide by zero below.
  ASSERT_LT(ahead.y, 0);
  // Follows the view ray down to the board's height. With the pivot at 0, the camera at 9 and
  // ahead.y at -0.8, the factor is -12 / -0.8 = 15, which lands at 9 - 12 = -3. The height
  // therefore matches by construction, and the distance check below really limits the sideways and
  // forward error.
  const Vec3 onBoard = from + ahead * ((pivot->position().y - 3 - from.y) / ahead.y);
  EXPECT_LT(Vec3::distance(onBoard, pivot->position() - Vec3{0, 3, 0}), 1.0f);
}

}  // namespace
}  // namespace tarsel
