#include "engine/ui/Toggle.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace engine {

void Toggle::onAttach() {
  // The button takes the clicks, with its tint and its place in the
  // interface's hit tests; a template may have put one on already.
  auto* button = node()->getComponent<Button>();
  if (!button) button = node()->addComponent<Button>();
  click_ = button->addClickListener([this] { setIsOn(!isOn_); });
}

void Toggle::onEnable() {
  showGraphic();
}

void Toggle::onDestroy() {
  click_.remove();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  changed_.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::showGraphic() {
  // Found late: a template adds its children after its components.
  if (!graphic) graphic = node()->findChild("Checkmark");
  if (graphic) graphic->setActive(isOn_);
}

}  // namespace engine
