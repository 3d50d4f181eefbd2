#include "game/Scripts/GameController/Ui/GameUiHintController.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/input/SelectionSystem.h"
#include "engine/platform/ChildProcess.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"
#include "game/solver/MovePlayer.h"

#include "game/Scripts/Entity/LensController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/TutorialHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/WaterSourceController.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"

namespace tarsel {

GameUiHintController::GameUiHintController(GameSharedData* shared, engine::Node* tGuiBottom)
    : sharedData(shared) {
  imgHint = VantorUtils::findChildByName(tGuiBottom, BTN_HINT);
  if (!imgHint) return;
  // Both handlers capture this, so the controller must outlive any touch the button can still
  // deliver.
  UiExtensions::SetTouchDownListener(imgHint, [this] { OnTouchDown(); });
  UiExtensions::SetTouchUpListener(imgHint, [this] { OnTouchUp(); });
}

GameUiHintController::~GameUiHintController() {
  solver_.reset();
  ForgetLevelFile();
}

void GameUiHintController::OnTouchDown() {
  ShowPressed(true);
  held_ = true;
  heldSeconds_ = 0;
  ToggleHintInfo(true);
  // The tutorials of these levels point a hand at this button.
  if (!sharedData || !sharedData->tutorialHelper) return;
  // The number in the level's short name, as the tutorial counts.
  const int levelNumber = sharedData->GetLevelIndex();
  if (levelNumber == XConst::TUTORIAL_LEVEL_DIFFERENT_LIGHTS ||
      levelNumber == XConst::TUTORIAL_LEVEL_DIFFERENT_LIQUIDS)
    sharedData->tutorialHelper->HideHand();
}

void GameUiHintController::OnTouchUp() {
  ShowPressed(false);
  ToggleHintInfo(false);
  const bool tap = held_ && heldSeconds_ < TAP_SECONDS;
  held_ = false;
  if (tap) RequestOptimalHint();
}

bool GameUiHintController::IsHintPending() const {
  return solver_ && solver_->running();
}

void GameUiHintController::onUpdate(float deltaTime) {
  if (held_) heldSeconds_ += deltaTime;
  KeepArrowLit();
  if (!arrowToPulse_.empty()) PulseArrow();
  if (solver_ && solver_->running() && solver_->poll()) FinishOptimalHint();
}

void GameUiHintController::RequestOptimalHint() {
  if (!sharedData || IsHintPending()) return;
  lastHintMove.clear();
  lastHintProblem.clear();
  if (!sharedData->IsCurrentStatePlaying() || sharedData->IsAnyObjectAnimating()) {
    lastHintProblem = "the board is not at rest";
    return;
  }
  PlayerController* profile = sharedData->playerController;
  if (!profile) {
    lastHintProblem = "there is no profile";
    return;
  }
  if (profile->GetInventory().hints <= 0) {
    lastHintProblem = "no hints left";
    if (sharedData->gameUiHelper) sharedData->gameUiHelper->OnClickMarket();
    return;
  }
  // The level as its file gives it: the board on screen has moved on from
  // the record the game keeps.
  std::string error;
  const auto text = LevelUtils::GetLevelAsStr(sharedData->currentLevelIndex + 1, &error);
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string solver = (self.parent_path() / std::string(SOLVER_PROGRAM)).string();
  if (!text || ec || access(solver.c_str(), X_OK) != 0) {
    lastHintProblem = "no solver here";
    return;
  }
  ForgetLevelFile();
  std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-hint-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    lastHintProblem = "cannot write the level for the solver";
    return;
  }
  levelFile_ = pattern;
  const bool written = write(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
  close(fd);
  if (!written) {
    lastHintProblem = "cannot write the level for the solver";
    ForgetLevelFile();
    return;
  }
  std::string played;
  for (const std::string& m : sharedData->playedMoves)
    played += (played.empty() ? "" : " ") + m;
  askedAtMove_ = sharedData->playedMoves.size();
  solver_ = std::make_unique<engine::ChildProcess>();
  // The solver reads its command line strictly: no --after at all for a
  // board nobody has moved on yet, since an empty value is refused.
  std::vector<std::string> args = {solver, "--level-file", levelFile_, "--jobs", "2"};
  if (!played.empty()) args.insert(args.end(), {"--after", played});
  if (!solver_->start(args, &error)) {
    lastHintProblem = error;
    solver_.reset();
    ForgetLevelFile();
  }
}

void GameUiHintController::FinishOptimalHint() {
  ForgetLevelFile();
  const std::string out = solver_->output();
  const int status = solver_->exitStatus();
  solver_.reset();
  if (!sharedData) return;
  if (sharedData->playedMoves.size() != askedAtMove_ || !sharedData->IsCurrentStatePlaying()) {
    lastHintProblem = "the board changed while the solver thought";
    return;
  }
  const nlohmann::json answer =
      nlohmann::json::parse(out.substr(0, out.find('\n')), nullptr, false);
  if (!answer.is_object() || (status != 0 && status != 1)) {
    lastHintProblem = answer.is_object() ? answer.value("error", "the solver failed")
                                         : "the solver gave no answer";
    return;
  }
  const nlohmann::json& moves = answer.value("moves", nlohmann::json());
  if (!answer.value("solvable", false) || !moves.is_string()) {
    lastHintProblem = "the level cannot be won from here";
    return;
  }
  const std::string all = moves.get<std::string>();
  const std::string first = all.substr(0, all.find(' '));
  if (first.empty()) {
    lastHintProblem = "the level is won already";
    return;
  }
  PlayerController* profile = sharedData->playerController;
  PlayerInventory inventory = profile->GetInventory();
  if (inventory.hints <= 0) {
    lastHintProblem = "no hints left";
    return;
  }
  --inventory.hints;
  profile->SetInventory(inventory);
  lastHintMove = first;
  ShowMove(first);
}

// Selects the entity as a tap on it would, so its arrows come up, and
// marks the arrow of the move to pulse once they show.
void GameUiHintController::ShowMove(const std::string& move) {
  std::string error;
  const auto parsed = parseMoves(move, error);
  if (!parsed || parsed->size() != 1) return;
  const SimMove& m = parsed->front();
  const bool turn = m.action == "cw" || m.action == "ccw";
  EntityController* entity = MovePlayer::EntityOn(*sharedData, m.x, m.z, turn);
  if (!entity || !entity->selectable || !entity->node()) return;
  if (auto* selection = entity->node()->scene().service<engine::SelectionSystem>())
    selection->select(entity->selectable);
  arrowToPulse_ = m.action;
}

void GameUiHintController::PulseArrow() {
  engine::Node* arrow = MovePlayer::ArrowFor(*sharedData, arrowToPulse_);
  if (!arrow || !arrow->activeInHierarchy()) return;
  arrowToPulse_.clear();
  LightArrow(*arrow);
  auto* tweens = arrow->scene().service<engine::TweenManager>();
  if (!tweens) return;
  // A few beats, ending at its own size: the eye finds a moving arrow.
  const engine::Vec3 size = arrow->localScale();
  tweens->scale(*arrow, size * ARROW_PULSE_SCALE, DURATION_ARROW_PULSE)
      .setLoops(ARROW_PULSE_BEATS * 2, engine::LoopType::Yoyo)
      .linkTo(*arrow);
}

// The arrow glows, whiter, until it hides or moves to another entity; the
// arrows are shared by every entity, so its own look comes back then.
void GameUiHintController::LightArrow(engine::Node& arrow) {
  UnlightArrow();
  litArrowId_ = arrow.instanceId();
  litScene_ = &arrow.scene();
  litArrowAt_ = arrow.position();
  for (engine::MeshRenderer* mesh : arrow.getComponentsInChildren<engine::MeshRenderer>(true)) {
    lit_.push_back({mesh->node()->instanceId(), mesh->color, mesh->emission});
    mesh->color = engine::Color::lerp(mesh->color, engine::Color::white(), ARROW_LIT_WHITEN);
    mesh->emission = std::max(mesh->emission, ARROW_LIT_EMISSION);
  }
}

void GameUiHintController::UnlightArrow() {
  if (litArrowId_ == 0) return;
  for (const LitMesh& m : lit_) {
    engine::Node* node = litScene_->findById(m.nodeId);
    if (auto* mesh = node ? node->getComponent<engine::MeshRenderer>() : nullptr) {
      mesh->color = m.color;
      mesh->emission = m.emission;
    }
  }
  lit_.clear();
  litArrowId_ = 0;
}

void GameUiHintController::KeepArrowLit() {
  if (litArrowId_ == 0) return;
  engine::Node* arrow = litScene_->findById(litArrowId_);
  const bool stillThere =
      arrow && arrow->activeInHierarchy() && (arrow->position() - litArrowAt_).length() < 0.01f;
  if (!stillThere) UnlightArrow();
}

void GameUiHintController::ForgetLevelFile() {
  if (levelFile_.empty()) return;
  std::remove(levelFile_.c_str());
  levelFile_.clear();
}

void GameUiHintController::ShowPressed(bool pressed) {
  if (!imgHint) return;
  const float scale = pressed ? PRESSED_SCALE : 1.0f;
  imgHint->setLocalScale({scale, scale, scale});
  auto* image = imgHint->getComponent<engine::Image>();
  if (!image) return;
  if (pressed && !pressed_) {
    releasedColor_ = image->color;
    image->color = engine::Color::lerp(releasedColor_, engine::Color::white(), PRESSED_LIGHTEN);
  } else if (!pressed && pressed_) {
    image->color = releasedColor_;
  }
  pressed_ = pressed;
}

void GameUiHintController::ToggleHintInfo(bool show) {
  // Set before the null check, so it follows the button even without shared data.
  showing_ = show;
  if (!sharedData) return;
  // A liquid is registered under two ids; each board is told once.
  std::set<const ResourceBoardController*> told;
  auto apply = [show, &told](ResourceBoardController* board, const MapEntityResource& resource) {
    // insert reports false for a board already in the set. The set is new on each call, so a
    // release reaches the boards again.
    if (!board || !told.insert(board).second) return;
    if (show) {
      board->ShowHint(resource);
    } else {
      board->HideHint();
    }
  };
  for (const auto& [id, lens] : sharedData->mapLensControllers) {
    if (lens) apply(lens->resourceBoardController, lens->resourceInfo);
  }
  for (const auto& [id, liquid] : sharedData->mapLiquidControllers) {
    // Liquids that are not sources are skipped; the cast then gives access to the board and
    // resource held by WaterSourceController.
    if (!liquid || !liquid->isSource) continue;
    if (auto* source = dynamic_cast<WaterSourceController*>(liquid))
      apply(source->resourceBoardController, source->resourceInfo);
  }
}

}  // namespace tarsel
