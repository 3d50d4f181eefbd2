#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Event.h"
#include "engine/input/ListenerHandle.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// A list of choices shown as its current one; a click opens the list under
// the widget and a click on a row picks it. The current choice's text goes
// to the first Text on the node or under it (the caption).
class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  // The open list: row height (0: the widget's own height), font size and
  // colours.
  float itemHeight = 0;
  float fontSize = 40;
  Color listColor{0.15f, 0.15f, 0.2f, 0.95f};
  Color itemTextColor = Color::white();
  Color selectedColor{0.3f, 0.5f, 0.9f, 1};

  int value() const { return value_; }
  // Clamped to the options (-1 when there are none); listeners hear of a
  // change only.
  void setValue(int value);
  void setValueWithoutNotify(int value);
  ListenerHandle onValueChanged(std::function<void(int)> listener) {
    return changed_.add(std::move(listener));
  }
  void removeAllListeners() { changed_.removeAll(); }

  bool expanded() const { return expanded_; }
  void show() { expanded_ = interactable && !options.empty(); }
  void hide() { expanded_ = false; }
  // Writes the current option into the caption.
  void refreshCaption();

 protected:
  void onEnable() override { refreshCaption(); }
  void onDisable() override { expanded_ = false; }

 private:
  int clampValue(int value) const;
  int value_ = 0;
  bool expanded_ = false;
  Event<int> changed_;
};

}  // namespace engine
