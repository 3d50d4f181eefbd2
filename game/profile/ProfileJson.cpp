#include "game/profile/ProfileJson.h"

#include <charconv>
#include <cmath>

#include "engine/resources/JsonText.h"

namespace tarsel {

std::string ProfileJson::formatFloat(float value) {
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  char buffer[32];
  // Plain to_chars picks the shortest text that reads back to the same float
  // (fixed or exponent form, whichever is shorter).
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string ProfileJson::quote(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ProfileJson::parse(std::string_view text) {
  nlohmann::json value;
  if (!engine::JsonText::parse(text, value, nullptr)) return nlohmann::json::value_t::discarded;
  return value;
}

std::optional<float> ProfileJson::floatFrom(const nlohmann::json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::nanf("");
    if (text == "Infinity") return HUGE_VALF;
    if (text == "-Infinity") return -HUGE_VALF;
    return std::nullopt;
  }
  if (!value.is_number()) return std::nullopt;
  const auto wide = value.get<double>();
  // Halfway between the largest float and 2^128: anything from here on would
  // round to infinity, and a finite number that large is a damaged value.
  constexpr double FIRST_OVERFLOW = 0x1.ffffffp+127;
  if (!std::isfinite(wide) || std::fabs(wide) >= FIRST_OVERFLOW) return std::nullopt;
  return static_cast<float>(wide);
}

}  // namespace tarsel
