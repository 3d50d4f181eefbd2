#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Reads the members of one JSON object into plain fields that start from their
// defaults. An absent member leaves its field alone; a member of the wrong
// kind stops the reader with an error that names the member, the value and
// what was expected:
//   children[2].components[0].size: expected an array of 3 numbers, got "big"
// The first error wins and later reads do nothing, so a reader can chain:
//   MemberReader r = MemberReader::component(members);
//   r.read("size", size).read("trigger", trigger);
//   if (!r.finish(error)) return false;
class MemberReader {
 public:
  // `where` locates the object in its file ("children[2].components[0]");
  // empty for the top level. Anything but an object is an error at once. The
  // reader keeps a reference: `object` must outlive it.
  explicit MemberReader(const nlohmann::json& object, std::string where = {});
  // For component readers: "type" and "id" belong to the template format and
  // count as known members.
  static MemberReader component(const nlohmann::json& members, std::string where = {});

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool has(std::string_view member) const;
  // "children[2].size": where a member sits.
  std::string path(std::string_view member) const;

  // Optional members keep the field's default when absent; `need` makes the
  // member required. Types read: bool, int (any), float, std::string, Vec2,
  // Vec3, Color ("#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1).
  template <class T>
  MemberReader& read(std::string_view member, T& out) {
    return get(member, out, false);
  }
  template <class T>
  MemberReader& need(std::string_view member, T& out) {
    return get(member, out, true);
  }
  MemberReader& read(std::string_view member, int& out, int min, int max);
  // A number n (meaning n, n, n) or [x, y, z].
  MemberReader& readScale(std::string_view member, Vec3& out);
  // The array at `member`, nullptr when absent or not an array (the latter is
  // an error saying it should be `what`, e.g. "an array of nodes").
  const nlohmann::json* readArray(std::string_view member, std::string_view what);

  // Counts members as known without reading them.
  MemberReader& allow(std::initializer_list<std::string_view> members);
  // Every member that was neither read nor allowed is an error (a typo would
  // otherwise be silently ignored). Keys starting with '_' are notes.
  MemberReader& rejectUnknown();
  // The end of a template reader: rejects unknown members, then true, or
  // false with the first error copied into `error`.
  bool finish(std::string& error);
  // Records a check the caller made itself: "<member>: expected <expected>, got <value>".
  MemberReader& fail(std::string_view member, std::string_view expected);

  // A short JSON rendering of a value for error messages.
  static std::string describe(const nlohmann::json& value);

 private:
  MemberReader& get(std::string_view member, bool& out, bool required);
  MemberReader& get(std::string_view member, int& out, bool required);
  MemberReader& get(std::string_view member, float& out, bool required);
  MemberReader& get(std::string_view member, std::string& out, bool required);
  MemberReader& get(std::string_view member, Vec2& out, bool required);
  MemberReader& get(std::string_view member, Vec3& out, bool required);
  MemberReader& get(std::string_view member, Color& out, bool required);
  // The member's value to read, or nullptr when there is nothing to do
  // (absent and optional, or an earlier error).
  const nlohmann::json* take(std::string_view member, bool required, std::string_view expected);

  // Counts `member` as known; `value` is its entry in the object, if present.
  void know(std::string_view member, const nlohmann::json* value);
  bool seen(const nlohmann::json* value) const;

  const nlohmann::json& object_;
  std::string where_;
  std::string error_;
  // Readers run once per component of every copy, so knowing a member must be
  // cheap: present members are remembered by their value's address (checked
  // by rejectUnknown), and the names only feed its error message.
  // Each name followed by '\0', in the order given; the inline part avoids an
  // allocation per reader.
  static constexpr size_t kInlineNames = 240;
  char namesInline_[kInlineNames] = {};
  size_t namesLength_ = 0;
  std::string namesMore_;
  static constexpr size_t kInlineSeen = 24;
  const nlohmann::json* seenInline_[kInlineSeen] = {};
  size_t seenCount_ = 0;
  std::vector<const nlohmann::json*> seenMore_;
};

}  // namespace engine
