#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"
#include "game/level/LevelUtils.h"
#include "game/level/MapEntity.h"
#include "tests/game/content/ContentSupport.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;

// The numbers of the level files present. Chapters are written apart, so
// the numbers may skip a chapter until every one is in.
std::vector<int> shippedLevels() {
  std::vector<int> numbers;
  for (int n = 1; n <= XConst::MAX_LEVEL_COUNT; ++n)
    if (std::filesystem::exists(content::resourceDir() / "_TarselContent" / "XLevels" /
                                std::to_string(n)))
      numbers.push_back(n);
  return numbers;
}

// Level files 1, 2, ... as long as they go on: the game ends where they do.
int shippedLevelCount() {
  const std::filesystem::path dir = content::resourceDir() / "_TarselContent" / "XLevels";
  int n = 0;
  while (std::filesystem::exists(dir / std::to_string(n + 1)))
    ++n;
  return n;
}
const int kShippedLevels = shippedLevelCount();

// Cell steps of the eight headings: heading k is k x 45 degrees, +z turning
// towards +x.
constexpr int kStep[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// The levels on paper: beams walk from cell to cell, mirrors reflect on their
// heading's plane, prisms split, plants and blocks stop light, stars let it
// through, half obsidian lies under it, ice stops light until a beam has
// reached it and then melts (a frozen source shines from then on), gaps let
// light over them but stop pushes. Enough to tell whether a written solution
// can work; the headless player replays the real thing. Water and fire are
// not modelled: see simulatesEverything().
class PaperBoard {
 public:
  struct Piece {
    Type type;
    int x, z, heading;
    int emits = -1;
    std::vector<int> needs;
    bool frozen = false;    // in ice: dark and lit by nothing until a beam melts it
    bool gone = false;      // picked or killed star
    bool complete = false;  // plant grown, star picked
  };

  explicit PaperBoard(const GameLevel& level) : size_(level.mapSize) {
    for (const auto& e : level.mapItemList)
      pieces_.push_back({e->entityType, e->x, e->z, static_cast<int>(e->currentRotation),
                         e->resource ? e->resource->id : -1, needsOf(*e), e->hasIceLayer});
  }

  // Water sources and wooden blocks are on the board: water flow and burning
  // are beyond this model, so it can check a solution's moves but not its win.
  bool simulatesEverything() const {
    for (const Piece& p : pieces_)
      if (p.type == Type::WATER_SOURCE || p.type == Type::WOOD) return false;
    return true;
  }

  // Water carries ice, and whatever it encases, along its flow. This model
  // leaves such pieces where they started, so it can follow the moves only
  // up to the first one that names a piece the water has carried off.
  bool drifts() const {
    bool water = false, ice = false;
    for (const Piece& p : pieces_) {
      water = water || p.type == Type::WATER_SOURCE;
      ice = ice || p.frozen || p.type == Type::ICE;
    }
    return water && ice;
  }

  // Lights the board; plants and stars that get everything complete. A
  // complete plant stays complete, a picked star leaves the board.
  void settle() {
    std::map<size_t, std::set<int>> lit;
    // Melted ice lets a frozen source shine, so light again until none melts.
    for (bool melted = true; melted;) {
      lit.clear();
      shine(lit);
      melted = false;
      for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].frozen && !lit[i].empty()) {
          pieces_[i].frozen = false;
          melted = true;
        }
    }
    for (size_t i = 0; i < pieces_.size(); ++i) {
      Piece& p = pieces_[i];
      if (p.complete || p.gone || p.frozen || p.needs.empty()) continue;
      bool all = true;
      for (int id : p.needs)
        all = all && lit[i].count(id) > 0;
      if (!all) continue;
      p.complete = true;
      if (isStar(p)) p.gone = true;
    }
  }

  // "x,z:cw" and the like; false with the reason when the player could not do it.
  bool play(const std::string& move, std::string& why) {
    int x = 0, z = 0;
    char comma = 0, colon = 0;
    std::string op;
    std::istringstream in(move);
    if (!(in >> x >> comma >> z >> colon >> op) || comma != ',' || colon != ':') {
      why = "not a move";
      return false;
    }
    Piece* p = solidAt(x, z);
    if (!p) {
      why = "nothing to move there";
      return false;
    }
    if (op == "cw" || op == "ccw") {
      if (p->type != Type::LENS && p->type != Type::MIRROR) {
        why = "only light sources and mirrors turn";
        return false;
      }
      p->heading = (p->heading + (op == "cw" ? 1 : 7)) % 8;
      return true;
    }
    const std::map<std::string, std::pair<int, int>> pushes = {
        {"+x", {1, 0}}, {"-x", {-1, 0}}, {"+z", {0, 1}}, {"-z", {0, -1}}};
    auto push = pushes.find(op);
    if (push == pushes.end()) {
      why = "unknown move " + op;
      return false;
    }
    if (p->type != Type::STONE && p->type != Type::WOOD) {
      why = "only stones and wooden blocks are pushed";
      return false;
    }
    const int tx = x + push->second.first, tz = z + push->second.second;
    // A block may be pushed onto a water source: it stands there and dams it.
    // Running water may have carried an ice block off; where to is beyond the
    // model, so an ice block on a board with water blocks no push.
    const Piece* there = solidAt(tx, tz);
    const bool drifted = there && there->type == Type::ICE && !simulatesEverything();
    if (!onBoard(tx, tz) || (there && there->type != Type::WATER_SOURCE && !drifted)) {
      why = "the way is blocked";
      return false;
    }
    // A block pushed onto a waiting star kills it.
    for (Piece& star : pieces_)
      if (isStar(star) && !star.gone && star.x == tx && star.z == tz) star.gone = true;
    p->x = tx;
    p->z = tz;
    return true;
  }

  int frozen() const {
    int n = 0;
    for (const Piece& p : pieces_)
      n += p.frozen ? 1 : 0;
    return n;
  }
  bool plantsComplete() const {
    for (const Piece& p : pieces_)
      if (p.type == Type::PLANT && !p.complete) return false;
    return true;
  }
  bool starsPicked() const {
    for (const Piece& p : pieces_)
      if (isStar(p) && !p.complete) return false;
    return true;
  }
  // As of the last settle: a mirror faced a beam and sent it back over itself.
  bool sentBack() const { return sentBack_; }
  // As of the last settle: two beams met on a cell or a corner. Whether one
  // then cuts the other is the engine's business, so no solution leans on it.
  bool beamsCross() const { return crossed_; }

 private:
  static bool isStar(const Piece& p) { return p.type == Type::STAR || p.type == Type::GAP_STAR; }
  static std::vector<int> needsOf(const MapEntity& e) {
    std::vector<int> ids;
    for (const auto& r : e.requirementList)
      ids.push_back(r.id);
    return ids;
  }
  bool onBoard(int x, int z) const { return x >= 0 && z >= 0 && x < size_ && z < size_; }
  // What stands on a cell and is in the way of a push (stars are not, but the
  // gap under a star over a gap is); a block that dams a water source is what
  // a tap there moves.
  Piece* solidAt(int x, int z) {
    Piece* found = nullptr;
    for (Piece& p : pieces_)
      if ((p.type == Type::GAP_STAR || (!p.gone && !isStar(p))) && p.x == x && p.z == z &&
          (!found || p.type != Type::WATER_SOURCE))
        found = &p;
    return found;
  }

  // What stands on a cell, stars included.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t at(int x, int z) const {
    for (size_t i = 0; i < pieces_.size(); ++i)
      if (!pieces_[i].gone && pieces_[i].x == x && pieces_[i].z == z) return i;
    return kNone;
  }

  // Walks every beam from its source: mirrors turn it, a prism stops it and
  // sends the same kind on at +90 and -90 degrees from its own centre (once;
  // a second beam into a lit prism just ends there).
  void shine(std::map<size_t, std::set<int>>& lit) {
    struct Beam {
      int x, z, dx, dz, kind;
    };
    std::vector<Beam> beams;
    for (const Piece& p : pieces_)
      if (p.type == Type::LENS && p.emits >= 0 && !p.frozen)
        beams.push_back({p.x, p.z, kStep[p.heading][0], kStep[p.heading][1], p.emits});
    std::set<size_t> split;
    std::map<std::pair<int, int>, int> cells, corners;
    sentBack_ = false;
    for (size_t b = 0; b < beams.size(); ++b) {
      auto [x, z, dx, dz, kind] = beams[b];
      for (int steps = 0; steps < 8 * size_; ++steps) {
        // A diagonal step passes the corner between four cells.
        if (dx != 0 && dz != 0) ++corners[{2 * x + dx, 2 * z + dz}];
        x += dx;
        z += dz;
        if (!onBoard(x, z)) break;
        const size_t i = at(x, z);
        if (i == kNone) {
          ++cells[{x, z}];
          continue;
        }
        const Piece& p = pieces_[i];
        if (p.frozen) {
          lit[i].insert(kind);
          break;
        }
        if (isStar(p) || p.type == Type::OBSIDIAN_HALF || p.type == Type::NONE ||
            p.type == Type::GAP) {
          if (isStar(p)) lit[i].insert(kind);
          ++cells[{x, z}];
          continue;
        }
        if (p.type == Type::MIRROR) {
          // r = d - 2 (d.n) n / (n.n); with these steps the factor is whole.
          const int nx = kStep[p.heading][0], nz = kStep[p.heading][1];
          const int dn = dx * nx + dz * nz;
          if (dn == 0) break;  // edge-on: the beam just ends
          const int k = 2 * dn / (nx * nx + nz * nz);
          sentBack_ = sentBack_ || (k * nx == 2 * dx && k * nz == 2 * dz);
          dx -= k * nx;
          dz -= k * nz;
          ++cells[{x, z}];
          continue;
        }
        if (p.type == Type::PRISM && split.insert(i).second) {
          beams.push_back({x, z, dz, -dx, kind});
          beams.push_back({x, z, -dz, dx, kind});
        }
        if (p.type == Type::PLANT) lit[i].insert(kind);
        break;
      }
    }
    crossed_ = false;
    for (const auto* counts : {&cells, &corners})
      for (const auto& [where, n] : *counts)
        crossed_ = crossed_ || n > 1;
  }

  int size_;
  std::vector<Piece> pieces_;
  bool sentBack_ = false, crossed_ = false;
};

class LevelContentTest : public ::testing::Test {
 protected:
  LevelContentTest() {
    content::registerContentReaders(res.components());
    previous = LevelUtils::SetTextProvider(LevelUtils::FromResources(res));
  }
  ~LevelContentTest() override { LevelUtils::SetTextProvider(previous); }

  std::unique_ptr<GameLevel> level(int number) {
    std::string error;
    auto l = LevelUtils::GetLevel(number - 1, &error);
    EXPECT_NE(l, nullptr) << "level " << number << ": " << error;
    return l;
  }

  engine::Resources res{engine::ResourceRoot(content::resourceDir())};
  LevelUtils::TextProvider previous;
};

TEST_F(LevelContentTest, ShippedLevelsKeepTheRulesTheGameReliesOn) {
  for (int n : shippedLevels()) {
    SCOPED_TRACE("level " + std::to_string(n));
    auto l = level(n);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->levelShortName, "lvl_" + std::to_string(n));
    EXPECT_EQ(l->GetLevelIndex(), n);
    EXPECT_GT(l->moveCount, 0);

    int stars = 0, fruit = 0;
    std::set<int> emitted;
    std::set<std::pair<int, int>> cells;
    for (const auto& e : l->mapItemList) {
      SCOPED_TRACE("entry at " + std::to_string(e->x) + "," + std::to_string(e->z));
      EXPECT_TRUE(e->x >= 0 && e->z >= 0 && e->x < l->mapSize && e->z < l->mapSize);
      EXPECT_TRUE(cells.insert({e->x, e->z}).second) << "two entries on one cell";
      EXPECT_NE(res.loadTemplate(e->GetEntityTypePath(l->GetBiomePath())), nullptr);
      if (e->IsStar()) ++stars;
      if (e->IsEntityType(Type::PLANT)) fruit += e->fruitCount;
      const bool light = e->IsEntityType(Type::LENS);
      if (light || e->IsEntityType(Type::WATER_SOURCE)) {
        ASSERT_TRUE(e->resource.has_value()) << "a source without a resource cannot be built";
        const int id = e->resource->id;
        EXPECT_TRUE(light ? id >= 0 && id <= 4 : id >= 10 && id <= 19) << id;
        // The first of two sources of one kind would show an empty board.
        EXPECT_TRUE(emitted.insert(id).second) << "two sources of kind " << id;
      } else {
        EXPECT_FALSE(e->resource.has_value());
      }
      if (e->HasRequirementList()) {
        EXPECT_FALSE(e->requirementList.empty());
      } else {
        EXPECT_TRUE(e->requirementList.empty());
      }
    }
    // Every requirement is something a source of this level emits.
    for (const auto& e : l->mapItemList)
      for (const auto& r : e->requirementList) {
        EXPECT_TRUE(emitted.count(r.id)) << "nothing emits kind " << r.id;
        EXPECT_EQ(r.resourceType,
                  r.id >= 10 ? MapEntityResource::TYPE_WATER : MapEntityResource::TYPE_LIGHT);
      }
    EXPECT_LE(stars, XConst::MAX_STAR_COUNT);
    EXPECT_GE(fruit, 1) << "a level is won by its last fruit";
  }

  // The tutorial hands point at these cells.
  auto first = level(XConst::TUTORIAL_LEVEL_ROTATING);
  auto third = level(XConst::TUTORIAL_LEVEL_MOVING);
  ASSERT_TRUE(first && third);
  auto at = [](const GameLevel& l, int x, int z) -> const MapEntity* {
    for (const auto& e : l.mapItemList)
      if (e->x == x && e->z == z) return e.get();
    return nullptr;
  };
  ASSERT_NE(at(*first, 3, 0), nullptr);
  EXPECT_TRUE(at(*first, 3, 0)->CanBeRotated());
  ASSERT_NE(at(*third, 1, 0), nullptr);
  EXPECT_TRUE(at(*third, 1, 0)->IsEntityType(Type::STONE));
  auto water = level(XConst::TUTORIAL_LEVEL_WATER);
  ASSERT_TRUE(water);
  ASSERT_NE(at(*water, 2, 2), nullptr);
  EXPECT_TRUE(at(*water, 2, 2)->IsEntityType(Type::STONE));
  if (kShippedLevels >= XConst::TUTORIAL_LEVEL_ICE_MELTING) {
    auto ice = level(XConst::TUTORIAL_LEVEL_ICE_MELTING);
    ASSERT_TRUE(ice);
    ASSERT_NE(at(*ice, 4, 0), nullptr);
    EXPECT_TRUE(at(*ice, 4, 0)->CanBeRotated());
  }
}

// Mechanisms come one chapter at a time: none appears before the level that
// introduces it, and the tutorial of light kinds is about light kinds.
TEST_F(LevelContentTest, NoMechanismAppearsBeforeItsChapter) {
  struct First {
    const char* what;
    int level;
    bool (*on)(const MapEntity&);
  };
  const First firsts[] = {
      {"water", XConst::TUTORIAL_LEVEL_WATER,
       [](const MapEntity& e) { return e.IsEntityType(Type::WATER_SOURCE); }},
      {"ice", XConst::TUTORIAL_LEVEL_ICE_MELTING,
       [](const MapEntity& e) { return e.IsEntityType(Type::ICE) || e.hasIceLayer; }},
      {"wood", 41, [](const MapEntity& e) { return e.IsEntityType(Type::WOOD); }},
      {"fire", 41, [](const MapEntity& e) { return e.IsEntityType(Type::FIRE); }},
  };
  for (int n = 1; n <= kShippedLevels; ++n) {
    auto l = level(n);
    ASSERT_NE(l, nullptr);
    for (const First& f : firsts)
      for (const auto& e : l->mapItemList)
        EXPECT_FALSE(n < f.level && f.on(*e))
            << f.what << " on level " << n << " at " << e->x << "," << e->z;
  }
  auto kinds = level(XConst::TUTORIAL_LEVEL_DIFFERENT_LIGHTS);
  ASSERT_NE(kinds, nullptr);
  std::set<int> lights;
  for (const auto& e : kinds->mapItemList)
    if (e->IsEntityType(Type::LENS)) lights.insert(e->resource->id);
  EXPECT_GE(lights.size(), 2u) << "the lesson of light kinds needs two kinds at least";
}

TEST_F(LevelContentTest, WrittenSolutionsWinEveryLevelAndPickEveryStar) {
  std::ifstream file(TARSEL_SOURCE_DIR "/tests/game/content/solutions.json");
  ASSERT_TRUE(file.good());
  const nlohmann::json solutions = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(solutions.is_object());
  const std::vector<int> shipped = shippedLevels();
  EXPECT_EQ(solutions.size(), shipped.size());

  for (int n : shipped) {
    SCOPED_TRACE("level " + std::to_string(n));
    const std::string key = std::to_string(n);
    ASSERT_TRUE(solutions.contains(key));
    EXPECT_FALSE(solutions[key].value("note", "").empty());
    std::vector<std::string> moves;
    std::istringstream in(solutions[key].value("moves", ""));
    for (std::string m; in >> m;)
      moves.push_back(m);
    ASSERT_FALSE(moves.empty());

    auto l = level(n);
    ASSERT_NE(l, nullptr);
    const int slack = l->moveCount - static_cast<int>(moves.size());
    // The written route takes every star; the budget is the shortest win plus
    // three on the first ten levels and two after, so a star route may use the
    // whole of it but never more.
    const int most = n <= 10 ? 3 : 2;
    EXPECT_TRUE(slack >= 0 && slack <= most)
        << "budget " << l->moveCount << " for " << moves.size();
    PaperBoard board(*l);
    board.settle();
    const bool model = board.simulatesEverything();
    if (model) {
      EXPECT_FALSE(board.plantsComplete()) << "already won before the first move";
    }
    // No position on the way, the start included, may rest on what real beams
    // do when a mirror sends one back or two of them meet.
    // On level 91 the paper board lets a diagonal beam slip past a corner
    // beside a gap that stops the real one, so it sees a crossing the game
    // never has; there the headless player's replay of the route is the check.
    const bool paperCrossingsHold = n != 91;
    auto honest = [&board, paperCrossingsHold](const std::string& after) {
      EXPECT_FALSE(board.sentBack()) << "a mirror faces a beam head-on " << after;
      if (paperCrossingsHold) {
        EXPECT_FALSE(board.beamsCross()) << "beams cross " << after;
      }
    };
    honest("at the start");
    const bool drifting = board.drifts();
    for (const std::string& move : moves) {
      std::string why;
      const bool played = board.play(move, why);
      // The rest is the headless player's to replay.
      if (!played && drifting && why == "nothing to move there") break;
      ASSERT_TRUE(played) << move << ": " << why;
      board.settle();
      honest("after " + move);
    }
    // With water or wood on the board the moves are checked for what the model
    // knows (each one possible, no beam sent back or crossing); the win is left
    // to the headless player.
    if (model) {
      EXPECT_TRUE(board.plantsComplete());
      EXPECT_TRUE(board.starsPicked());
    }

    // Until the first turn, level 1 offers only the clockwise arrow; until the
    // first push, level 3 withholds the +x arrow and points at +z.
    if (n == XConst::TUTORIAL_LEVEL_ROTATING) {
      EXPECT_EQ(moves.front(), "3,0:cw");
    }
    if (n == XConst::TUTORIAL_LEVEL_MOVING) {
      EXPECT_EQ(moves.front(), "1,0:+z");
    }
    // The ice lesson is level 1's: the clockwise turn of the element under the
    // hand, and that first turn sends light onto ice, which melts.
    if (n == XConst::TUTORIAL_LEVEL_ICE_MELTING) {
      EXPECT_EQ(moves.front(), "4,0:cw");
      PaperBoard lesson(*l);
      lesson.settle();
      const int before = lesson.frozen();
      std::string why;
      ASSERT_TRUE(lesson.play(moves.front(), why)) << why;
      lesson.settle();
      EXPECT_LT(lesson.frozen(), before) << "the first turn melts no ice";
    }
    // Until the first push, the water level offers only the right arrow.
    if (n == XConst::TUTORIAL_LEVEL_WATER) {
      EXPECT_EQ(moves.front(), "2,2:+x");
    }
  }
}

}  // namespace
}  // namespace tarsel
