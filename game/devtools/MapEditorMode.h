#pragma once

#include "engine/math/Vec3.h"

namespace tarsel {

class GameController;
class MapBuilderScript;

// Swaps the gameplay scene between playing its level and editing the map
// editor's board: while editing, the game's board and interface are out of
// sight and the camera frames the editor's board; playing the edited map
// exports it and rebuilds the game's board from the stored custom map.
class MapEditorMode {
 public:
  MapEditorMode(GameController& controller, MapBuilderScript& editor);

  bool IsEditing() const { return editing_; }
  // Pixels on the left of the screen that a panel covers: the editor's board
  // is framed in the rest.
  void SetCoveredWidth(float pixels) { coveredWidth_ = pixels; }
  // The editor's board in place of the game's (a board of the editor's size
  // is laid out first when there is none).
  void Edit();
  // Back to the game's board and camera as they were.
  void Leave();
  // Export, LoadGameWithThisMap on, and the level rebuilt in place on the
  // stored custom map; false (still editing) when the export failed.
  bool PlayEditedMap();

 private:
  void ShowGame(bool visible);
  void FrameBoard(int side);

  GameController& controller_;
  MapBuilderScript& editor_;
  bool editing_ = false;
  float coveredWidth_ = 0;
  // The game's framing, given back on leaving.
  engine::Vec3 centre_;
  float zoom_ = 1, zoomMin_ = 0, zoomMax_ = 0;
};

}  // namespace tarsel
