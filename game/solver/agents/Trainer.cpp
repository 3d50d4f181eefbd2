#include "game/solver/agents/Trainer.h"

#include <chrono>
#include <memory>

#include "engine/app/HeadlessHost.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/solver/ExactSolver.h"
#include "game/solver/HeadlessLevel.h"
#include "game/solver/agents/AgentController.h"
#include "game/solver/agents/SolverAcademy.h"

namespace tarsel {
namespace {

using engine::learning::Brain;
using engine::learning::BrainMode;

constexpr AgentType kTypes[] = {AgentType::LENS, AgentType::MIRROR, AgentType::MOVE};
// Episodes a level is played before the next one has its turn.
constexpr int kBlock = 25;

int actionCount(AgentType type) {
  return type == AgentType::MOVE ? 5 : 3;
}

// One level open for play by agents: the academy on "Academy", the agent
// controller on the gameplay controller's object, the agents on the board.
class Session {
 public:
  static std::unique_ptr<Session> Open(const std::string& text, const std::string& name,
                                       uint64_t seed, const std::map<AgentType, Brain*>& brains,
                                       int stage, std::string& error) {
    std::unique_ptr<Session> s(new Session());
    s->level_ = HeadlessLevel::Open({0, text, name}, seed, error);
    if (!s->level_) return nullptr;
    engine::Node* node =
        s->level_->host().scene().createNode(std::string(AgentController::GO_ACADEMY));
    s->academy_ = node->addComponent<SolverAcademy>();
    s->academy_->InitializeAcademy();
    s->academy_->random = engine::learning::Random(seed * 0x9e3779b97f4a7c15ull + 7);
    s->academy_->brains = brains;
    // The stage is where the level's share of episodes has got to.
    for (int i = 0; i < stage; ++i)
      s->academy_->AcademyReset();
    s->controller_ = s->level_->controller().node()->addComponent<AgentController>();
    s->controller_->Initialize();
    s->controller_->StartEpisode();
    return s;
  }
  ~Session() {
    // The controller hands back the level text provider before the level goes.
    if (controller_) controller_->node()->removeComponent(controller_);
  }

  // Plays until `count` more attempts have ended; one that runs past
  // `capSeconds` of game time is ended as lost.
  void Play(int count, double capSeconds) {
    engine::HeadlessHost& host = level_->host();
    const size_t target = academy_->episodes.size() + static_cast<size_t>(count);
    while (academy_->episodes.size() < target) {
      const size_t before = academy_->episodes.size();
      const bool ended =
          host.advanceUntil([&] { return academy_->episodes.size() > before; }, capSeconds);
      if (ended) continue;
      // A level already decided gets its own reset in the next frame.
      if (controller_->IsResetPending() || level_->shared().IsLevelCompleted()) {
        host.advanceFrames(1);
        continue;
      }
      controller_->ResetCurrentLevel(false);
    }
  }
  const std::vector<SolverAcademy::Episode>& episodes() const { return academy_->episodes; }

 private:
  Session() = default;
  std::unique_ptr<HeadlessLevel> level_;
  SolverAcademy* academy_ = nullptr;
  AgentController* controller_ = nullptr;
};

std::string levelName(const std::string& text) {
  std::string error;
  auto level = GameLevelJson::Parse(text, "level", &error);
  return level ? level->levelName : std::string();
}

// Attempts by the given brains (all in one mode) on the level as written.
bool measure(const std::string& text, const std::string& path, uint64_t seed,
             const std::map<AgentType, Brain*>& brains, const TrainingOptions& options,
             double& winRate, std::optional<double>& moves, std::string& error) {
  // Stage "beyond the curriculum" with no candidates: the file's own layout.
  auto session = Session::Open(text, path, seed, brains, 99, error);
  if (!session) return false;
  session->Play(options.evaluationEpisodes, options.episodeSeconds);
  int wins = 0, winMoves = 0;
  for (const auto& e : session->episodes()) {
    if (!e.won) continue;
    ++wins;
    winMoves += e.movesUsed;
  }
  const int n = static_cast<int>(session->episodes().size());
  winRate = n ? static_cast<double>(wins) / n : 0;
  moves = wins ? std::optional<double>(static_cast<double>(winMoves) / wins) : std::nullopt;
  return true;
}

}  // namespace

std::string BrainName(AgentType type) {
  switch (type) {
    case AgentType::LENS:
      return std::string(AgentController::BRAIN_LENS);
    case AgentType::MIRROR:
      return std::string(AgentController::BRAIN_MIRROR);
    case AgentType::MOVE:
      return std::string(AgentController::BRAIN_MOVE);
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> LoadLevelSet(const std::string& levelSet,
                                                              std::string& error) {
  std::vector<std::pair<std::string, std::string>> levels;
  std::string_view prefix;
  if (levelSet == "ai") {
    prefix = LevelUtils::LEVEL_PREFIX_AI;
  } else if (levelSet == "ai-test") {
    prefix = LevelUtils::LEVEL_PREFIX_AI_TEST;
  } else {
    error = "unknown level set \"" + levelSet + "\": expected ai or ai-test";
    return levels;
  }
  engine::Resources resources(engine::Runtime::defaultResourceRoot());
  for (int index = 0;; ++index) {
    const std::string path = std::string(prefix) + std::to_string(index);
    std::optional<std::string> text = resources.loadText(path);
    if (!text) break;
    std::string why;
    if (!GameLevelJson::Parse(*text, path, &why)) {
      error = path + ": " + why;
      return {};
    }
    levels.emplace_back(path, *text);
  }
  if (levels.empty())
    error = "the level set \"" + levelSet + "\" has no level " + std::string(prefix) + "0";
  return levels;
}

TrainingResult Train(const TrainingOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  TrainingResult result;
  const auto training = LoadLevelSet(options.levelSet, result.error);
  if (!result.error.empty()) return result;
  std::string testError;
  auto test = LoadLevelSet("ai-test", testError);
  if (options.levelSet == "ai-test") test.clear();

  std::map<AgentType, std::unique_ptr<Brain>> owned;
  std::map<AgentType, Brain*> brains;
  for (AgentType type : kTypes) {
    owned[type] = std::make_unique<Brain>(
        BrainName(type), AgentController::OBSERVATION_COUNT, actionCount(type),
        options.seed * 1000003 + static_cast<uint64_t>(type), options.learner);
    brains[type] = owned[type].get();
  }

  // Training: the levels in turn, a block of episodes each.
  std::vector<int> played(training.size(), 0);
  for (int block = 0;; ++block) {
    bool any = false;
    for (size_t i = 0; i < training.size(); ++i) {
      const int left = options.episodes - played[i];
      if (left <= 0) continue;
      any = true;
      const int count = std::min(left, kBlock);
      const int stage = options.episodes ? 4 * played[i] / options.episodes : 0;
      const uint64_t seed = options.seed * 7919 + i * 104729 + static_cast<uint64_t>(block);
      auto session =
          Session::Open(training[i].second, training[i].first, seed, brains, stage, result.error);
      if (!session) return result;
      session->Play(count, options.episodeSeconds);
      played[i] += count;
      result.episodesPlayed += count;
    }
    if (!any) break;
  }
  for (AgentType type : kTypes)
    result.brains[type] = owned[type]->ToText();

  // Measuring: the trained policies sampled, then random play, on the
  // same attempts' seeds.
  std::map<AgentType, std::unique_ptr<Brain>> randomOwned;
  std::map<AgentType, Brain*> randomBrains;
  for (AgentType type : kTypes) {
    owned[type]->SetMode(BrainMode::Sample);
    randomOwned[type] =
        std::make_unique<Brain>(BrainName(type), AgentController::OBSERVATION_COUNT,
                                actionCount(type), options.seed + 17, options.learner);
    randomOwned[type]->SetMode(BrainMode::Random);
    randomBrains[type] = randomOwned[type].get();
  }
  auto measureSet = [&](const std::vector<std::pair<std::string, std::string>>& set,
                        std::vector<LevelResult>& out) {
    for (size_t i = 0; i < set.size(); ++i) {
      LevelResult r;
      r.path = set[i].first;
      r.levelName = levelName(set[i].second);
      r.attempts = options.evaluationEpisodes;
      const uint64_t seed = options.seed * 31 + i + 5;
      if (!measure(set[i].second, r.path, seed, brains, options, r.trainedWinRate, r.trainedMoves,
                   result.error) ||
          !measure(set[i].second, r.path, seed, randomBrains, options, r.randomWinRate,
                   r.randomMoves, result.error))
        return false;
      if (options.solve) {
        SolverOptions solve;
        SolverResult solved = Solve({0, set[i].second, r.path}, solve);
        if (solved.error.empty()) r.optimum = solved.optimum;
      }
      out.push_back(r);
    }
    return true;
  };
  if (options.evaluationEpisodes > 0 && measureSet(training, result.training))
    measureSet(test, result.test);
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace tarsel
