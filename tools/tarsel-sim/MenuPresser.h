#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class HeadlessHost;
}

namespace tarsel {

class MenuController;
class SceneHost;

// Taps the menu the way a player does: a button by its object name once it
// is on screen and faded in, a level marker ("Level7") after dragging the
// road map until the marker is in view, "BtnBack" as the back key, and
// "ImgBlackBg" as a tap on the dimmed background beside the dialog. After
// each tap it waits for the screen to settle or for another scene.
class MenuPresser {
 public:
  MenuPresser(engine::HeadlessHost& host, SceneHost& scenes) : host_(host), scenes_(scenes) {}

  // The reason the tap could not be made, or nullopt when it was.
  std::optional<std::string> press(const std::string& name, double maxSeconds);
  // Waits until no dialog, fade or landing move is under way (or a scene changed).
  void settle(double maxSeconds);

 private:
  std::optional<std::string> pressMarker(MenuController& menu, const std::string& name,
                                         double maxSeconds);
  engine::HeadlessHost& host_;
  SceneHost& scenes_;
};

// The menu scene's controller, or null when another scene is loaded.
MenuController* findMenuController(engine::HeadlessHost& host);

// What the menu shows: "menuStack" (dialog names, the one on screen last)
// and "roadMap" (each marker: level from 1, locked, current, stars).
nlohmann::ordered_json buildMenuReport(engine::HeadlessHost& host, const MenuController& menu);

}  // namespace tarsel
