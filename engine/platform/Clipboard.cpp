/*
 * Serves clipboard text from the installed backend, or from memory_ when there is none; text set
 * while a backend is in place never reaches memory_.
 */
#include "engine/platform/Clipboard.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

void Clipboard::setText(const std::string& text) {
  if (writer_) {
    writer_(text);
  } else {
    memory_ = text;
  }
}

std::string Clipboard::text() const {
  return reader_ ? reader_() : memory_;
}

bool Clipboard::setBackend(Reader reader, Writer writer) {
  // A half-filled pair would let setText() and text() work on different stores.
  if (static_cast<bool>(reader) != static_cast<bool>(writer)) {
    Log::warning("clipboard backend needs both a reader and a writer; keeping the current one");
    return false;
  }
  reader_ = std::move(reader);
  writer_ = std::move(writer);
  return true;
}

}  // namespace engine
