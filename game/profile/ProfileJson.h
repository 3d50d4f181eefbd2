#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace tarsel {

// A stored record lists its fields once, in declaration order, through
//
//   template <class Self, class Fields>
//   static void describe(Self& self, Fields& f) { f.field("name", self.name); ... }
//
// and that one list drives both writing and reading, so the two cannot drift.
// Field types: int32_t, int64_t, bool, float, std::string.
class ProfileJsonReader;
class ProfileJsonWriter;

template <class T>
concept ProfileRecord = requires(T& record, const T& constRecord, ProfileJsonReader& reader,
                                 ProfileJsonWriter& writer) {
  T::describe(record, reader);
  T::describe(constRecord, writer);
};

// The JSON text of stored values: compact, fields in declaration order, floats
// in their shortest round-trip form with ".0" on whole numbers (1 -> 1.0).
class ProfileJson {
 public:
  // Shortest decimal text that reads back to the same float. Not-a-number and
  // the infinities, which JSON cannot hold, become the strings "NaN",
  // "Infinity" and "-Infinity".
  static std::string formatFloat(float value);
  // A JSON string literal; bytes that are not UTF-8 become U+FFFD.
  static std::string quote(std::string_view text);

  template <class T>
  static std::string toText(const T& value);

  // No value when the text is not JSON, or holds the wrong kind of value for
  // T (a wrong type is treated like a damaged file).
  template <class T>
  static std::optional<T> fromText(std::string_view text);

  // Accepts an integer that fits T; anything else (including 1.0) is rejected.
  template <std::integral T>
  static std::optional<T> integerFrom(const nlohmann::json& value);
  static std::optional<float> floatFrom(const nlohmann::json& value);

  // Parsing that never throws; a discarded value on failure.
  static nlohmann::json parse(std::string_view text);
};

// Appends `"name":value` pairs to an object's text.
class ProfileJsonWriter {
 public:
  ProfileJsonWriter() : text_("{") {}

  template <class T>
  void field(std::string_view name, const T& value) {
    if (text_.size() > 1) text_ += ',';
    text_ += ProfileJson::quote(name);
    text_ += ':';
    text_ += ProfileJson::toText(value);
  }

  std::string finish() { return text_ + '}'; }

 private:
  std::string text_;
};

// Fills fields by name from a parsed object: members the record lacks are
// ignored, missing members keep the record's defaults, and a member of the
// wrong type marks the whole read as failed.
class ProfileJsonReader {
 public:
  explicit ProfileJsonReader(const nlohmann::json& object) : object_(object) {}

  template <class T>
  void field(std::string_view name, T& target) {
    const auto member = object_.find(name);
    if (member == object_.end()) return;
    std::optional<T> value;
    if constexpr (std::is_same_v<T, bool>) {
      if (member->is_boolean()) value = member->template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      value = ProfileJson::integerFrom<T>(*member);
    } else if constexpr (std::is_same_v<T, float>) {
      value = ProfileJson::floatFrom(*member);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (member->is_string()) value = member->template get<std::string>();
    } else {
      static_assert(sizeof(T) == 0, "unsupported stored field type");
    }
    if (value) {
      target = *value;
    } else {
      ok_ = false;
    }
  }

  bool ok() const { return ok_; }

 private:
  const nlohmann::json& object_;
  bool ok_ = true;
};

template <class T>
std::string ProfileJson::toText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return formatFloat(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return quote(value);
  } else if constexpr (ProfileRecord<T>) {
    ProfileJsonWriter writer;
    T::describe(value, writer);
    return writer.finish();
  } else {
    static_assert(sizeof(T) == 0, "unsupported stored value type");
  }
}

template <class T>
std::optional<T> ProfileJson::fromText(std::string_view text) {
  const nlohmann::json value = parse(text);
  if (value.is_discarded()) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return std::nullopt;
    return value.template get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    return integerFrom<T>(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return floatFrom(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return std::nullopt;
    return value.template get<std::string>();
  } else if constexpr (ProfileRecord<T>) {
    if (!value.is_object()) return std::nullopt;
    T record{};
    ProfileJsonReader reader(value);
    T::describe(record, reader);
    if (!reader.ok()) return std::nullopt;
    return record;
  } else {
    static_assert(sizeof(T) == 0, "unsupported stored value type");
  }
}

template <std::integral T>
std::optional<T> ProfileJson::integerFrom(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.template get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.template get<int64_t>();
    if (!std::in_range<T>(v)) return std::nullopt;
    return static_cast<T>(v);
  }
  return std::nullopt;
}

}  // namespace tarsel
