#include "engine/resources/MemberReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// False for values that do not fit a float (JSON allows 1e300).
bool toFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  float f = static_cast<float>(v.get<double>());
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

// May have written the first elements when a later one fails, so callers pass a local array and
// copy it out only on success.
bool toFloats(const json& v, float* out, size_t count) {
  if (!v.is_array() || v.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!toFloat(v[i], out[i])) return false;
  }
  return true;
}

// Takes only numbers stored as integers, so 3.0 is refused. The library stores signed and unsigned
// values apart, and each is range-checked in its own 64-bit type before narrowing: 3000000000
// exceeds 2147483647 and fails instead of wrapping.
bool toInt(const json& v, int& out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(i);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool toColor(const json& v, Color& out) {
  float c[4] = {1, 1, 1, 1};
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // The length check leaves whole pairs after '#', so i + 1 stays in range. "#FF8000" visits i =
    // 1, 3, 5 and fills c[0] = 1, c[1] = 128/255 and c[2] = 0; c[3] keeps its 1, so the colour is
    // opaque.
    for (size_t i = 1; i < s.size(); i += 2) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
  } else {
    // A value that is no array gets n = 0 and fails the count check below.
    size_t n = v.is_array() ? v.size() : 0;
    if ((n != 3 && n != 4) || !toFloats(v, c, n)) return false;
    if (std::any_of(c, c + n, [](float x) { return x < 0 || x > 1; })) return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The member's value, or nullptr when absent (or when this is no object).
const json* lookup(const json& object, std::string_view member) {
  if (!object.is_object()) return nullptr;
  // Component objects are small: comparing lengths first beats the map's
  // string comparisons.
  const auto& items = object.get_ref<const json::object_t&>();
  if (items.size() > 16) {
    auto it = items.find(member);
    return it == items.end() ? nullptr : &it->second;
  }
  for (const auto& [key, value] : items) {
    if (key.size() == member.size() && key == member) return &value;
  }
  return nullptr;
}

}  // namespace

MemberReader::MemberReader(const json& object, std::string where)
    : object_(object), where_(std::move(where)) {
  if (!object_.is_object()) {
    error_ = (where_.empty() ? std::string() : where_ + ": ") + "expected an object, got " +
             describe(object_);
  }
}

void MemberReader::know(std::string_view member, const json* value) {
  // The strict comparison leaves room for the terminator: with 230 bytes used, a 9-letter name
  // fills the buffer exactly and a 10-letter one spills. After the first spill every later name
  // goes to namesMore_ too, even one that would fit, which keeps the names in order.
  if (namesMore_.empty() && namesLength_ + member.size() < kInlineNames) {
    std::copy(member.begin(), member.end(), namesInline_ + namesLength_);
    namesLength_ += member.size();
    namesInline_[namesLength_++] = '\0';
  } else {
    namesMore_.append(member);
    namesMore_.push_back('\0');
  }
  // An absent member still adds its name to the error's list but has no address to remember.
  if (!value) return;
  if (seenCount_ < kInlineSeen) {
    seenInline_[seenCount_++] = value;
  } else {
    seenMore_.push_back(value);
  }
}

// Compares addresses, not contents, so two members with equal values are told apart. This relies
// on the object staying unmodified while the reader is in use.
bool MemberReader::seen(const json* value) const {
  if (std::find(seenInline_, seenInline_ + seenCount_, value) != seenInline_ + seenCount_)
    return true;
  return std::find(seenMore_.begin(), seenMore_.end(), value) != seenMore_.end();
}

MemberReader MemberReader::component(const json& members, std::string where) {
  MemberReader r(members, std::move(where));
  r.allow({"type", "id"});
  return r;
}

bool MemberReader::has(std::string_view member) const {
  return lookup(object_, member) != nullptr;
}

std::string MemberReader::path(std::string_view member) const {
  if (where_.empty()) return std::string(member);
  return where_ + "." + std::string(member);
}

std::string MemberReader::describe(const json& value) {
  constexpr size_t kMax = 60;
  // Invalid UTF-8 would make dump throw by default; replacing it lets the error message still be
  // built.
  std::string s = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (s.size() > kMax) s = s.substr(0, kMax - 3) + "...";
  return s;
}

MemberReader& MemberReader::fail(std::string_view member, std::string_view expected) {
  if (!ok()) return *this;
  const json* v = lookup(object_, member);
  std::string got = v ? describe(*v) : "nothing";
  error_ = path(member) + ": expected " + std::string(expected) + ", got " + got;
  return *this;
}

// A member set to JSON null counts as present: it comes back non-null and fails the caller's type
// check instead of keeping the default.
const json* MemberReader::take(std::string_view member, bool required, std::string_view expected) {
  const json* v = lookup(object_, member);
  know(member, v);
  if (!ok()) return nullptr;
  if (!v && required) fail(member, expected);
  return v;
}

MemberReader& MemberReader::get(std::string_view member, bool& out, bool required) {
  constexpr std::string_view kWhat = "true or false";
  if (const json* v = take(member, required, kWhat)) {
    if (!v->is_boolean()) return fail(member, kWhat);
    out = v->get<bool>();
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, int& out, bool required) {
  constexpr std::string_view kWhat = "an integer";
  if (const json* v = take(member, required, kWhat)) {
    if (!toInt(*v, out)) return fail(member, kWhat);
  }
  return *this;
}

MemberReader& MemberReader::read(std::string_view member, int& out, int min, int max) {
  std::string what = "an integer in " + std::to_string(min) + ".." + std::to_string(max);
  if (const json* v = take(member, false, what)) {
    // Goes through a local so that an out-of-range number leaves the field alone. With bounds 1
    // and 10, both allowed, 11 gives "expected an integer in 1..10, got 11".
    int value = 0;
    if (!toInt(*v, value) || value < min || value > max) return fail(member, what);
    out = value;
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, float& out, bool required) {
  constexpr std::string_view kWhat = "a number";
  if (const json* v = take(member, required, kWhat)) {
    if (!toFloat(*v, out)) return fail(member, kWhat);
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, std::string& out, bool required) {
  constexpr std::string_view kWhat = "a string";
  if (const json* v = take(member, required, kWhat)) {
    if (!v->is_string()) return fail(member, kWhat);
    out = v->get<std::string>();
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, Vec2& out, bool required) {
  constexpr std::string_view kWhat = "an array of 2 numbers";
  if (const json* v = take(member, required, kWhat)) {
    float f[2];
    if (!toFloats(*v, f, 2)) return fail(member, kWhat);
    out = {f[0], f[1]};
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, Vec3& out, bool required) {
  constexpr std::string_view kWhat = "an array of 3 numbers";
  if (const json* v = take(member, required, kWhat)) {
    float f[3];
    if (!toFloats(*v, f, 3)) return fail(member, kWhat);
    out = {f[0], f[1], f[2]};
  }
  return *this;
}

MemberReader& MemberReader::get(std::string_view member, Color& out, bool required) {
  constexpr std::string_view kWhat =
      "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers in 0..1)";
  if (const json* v = take(member, required, kWhat)) {
    if (!toColor(*v, out)) return fail(member, kWhat);
  }
  return *this;
}

MemberReader& MemberReader::readScale(std::string_view member, Vec3& out) {
  constexpr std::string_view kWhat = "a number or an array of 3 numbers";
  if (const json* v = take(member, false, kWhat)) {
    float f[3];
    // A lone 2 becomes (2, 2, 2). An array is no number, so it falls through to the three-element
    // read.
    if (toFloat(*v, f[0])) {
      out = {f[0], f[0], f[0]};
    } else if (toFloats(*v, f, 3)) {
      out = {f[0], f[1], f[2]};
    } else {
      return fail(member, kWhat);
    }
  }
  return *this;
}

// Elements are not checked here. As nullptr stands for both an absent member and an error, callers
// tell them apart with ok().
const json* MemberReader::readArray(std::string_view member, std::string_view what) {
  const json* v = take(member, false, what);
  if (v && !v->is_array()) {
    fail(member, what);
    return nullptr;
  }
  return v;
}

MemberReader& MemberReader::allow(std::initializer_list<std::string_view> members) {
  for (std::string_view m : members)
    know(m, lookup(object_, m));
  return *this;
}

bool MemberReader::finish(std::string& error) {
  rejectUnknown();
  if (ok()) return true;
  error = error_;
  return false;
}

MemberReader& MemberReader::rejectUnknown() {
  // Also stops here for a value that is no object, since the constructor has already set an error,
  // so the loop below can rely on keys.
  if (!ok()) return *this;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const std::string& key = it.key();
    if (key.starts_with('_') || seen(&*it)) continue;
    // Each name once, in the order first given.
    std::vector<std::string_view> names;
    for (std::string_view all :
         {std::string_view(namesInline_, namesLength_), std::string_view(namesMore_)}) {
      // Every stored name ends in '\0', so find always succeeds. For "size\0mesh\0" the first end
      // is 4, giving "size", and the next name starts at 5.
      for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\0', at);
        std::string_view name = all.substr(at, end - at);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        at = end + 1;
      }
    }
    std::string expected;
    for (std::string_view k : names)
      expected += (expected.empty() ? "" : ", ") + std::string(k);
    error_ = path(key) + ": unknown member; " +
             (expected.empty() ? "expected none" : "expected one of " + expected);
    // One unknown member is enough, as only a single error is kept.
    break;
  }
  return *this;
}

}  // namespace engine
