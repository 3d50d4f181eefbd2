#include "game/solver/ExactSolver.h"

// Index of this file:
//   Shared memory   the region every process of one search sees
//   Processes       fork, wait and the tokens that bound how many run
//   Search          the coordinator: layers, chunks, merge, answers
//   Walk, expand    what a process holding a board does with it
//
// Data structures. States are appended in breadth-first order, so the
// boards of one depth form one contiguous range and the children of a board
// lie together. A layer is expanded in chunks, most promising boards first
// (more requirement slots reached), so that the layer holding the optimum
// usually ends early. For a chunk, its boards and their ancestors carry the
// chunk's stamp, and the walk from the root enters only stamped children.
// Each expanded board writes its moves' outcomes into its own fixed slots
// (one per candidate entity and arrow), stamped too; the coordinator then
// merges slots in chunk order.
//
// Nothing the coordinator does between forks touches the heap: its
// bookkeeping is in the shared region and its locals are on the stack, so
// every fork of a board starts from the same memory, to the byte.

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/collectibles/PlantController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/ResourceBoardItemController.h"
#include "game/collectibles/StarController.h"
#include "game/kit/XConst.h"
#include "game/solver/BoardKey.h"

namespace tarsel {
namespace {

// ---------------------------------------------------------------------------
// Shared memory

constexpr const char* kActions[2][4] = {{"+x", "-x", "+z", "-z"}, {"cw", "ccw", nullptr, nullptr}};
constexpr int kSlotsPerCandidate = 4;
constexpr int kMaxCandidates = 128;
// Boards expanded per walk of the tree; bounds the slot area.
constexpr int32_t kChunk = 1 << 11;
constexpr int32_t kFirstChunk = 32;
constexpr size_t kTextSize = 4096;

enum Flags : uint8_t {
  kPlayable = 1,    // moves left and the level still being played
  kWon = 2,         // every plant complete and every fruit collected
  kThreeStars = 4,  // won with three stars
  kStarLost = 8,    // a star was killed: three stars are out of reach
};

struct State {
  BoardKey::Hash hash;
  int32_t parent = -1;
  int32_t firstChild = 0;
  int32_t childCount = 0;
  uint32_t mark = 0;      // stamp of the chunk it leads to
  int32_t chunkPos = 0;   // place in that chunk, for boards of the chunk's layer
  uint16_t progress = 0;  // requirement slots reached, complete plants weigh more
  int16_t depth = 0;
  uint16_t slot = 0;  // candidate * 4 + arrow of the move that made it
  uint8_t flags = 0;
  int8_t x = 0, z = 0;  // the entity's cell when the move was made
};

struct Slot {
  BoardKey::Hash hash;
  uint32_t generation = 0;
  uint16_t progress = 0;
  uint8_t flags = 0;
  int8_t x = 0, z = 0;
};

struct Header {
  std::atomic<int32_t> tokens{0};
  std::atomic<int64_t> settled{0};
  std::atomic<int32_t> failed{0};
  char error[512] = {};
  // The answer, written by the coordinator.
  int32_t done = 0;
  int32_t movesAvailable = 0;
  int32_t maxMoves = 0;
  int32_t optimum = -1;
  int32_t threeStars = -1;
  int64_t states = 0;
  int32_t exhausted = 0;
  char moves[kTextSize] = {};
  char threeStarMoves[kTextSize] = {};
};

// One anonymous shared mapping; pages are only backed once touched.
class Region {
 public:
  Region(int64_t maxStates, int slotsPerNode) {
    capacity_ = 1;
    while (capacity_ < static_cast<uint64_t>(maxStates) * 2)
      capacity_ <<= 1;
    headerBytes_ = align(sizeof(Header));
    statesBytes_ = align(sizeof(State) * static_cast<size_t>(maxStates));
    indexBytes_ = align(sizeof(int32_t) * capacity_);
    slotsBytes_ = align(sizeof(Slot) * static_cast<size_t>(kChunk) * slotsPerNode);
    orderBytes_ = align(sizeof(int32_t) * static_cast<size_t>(maxStates));
    size_ = headerBytes_ + statesBytes_ + indexBytes_ + slotsBytes_ + orderBytes_;
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    if (base_) new (base_) Header();
  }
  ~Region() {
    if (base_) munmap(base_, size_);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  bool ok() const { return base_ != nullptr; }
  Header& header() { return *reinterpret_cast<Header*>(base_); }
  State* states() { return reinterpret_cast<State*>(base_ + headerBytes_); }
  // Open addressing, state index + 1 per entry, 0 for empty.
  int32_t* index() { return reinterpret_cast<int32_t*>(base_ + headerBytes_ + statesBytes_); }
  Slot* slots() {
    return reinterpret_cast<Slot*>(base_ + headerBytes_ + statesBytes_ + indexBytes_);
  }
  // The boards of the layer being expanded, in expansion order.
  int32_t* order() {
    return reinterpret_cast<int32_t*>(base_ + headerBytes_ + statesBytes_ + indexBytes_ +
                                      slotsBytes_);
  }
  uint64_t capacity() const { return capacity_; }

 private:
  static size_t align(size_t n) { return (n + 4095) & ~size_t{4095}; }
  char* base_ = nullptr;
  size_t size_ = 0, headerBytes_ = 0, statesBytes_ = 0, indexBytes_ = 0, slotsBytes_ = 0,
         orderBytes_ = 0;
  uint64_t capacity_ = 0;
};

void noteError(Header& h, const std::string& message) {
  if (h.failed.exchange(1) != 0) return;
  std::snprintf(h.error, sizeof h.error, "%s", message.c_str());
}

// ---------------------------------------------------------------------------
// Processes

// Children this process started and has not waited for; on the stack, so
// starting one never touches the heap.
struct Children {
  std::array<pid_t, 64> pids{};
  int count = 0;
};

class Processes {
 public:
  Processes(Header& header, int jobs) : header_(header), jobs_(jobs) {
    header_.tokens.store(std::max(0, jobs - 1));
  }

  // Runs `work` on a copy of this process's board: in a child process, or
  // here when `last` and this process is itself a copy that nobody needs
  // afterwards (the board is used up, one fork saved). A child runs
  // alongside this one when a token is free (it gives the token back as it
  // ends); otherwise this process waits for it here, so the number of
  // running processes stays within `jobs`.
  template <typename Work>
  void spawn(Children& children, bool last, Work&& work) {
    if (last && disposable_) {
      work();
      return;
    }
    bool async = false;
    if (jobs_ > 1 && children.count < static_cast<int>(children.pids.size())) {
      async = header_.tokens.fetch_sub(1) > 0;
      if (!async) header_.tokens.fetch_add(1);
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      // A copy whose parent is gone (killed, say) has nobody to answer to.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      disposable_ = true;
      work();
      if (async) header_.tokens.fetch_add(1);
      _exit(0);
    }
    if (pid < 0) {
      if (async) header_.tokens.fetch_add(1);
      noteError(header_, std::string("cannot start a process: ") + std::strerror(errno));
      return;
    }
    if (async) {
      children.pids[children.count++] = pid;
    } else {
      reap(pid);
    }
  }

  void waitAll(Children& children) {
    for (int i = 0; i < children.count; ++i)
      reap(children.pids[i]);
    children.count = 0;
  }

 private:
  void reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
      noteError(header_, "a search process died of signal " + std::to_string(WTERMSIG(status)));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      noteError(header_,
                "a search process failed with status " + std::to_string(WEXITSTATUS(status)));
    }
  }

  Header& header_;
  int jobs_;
  bool disposable_ = false;  // false in the coordinator, which keeps the root
};

// ---------------------------------------------------------------------------
// Search

struct Candidate {
  EntityController* entity = nullptr;
  bool turn = false;
};

bool inList(const GameSharedData& shared, const EntityController* e) {
  return std::find(shared.entityList.begin(), shared.entityList.end(), e) !=
         shared.entityList.end();
}

class Search {
 public:
  Search(Region& region, HeadlessLevel& level, const SolverOptions& options,
         std::vector<Candidate> candidates)
      : region_(region),
        header_(region.header()),
        states_(region.states()),
        level_(level),
        options_(options),
        candidates_(std::move(candidates)),
        slotsPerNode_(static_cast<int>(candidates_.size()) * kSlotsPerCandidate),
        processes_(region.header(), std::max(1, options.jobs)) {}

  void run();

 private:
  // Flags of the board this process holds.
  uint8_t flagsHere() {
    GameSharedData& shared = level_.shared();
    uint8_t f = 0;
    if (shared.IsCurrentStatePlaying() && shared.GetTotalMovesLeft() > 0) f |= kPlayable;
    for (const StarController* star : shared.starControllers)
      if (star && star->GetCurrentState() == BasePlantController::STATE_DIE) f |= kStarLost;
    if (shared.IsStateSuccess() && shared.fruitsLeft <= 0) {
      f |= kWon;
      if (shared.GetCollectedStarCount() >= XConst::MAX_STAR_COUNT) f |= kThreeStars;
    }
    return f;
  }
  // Requirement slots reached on plants, a complete plant counting as many.
  uint16_t progressHere() {
    int score = 0;
    for (const PlantController* plant : level_.shared().plantControllers) {
      if (!plant) continue;
      if (plant->IsComplete()) {
        score += 16;
        continue;
      }
      if (const ResourceBoardController* board = plant->resourceBoardController)
        for (const ResourceBoardItemController* item : board->resourceList)
          if (item && item->currentResourceState) ++score;
    }
    return static_cast<uint16_t>(std::min(score, 0xffff));
  }
  BoardKey::Hash hashHere() { return BoardKey::HashOf(BoardKey::Of(level_.shared())); }

  // The state with this hash, or -1; `insertAt` receives the empty entry.
  int32_t find(const BoardKey::Hash& h, uint64_t* insertAt) {
    const uint64_t mask = region_.capacity() - 1;
    int32_t* index = region_.index();
    for (uint64_t i = h.lo & mask;; i = (i + 1) & mask) {
      if (index[i] == 0) {
        if (insertAt) *insertAt = i;
        return -1;
      }
      if (states_[index[i] - 1].hash == h) return index[i] - 1;
    }
  }
  void add(const State& s) {
    uint64_t at = 0;
    find(s.hash, &at);
    states_[count_] = s;
    region_.index()[at] = count_ + 1;
    ++count_;
  }

  bool open(const State& s) const {
    return (s.flags & kPlayable) && !(s.flags & kWon) && !(starsOnly_ && (s.flags & kStarLost));
  }
  // Whether the search may stop: a win is known and, when three stars are
  // asked for, a three-star win too.
  bool answered() const {
    return won_ >= 0 && (!options_.threeStars || wonThreeStars_ >= 0 || !starsPossible_);
  }
  void answer(int32_t s);
  void expandLayer(int32_t begin, int32_t end, int depth);
  void merge(const int32_t* chunk, int32_t size, int depth);
  void walk(int32_t node, int depth);
  void expand(int32_t node);
  std::string pathTo(int32_t state) const;
  const char* actionOf(uint16_t slot) const {
    const Candidate& c = candidates_[slot / kSlotsPerCandidate];
    return kActions[c.turn ? 1 : 0][slot % kSlotsPerCandidate];
  }

  Region& region_;
  Header& header_;
  State* states_;
  HeadlessLevel& level_;
  const SolverOptions& options_;
  const std::vector<Candidate> candidates_;
  const int slotsPerNode_;
  Processes processes_;
  int32_t count_ = 0;
  // The chunk being expanded: its depth and stamp.
  int chunkDepth_ = 0;
  uint32_t generation_ = 0;
  bool starsOnly_ = false;
  // Three stars can still be had at the next depth.
  bool starsPossible_ = false;
  // The first win and three-star win in merge order; their moves are written
  // out once the search is over, so nothing between forks touches the heap.
  int32_t won_ = -1, wonThreeStars_ = -1;
};

void Search::run() {
  GameSharedData& shared = level_.shared();
  const int available = shared.GetTotalMovesLeft();
  const int maxMoves = options_.maxMoves < 0 ? available : std::min(available, options_.maxMoves);
  header_.movesAvailable = available;
  header_.maxMoves = maxMoves;
  // Three stars need every star and the bonus moves still unspent: the
  // deepest a three-star win can lie.
  const int bonusSpare = shared.GetBonusMovesLeft() + shared.starsTotal - XConst::MAX_STAR_COUNT;
  const int threeStarDepth =
      bonusSpare < 0 ? -1 : std::min(maxMoves, shared.GetRawMovesLeft() + bonusSpare);

  State root;
  root.hash = hashHere();
  root.flags = flagsHere();
  add(root);
  answer(0);

  int32_t begin = 0, end = 1;
  for (int depth = 0; depth < maxMoves && depth < 250; ++depth) {
    starsPossible_ = options_.threeStars && depth < threeStarDepth;
    if (answered()) break;
    // Once a win is known, only boards that can still earn three stars matter.
    starsOnly_ = won_ >= 0;
    expandLayer(begin, end, depth);
    if (header_.failed.load() || header_.exhausted || answered()) break;
    if (count_ == end) break;  // nothing new: every board is known
    begin = end;
    end = count_;
  }
  header_.states = count_;
  if (won_ >= 0) {
    header_.optimum = states_[won_].depth;
    std::snprintf(header_.moves, kTextSize, "%s", pathTo(won_).c_str());
  }
  if (wonThreeStars_ >= 0) {
    header_.threeStars = states_[wonThreeStars_].depth;
    std::snprintf(header_.threeStarMoves, kTextSize, "%s", pathTo(wonThreeStars_).c_str());
  }
}

void Search::answer(int32_t s) {
  const State& st = states_[s];
  if ((st.flags & kWon) && won_ < 0) won_ = s;
  if ((st.flags & kThreeStars) && wonThreeStars_ < 0) wonThreeStars_ = s;
}

void Search::expandLayer(int32_t begin, int32_t end, int depth) {
  int32_t* order = region_.order();
  int32_t n = 0;
  for (int32_t s = begin; s < end; ++s)
    if (open(states_[s])) order[n++] = s;
  // Most promising first; ties in the order found. Sorting in place keeps
  // the heap untouched.
  std::sort(order, order + n, [this](int32_t a, int32_t b) {
    if (states_[a].progress != states_[b].progress)
      return states_[a].progress > states_[b].progress;
    return a < b;
  });
  chunkDepth_ = depth;
  // Small chunks first, where a win is likeliest, so the layer can end early;
  // larger ones later, each walk of the tree serving more boards.
  int32_t chunkSize = kFirstChunk;
  for (int32_t a = 0; a < n; a += chunkSize, chunkSize = std::min(kChunk, chunkSize * 2)) {
    const int32_t size = std::min(n - a, chunkSize);
    ++generation_;
    for (int32_t i = 0; i < size; ++i) {
      states_[order[a + i]].chunkPos = i;
      for (int32_t s = order[a + i]; s >= 0 && states_[s].mark != generation_;
           s = states_[s].parent)
        states_[s].mark = generation_;
    }
    walk(0, 0);
    if (header_.failed.load()) return;
    merge(order + a, size, depth);
    // The rest of the layer cannot do better than a win found in it.
    if (header_.exhausted || answered()) return;
  }
}

void Search::merge(const int32_t* chunk, int32_t size, int depth) {
  Slot* slots = region_.slots();
  for (int32_t i = 0; i < size; ++i) {
    const int32_t s = chunk[i];
    states_[s].firstChild = count_;
    states_[s].childCount = 0;
    for (int k = 0; k < slotsPerNode_; ++k) {
      const Slot& slot = slots[static_cast<size_t>(i) * slotsPerNode_ + k];
      if (slot.generation != generation_) continue;
      if (find(slot.hash, nullptr) >= 0) continue;
      if (count_ >= options_.maxStates) {
        header_.exhausted = 1;
        return;
      }
      State child;
      child.hash = slot.hash;
      child.parent = s;
      child.depth = static_cast<int16_t>(depth + 1);
      child.slot = static_cast<uint16_t>(k);
      child.flags = slot.flags;
      child.progress = slot.progress;
      child.x = slot.x;
      child.z = slot.z;
      add(child);
      ++states_[s].childCount;
      answer(count_ - 1);
    }
  }
}

std::string Search::pathTo(int32_t state) const {
  std::vector<int32_t> chain;
  for (int32_t s = state; s > 0; s = states_[s].parent)
    chain.push_back(s);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const State& st = states_[*it];
    if (!out.empty()) out += ' ';
    out += std::to_string(st.x) + "," + std::to_string(st.z) + ":" + actionOf(st.slot);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Walk, expand

// This process holds the board of `node`, at `depth`: replay the moves down
// the tree to the chunk, or expand when there.
void Search::walk(int32_t node, int depth) {
  if (depth == chunkDepth_) {
    expand(node);
    return;
  }
  const State& st = states_[node];
  auto wanted = [&](int32_t c) { return states_[c].mark == generation_; };
  // Children made by one entity lie together: one tap on it, then a copy of
  // that board per arrow. Groups of wanted children as [begin, end) pairs.
  std::array<std::pair<int32_t, int32_t>, kMaxCandidates * 2> groups;
  int groupCount = 0;
  for (int32_t c = st.firstChild; c < st.firstChild + st.childCount;) {
    const int candidate = states_[c].slot / kSlotsPerCandidate;
    int32_t end = c;
    bool any = false;
    while (end < st.firstChild + st.childCount &&
           states_[end].slot / kSlotsPerCandidate == candidate) {
      any = any || wanted(end);
      ++end;
    }
    if (any) groups[groupCount++] = {c, end};
    c = end;
  }
  Children entities;
  for (int gi = 0; gi < groupCount && !header_.failed.load(); ++gi) {
    const auto [groupBegin, groupEnd] = groups[gi];
    processes_.spawn(
        entities, gi + 1 == groupCount, [&, groupBegin = groupBegin, groupEnd = groupEnd] {
          const State& first = states_[groupBegin];
          const Candidate& cand = candidates_[first.slot / kSlotsPerCandidate];
          SimMove tap{first.x, first.z, cand.turn ? "cw" : "+x", ""};
          if (auto refusal = level_.player().select(tap)) {
            noteError(header_, "replaying a known move: " + *refusal);
            return;
          }
          int32_t lastWanted = groupBegin;
          for (int32_t g = groupBegin; g < groupEnd; ++g)
            if (wanted(g)) lastWanted = g;
          Children arrows;
          for (int32_t g = groupBegin; g < groupEnd && !header_.failed.load(); ++g) {
            if (!wanted(g)) continue;
            processes_.spawn(arrows, g == lastWanted, [&, g] {
              const State& s = states_[g];
              header_.settled.fetch_add(1);
              if (auto refusal = level_.player().tapArrow(actionOf(s.slot))) {
                noteError(header_, "replaying a known move: " + *refusal);
                return;
              }
              if (!(hashHere() == s.hash)) {
                noteError(header_, "a known move played out differently on replay: " + pathTo(g));
                return;
              }
              walk(g, depth + 1);
            });
          }
          processes_.waitAll(arrows);
        });
  }
  processes_.waitAll(entities);
}

void Search::expand(int32_t node) {
  if (states_[node].mark != generation_) return;
  GameSharedData& shared = level_.shared();
  Slot* mine = region_.slots() + static_cast<size_t>(states_[node].chunkPos) * slotsPerNode_;
  // The candidates that can be addressed here, with their cells.
  struct Reachable {
    int candidate;
    int x, z;
  };
  std::array<Reachable, kMaxCandidates> reachable;
  int reachableCount = 0;
  for (size_t ci = 0; ci < candidates_.size(); ++ci) {
    const Candidate& cand = candidates_[ci];
    if (!inList(shared, cand.entity) || !cand.entity->node()) continue;
    const engine::Vec3 p = cand.entity->node()->position();
    const int x = static_cast<int>(std::lround(p.x)), z = static_cast<int>(std::lround(p.z));
    // The notation names a cell; skip an entity the cell does not name.
    if (MovePlayer::EntityOn(shared, x, z, cand.turn) != cand.entity) continue;
    reachable[reachableCount++] = {static_cast<int>(ci), x, z};
  }
  Children entities;
  for (int ri = 0; ri < reachableCount; ++ri) {
    const Reachable r = reachable[ri];
    processes_.spawn(entities, ri + 1 == reachableCount, [&, r] {
      const bool turn = candidates_[r.candidate].turn;
      SimMove tap{r.x, r.z, turn ? "cw" : "+x", ""};
      if (level_.player().select(tap)) return;
      std::array<int, kSlotsPerCandidate> offered;
      int offeredCount = 0;
      for (int a = 0; a < kSlotsPerCandidate; ++a) {
        const char* action = kActions[turn ? 1 : 0][a];
        if (action && level_.player().offers(action)) offered[offeredCount++] = a;
      }
      Children arrows;
      for (int oi = 0; oi < offeredCount; ++oi) {
        const int a = offered[oi];
        Slot& slot = mine[r.candidate * kSlotsPerCandidate + a];
        processes_.spawn(arrows, oi + 1 == offeredCount, [&, a] {
          header_.settled.fetch_add(1);
          // A board that never comes to rest is no board to go on from.
          if (level_.player().tapArrow(kActions[turn ? 1 : 0][a])) return;
          slot.hash = hashHere();
          slot.flags = flagsHere();
          slot.progress = progressHere();
          slot.x = static_cast<int8_t>(r.x);
          slot.z = static_cast<int8_t>(r.z);
          slot.generation = generation_;
        });
      }
      processes_.waitAll(arrows);
    });
  }
  processes_.waitAll(entities);
}

// The coordinator: builds the board, plays the start, searches, and leaves
// the answer in the header.
void coordinate(Region& region, const LevelSource& source, const SolverOptions& options) {
  Header& header = region.header();
  engine::Log::setQuiet(true);
  std::string error;
  std::unique_ptr<HeadlessLevel> level = HeadlessLevel::Open(source, options.seed, error);
  if (!level) {
    noteError(header, error);
    return;
  }
  // Nothing here is drawn: particles need not move.
  static engine::UndrawnScene undrawn;
  level->host().scene().setService(&undrawn);
  MovePlayer& player = level->player();
  player.waitUntilStill();
  for (const SimMove& move : options.start) {
    if (auto refusal = player.play(move)) {
      noteError(header, "move '" + move.text + "' refused: " + *refusal);
      return;
    }
  }
  std::vector<Candidate> candidates;
  for (EntityController* e : level->shared().entityList) {
    if (!e) continue;
    if (e->CanBeRotated()) candidates.push_back({e, true});
    if (e->CanBeMovedByPlayer()) candidates.push_back({e, false});
  }
  if (static_cast<int>(candidates.size()) > kMaxCandidates) {
    noteError(header, "more than " + std::to_string(kMaxCandidates) + " entities can move");
    return;
  }
  Search search(region, *level, options, std::move(candidates));
  search.run();
  header.done = 1;
}

std::vector<std::string> splitMoves(const char* text) {
  std::vector<std::string> out;
  std::string word;
  for (const char* p = text; *p; ++p) {
    if (*p == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += *p;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

}  // namespace

SolverResult Solve(const LevelSource& level, const SolverOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  SolverResult result;
  // Room for the most candidates a level may have; untouched slots cost no
  // memory.
  Region region(std::max<int64_t>(16, options.maxStates), kMaxCandidates * kSlotsPerCandidate);
  if (!region.ok()) {
    result.error = "cannot map the search's shared memory";
    return result;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    coordinate(region, level, options);
    _exit(0);
  }
  if (pid < 0) {
    result.error = std::string("cannot start the search: ") + std::strerror(errno);
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Header& h = region.header();
  result.movesAvailable = h.movesAvailable;
  result.maxMoves = h.maxMoves;
  result.states = h.states;
  result.boardsSettled = h.settled.load();
  result.exhausted = h.exhausted != 0;
  if (h.failed.load()) {
    result.error = h.error;
  } else if (!h.done) {
    result.error = WIFSIGNALED(status)
                       ? "the search died of signal " + std::to_string(WTERMSIG(status))
                       : "the search ended without an answer";
  }
  if (result.error.empty()) {
    if (h.optimum >= 0) {
      result.optimum = h.optimum;
      result.moves = splitMoves(h.moves);
    }
    if (h.threeStars >= 0) {
      result.threeStars = h.threeStars;
      result.threeStarMoves = splitMoves(h.threeStarMoves);
    }
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace tarsel
