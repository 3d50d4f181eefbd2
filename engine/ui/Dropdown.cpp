/*
 * Keeps the chosen index within the options and mirrors its text into the caption.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace engine {

int Dropdown::clampValue(int value) const {
  if (options.empty()) return -1;
  return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int value) {
  value_ = clampValue(value);
  refreshCaption();
}

void Dropdown::setValue(int value) {
  // The comparison uses the clamped result: asking for 9 of three options while 2 is chosen
  // notifies nobody.
  const int before = value_;
  setValueWithoutNotify(value);
  if (value_ != before) changed_.invoke(value_);
}

void Dropdown::refreshCaption() {
  if (!node()) return;
  Text* caption = node()->getComponentInChildren<Text>(true);
  if (!caption) return;
  // The options can shrink after a value was set, so the index is checked again.
  caption->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                      ? options[static_cast<size_t>(value_)]
                      : std::string();
}

}  // namespace engine
