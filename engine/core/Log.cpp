/*
 * Sends each log line to a single process-wide sink, which prints to standard error by default.
 * LogCapture swaps in a sink that stores lines and puts the old one back at the end, so nested
 * captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

bool gQuiet = false;

void defaultSink(LogLevel level, std::string_view message) {
  if (level == LogLevel::Info && gQuiet) return;
  const char* tag = level == LogLevel::Info      ? ""
                    : level == LogLevel::Warning ? "warning: "
                                                 : "error: ";
  // The precision argument is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink& sink() {
  // Built on first use, so logging works even during static initialisation.
  static Log::Sink current = defaultSink;
  return current;
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
  sink()(level, message);
}

Log::Sink Log::setSink(Sink next) {
  Sink previous = std::move(sink());
  // An empty sink selects the default, since calling an empty std::function would throw.
  sink() = next ? std::move(next) : Sink(defaultSink);
  return previous;
}

void Log::setQuiet(bool quiet) {
  gQuiet = quiet;
}

LogCapture::LogCapture() {
  previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::setSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
