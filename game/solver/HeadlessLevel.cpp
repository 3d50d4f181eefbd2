#include "game/solver/HeadlessLevel.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/kit/FileController.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevelJson.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel {
namespace {

// The profile is written (and synced) as the level starts; in memory when the
// machine offers a memory file system, since nothing needs it afterwards.
std::filesystem::path profileRoot() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace

HeadlessLevel::~HeadlessLevel() {
  // The scene goes before the folder its profile writes to.
  player_.reset();
  host_.reset();
  LevelUtils::SetTextProvider({});
  if (!dataDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
}

GameSharedData& HeadlessLevel::shared() {
  return *controller_->sharedData;
}

std::unique_ptr<HeadlessLevel> HeadlessLevel::Open(const LevelSource& source, uint64_t seed,
                                                   std::string& error) {
  std::unique_ptr<HeadlessLevel> level(new HeadlessLevel());
  std::string pattern = (profileRoot() / "tarsel-solve-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary data directory";
    return nullptr;
  }
  level->dataDir_ = pattern;
  PlayerController::ResetForDataDirectory(level->dataDir_);

  level->host_ = std::make_unique<engine::HeadlessHost>(engine::Runtime::Options{}, seed);
  engine::Resources& resources = level->host_->runtime().resources();
  registerGameComponents(resources.components());

  if (source.number <= 0) {
    if (!GameLevelJson::Parse(source.text, source.name, &error)) return nullptr;
    level->levelIndex_ = 0;
    const std::string path = std::string(LevelUtils::LEVEL_PATH) + "1";
    const std::string text = source.text;
    LevelUtils::SetTextProvider(
        [path, text, &resources](const std::string& p) -> std::optional<std::string> {
          if (p == path) return text;
          return resources.loadText(p);
        });
  } else {
    level->levelIndex_ = source.number - 1;
    LevelUtils::SetTextProvider(LevelUtils::FromResources(resources));
    if (!LevelUtils::GetLevel(level->levelIndex_, &error)) {
      if (error.empty()) error = "no such level: " + std::to_string(source.number);
      return nullptr;
    }
  }
  FileController::Write(XConst::KEY_GAMEPLAY_LEVEL, int32_t{level->levelIndex_});

  if (!level->host_->runtime().loadScene(XConst::SCENE_GAMEPLAY, &error)) return nullptr;
  engine::Node* root = level->host_->scene().find(GameController::GO_ROOT);
  level->controller_ = root ? root->getComponentInChildren<GameController>(true) : nullptr;
  if (!level->controller_) {
    error = "the gameplay scene has no GameController";
    return nullptr;
  }
  // The first frame starts the scene: the controller builds the board.
  level->host_->advanceFrames(1);
  if (!level->controller_->sharedData) {
    error = "the level built no board";
    return nullptr;
  }
  level->player_ = std::make_unique<MovePlayer>(*level->host_, *level->controller_);
  return level;
}

}  // namespace tarsel
