#include "game/solver/MovePlayer.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/app/HeadlessHost.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "game/Scripts/Entity/DirectionController.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/Entity/IceController.h"
#include "game/Scripts/Entity/RotationController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"

namespace tarsel {
namespace {

bool isTurn(const std::string& a) {
  return a == "cw" || a == "ccw";
}
bool isPush(const std::string& a) {
  return a == "+x" || a == "-x" || a == "+z" || a == "-z";
}
// A tap on the entity alone, as a player taps the easter egg's block: it
// spends no move, and the run goes on at once, whatever it set going.
bool isTap(const std::string& a) {
  return a == "tap";
}

engine::Node* arrowFor(const GameSharedData& shared, const std::string& action) {
  if (action == "cw")
    return shared.rotationController ? shared.rotationController->arrowRight : nullptr;
  if (action == "ccw")
    return shared.rotationController ? shared.rotationController->arrowLeft : nullptr;
  DirectionController* d = shared.directionController;
  if (!d) return nullptr;
  // The movement arrows stay unrotated: right is +x, forward is +z.
  if (action == "+x") return d->arrowRight;
  if (action == "-x") return d->arrowLeft;
  if (action == "+z") return d->arrowForward;
  return d->arrowBackward;
}

}  // namespace

std::optional<std::vector<SimMove>> parseMoves(const std::string& text, std::string& error) {
  std::vector<SimMove> moves;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    SimMove m;
    m.text = word;
    size_t comma = word.find(','), colon = word.find(':');
    bool ok = comma != std::string::npos && colon != std::string::npos && comma < colon;
    if (ok) {
      try {
        size_t usedX = 0, usedZ = 0;
        std::string xs = word.substr(0, comma), zs = word.substr(comma + 1, colon - comma - 1);
        m.x = std::stoi(xs, &usedX);
        m.z = std::stoi(zs, &usedZ);
        ok = usedX == xs.size() && usedZ == zs.size();
      } catch (const std::exception&) {
        ok = false;
      }
      m.action = word.substr(colon + 1);
      ok = ok && (isTurn(m.action) || isPush(m.action) || isTap(m.action));
    }
    if (!ok) {
      error = "bad move '" + word +
              "': expected x,z:cw, x,z:ccw, x,z:+x, x,z:-x, x,z:+z, x,z:-z or x,z:tap";
      return std::nullopt;
    }
    moves.push_back(std::move(m));
  }
  return moves;
}

bool MovePlayer::waitUntilStill(double maxSeconds) {
  GameSharedData* shared = controller_.sharedData.get();
  if (!shared) return false;
  // A player looks for a moment before the next move: what a finished
  // animation touches (a beam reaching a star) starts its own a few physics
  // steps later, so the board must stay still for a short while.
  constexpr double kSettleSeconds = 0.1;
  double stillSince = -1;
  // Light on ice counts physics steps down before the melt starts, and
  // nothing animates meanwhile: while some ice is counting, the board is not
  // still yet.
  std::map<const IceController*, int32_t> meltCounts;
  auto iceCounting = [&] {
    bool counting = false;
    for (const auto& [id, ice] : shared->mapIceControllers) {
      if (!ice) continue;
      auto [seen, fresh] = meltCounts.emplace(ice, ice->meltResistanceLeft);
      counting = counting || (!fresh && seen->second != ice->meltResistanceLeft);
      seen->second = ice->meltResistanceLeft;
    }
    return counting;
  };
  return host_.advanceUntil(
      [&] {
        bool controlsBusy =
            (shared->rotationController && shared->rotationController->IsRotating()) ||
            (shared->directionController && shared->directionController->IsMoving());
        const bool counting = iceCounting();
        if (shared->IsAnyObjectAnimating() || controlsBusy || counting) {
          stillSince = -1;
          return false;
        }
        if (stillSince < 0) stillSince = host_.elapsedSeconds();
        return host_.elapsedSeconds() - stillSince >= kSettleSeconds;
      },
      maxSeconds);
}

engine::Node* MovePlayer::ArrowFor(const GameSharedData& shared, const std::string& action) {
  return arrowFor(shared, action);
}

EntityController* MovePlayer::EntityOn(GameSharedData& shared, int x, int z, bool turn) {
  EntityController* first = nullptr;
  for (EntityController* e : shared.entityList) {
    if (!e || !e->node()) continue;
    engine::Vec3 p = e->node()->position();
    if (std::lround(p.x) != x || std::lround(p.z) != z) continue;
    if (!first) first = e;
    if (turn ? e->CanBeRotated() : e->CanBeMovedByPlayer()) return e;
  }
  return first;
}

std::optional<std::string> MovePlayer::play(const SimMove& move) {
  if (auto refusal = select(move)) return refusal;
  if (isTap(move.action)) return std::nullopt;
  return tapArrow(move.action);
}

std::optional<std::string> MovePlayer::select(const SimMove& move) {
  GameSharedData* shared = controller_.sharedData.get();
  if (!shared) return "there is no board";
  if (!shared->IsCurrentStatePlaying()) return "the level is not being played";
  if (shared->GetTotalMovesLeft() <= 0) return "no moves left";
  bool turn = isTurn(move.action);
  EntityController* entity = EntityOn(*shared, move.x, move.z, turn);
  if (!entity) {
    return "no entity on cell " + std::to_string(move.x) + "," + std::to_string(move.z);
  }
  if (!isTap(move.action) && (turn ? !entity->CanBeRotated() : !entity->CanBeMovedByPlayer())) {
    return "the entity on cell " + std::to_string(move.x) + "," + std::to_string(move.z) +
           (turn ? " cannot be turned" : " cannot be pushed");
  }
  auto* selection = host_.scene().service<engine::SelectionSystem>();
  if (!selection || !entity->selectable) return "the entity cannot be selected";

  // What a tap on the entity does once the ray has found it.
  selection->select(entity->selectable);
  host_.advanceFrames(1);
  return std::nullopt;
}

bool MovePlayer::offers(const std::string& action) const {
  const GameSharedData* shared = controller_.sharedData.get();
  const engine::Node* arrow = shared ? arrowFor(*shared, action) : nullptr;
  return arrow && arrow->activeInHierarchy();
}

std::optional<std::string> MovePlayer::tapArrow(const std::string& action) {
  GameSharedData* shared = controller_.sharedData.get();
  if (!shared) return "there is no board";
  engine::Node* arrow = arrowFor(*shared, action);
  if (!arrow || !arrow->activeInHierarchy()) return "the arrow for " + action + " is not offered";
  auto* arrowHandle = arrow->getComponent<engine::Selectable>();
  if (!arrowHandle) return "the arrow for " + action + " cannot be tapped";
  auto* selection = host_.scene().service<engine::SelectionSystem>();
  if (!selection) return "the arrow for " + action + " cannot be tapped";
  selection->select(arrowHandle);
  host_.advanceFrames(1);
  if (!waitUntilStill()) return "the board never came to rest";
  return std::nullopt;
}

}  // namespace tarsel
