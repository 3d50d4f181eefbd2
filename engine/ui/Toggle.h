#pragma once

#include <functional>

#include "engine/input/Event.h"
#include "engine/input/ListenerHandle.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

// An on/off switch: a click on the node's Button flips it. `graphic` (the
// child named "Checkmark" unless set) is shown while it is on.
class Toggle : public Component {
 public:
  Node* graphic = nullptr;

  bool isOn() const { return isOn_; }
  // Listeners hear of a change only.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ListenerHandle onValueChanged(std::function<void(bool)> listener) {
    return changed_.add(std::move(listener));
  }
  void removeAllListeners() { changed_.removeAll(); }

 protected:
  void onAttach() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void showGraphic();
  bool isOn_ = true;
  Event<bool> changed_;
  ListenerHandle click_;
};

}  // namespace engine
