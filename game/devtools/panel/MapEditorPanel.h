#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/GameWindow.h"

namespace tarsel {

class MapBuilderScript;
class MapEditorMode;

// The map editor's inspector for developer sessions, drawn with Dear ImGui
// over the game's window: every field and operation of the editor, the
// cursor drawn on the board (a click on a cell moves it there), the last
// lines of the kit log, and what the level check finds in the board.
class MapEditorPanel : public GameWindow::Overlay {
 public:
  // Puts the editor into the window's gameplay scene, now and whenever one
  // is loaded: make it after start() and before the first frame, so the
  // gameplay controller finds it.
  explicit MapEditorPanel(GameWindow& window);
  ~MapEditorPanel() override;
  MapEditorPanel(const MapEditorPanel&) = delete;
  MapEditorPanel& operator=(const MapEditorPanel&) = delete;

  // Whether the scene shown has the editor (only a level scene has).
  bool ok() const { return editor_ != nullptr; }
  MapBuilderScript* editor() const { return editor_; }
  // Opens on the editor's board once the game has set itself up.
  void StartEditing() { wantEditing_ = true; }
  // Opens on it now; false when the level has not started yet (its first
  // frame makes the gameplay controller find its scene).
  bool EditNow();

  void draw() override;
  bool wantsPointer() const override;
  bool wantsKeys() const override;
  bool capture(engine::CapturedImage& out) override;
  void sceneLoaded(const std::string& name) override;

 private:
  void BuildFrame();
  void DrawInspector();
  void DrawBoardSection();
  void DrawCursorSection();
  void DrawEntitySection();
  void DrawImportExportSection();
  void DrawChecks();
  void DrawLog();
  // The level's entities while it plays, each with a switch to hide it.
  void DrawEntityList();
  // The cursor's cell outlined on the board, in the window's background.
  void DrawCursor();
  void HandleClick();
  void Install();
  // Makes the mode switch once the level has started; false before.
  bool EnsureMode();

  GameWindow& window_;
  MapBuilderScript* editor_ = nullptr;
  std::unique_ptr<MapEditorMode> mode_;
  bool wantEditing_ = false;
  // Carried from one level scene to the next.
  bool loadCustomMap_ = false;
  bool wasEditing_ = false;
  int frames_ = 0;
  // Text of the requirement ids ("2,12") while it is typed.
  std::string requirementText_;
  // The last lines of the kit log, newest last.
  std::deque<std::string> log_;
  engine::Log::Sink previousSink_;
};

}  // namespace tarsel
