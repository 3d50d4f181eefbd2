#pragma once

#include <functional>
#include <string>

namespace engine {

// The system clipboard as the game sees it (the map editor copies levels to
// it). On its own it keeps the text in memory; the windowed app installs the
// window system's clipboard with setBackend.
class Clipboard {
 public:
  using Reader = std::function<std::string()>;
  using Writer = std::function<void(const std::string&)>;

  void setText(const std::string& text);
  std::string text() const;

  // Both or neither: a half-installed backend is refused and the memory
  // clipboard stays. Passing two empty functions goes back to memory.
  bool setBackend(Reader reader, Writer writer);
  bool usesBackend() const { return static_cast<bool>(reader_); }

 private:
  std::string memory_;
  Reader reader_;
  Writer writer_;
};

}  // namespace engine
