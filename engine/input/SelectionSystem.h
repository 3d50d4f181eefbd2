#pragma once

#include <functional>
#include <vector>

#include "engine/input/ListenerHandle.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"

namespace engine {

class Camera;
class Node;
class Scene;
class Selectable;
class TouchInput;

struct SelectionSettings {
  // A tap that hits nothing selectable deselects everything.
  bool deselectOnEmptyTap = true;
  // Selecting an object keeps the others selected; otherwise they are
  // deselected first.
  bool allowMultiple = false;
  // Taps of fingers that went down over the user interface are not picks.
  bool ignoreStartedOverGui = true;
};

// What is selected in one scene, and tap picking. Constructing it makes it the
// scene's SelectionSystem service; destroy it before its scene.
class SelectionSystem {
 public:
  // Returns the node a ray hits first, or nullptr (the app casts it into physics).
  using Picker = std::function<Node*(const Ray&)>;

  explicit SelectionSystem(Scene& scene, SelectionSettings settings = {});
  ~SelectionSystem();
  SelectionSystem(const SelectionSystem&) = delete;
  SelectionSystem& operator=(const SelectionSystem&) = delete;

  const SelectionSettings& settings() const { return settings_; }
  void setSettings(const SelectionSettings& settings) { settings_ = settings; }
  void setPicker(Picker picker) { picker_ = std::move(picker); }

  // Fires the object's select event, also when it was selected already.
  // Objects that are disabled, inactive or of another scene are ignored.
  void select(Selectable* selectable);
  void deselect(Selectable* selectable);
  // In the order they were selected.
  void deselectAll();
  // In the order they were selected.
  const std::vector<Selectable*>& selected() const { return selected_; }

  // The selectable for a hit node: its own or its nearest ancestor's enabled
  // Selectable, or nullptr.
  static Selectable* selectableOf(Node* node);
  // What a tap at that screen point (pixels, bottom-left origin) would pick.
  Selectable* pick(const Camera& camera, Vec2 pixels) const;
  // Picks and selects; a tap on nothing deselects all (when the settings say
  // so). Returns what was selected.
  Selectable* tap(const Camera& camera, Vec2 pixels);

  // Taps from this input pick through this camera (a camera of this scene)
  // from now on, replacing an earlier listen. The camera is looked up again on
  // every tap, so a destroyed camera just stops the picking.
  void listen(TouchInput& input, const Camera& camera);
  void stopListening();

 private:
  friend class Selectable;
  // Drops a selectable that is being deleted, without events.
  void forget(Selectable* selectable);

  Scene& scene_;
  SelectionSettings settings_;
  Picker picker_;
  std::vector<Selectable*> selected_;
  ListenerHandle tapListener_;
  int cameraNodeId_ = 0;
  mutable bool warnedNoPicker_ = false;
};

}  // namespace engine
