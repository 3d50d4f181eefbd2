// Fuzzes the template reader: the input is one template file beside the
// shipped content (so "extends" reaches real bases), loaded and made into
// nodes with every engine and game component registered.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"

namespace {

namespace fs = std::filesystem;

// A content folder of its own: the fuzzed file, and the shipped content
// linked in beside it.
struct Root {
  fs::path folder;
  std::unique_ptr<engine::Runtime> runtime;

  Root() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("tarsel-fuzz-template-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(engine::Runtime::defaultResourceRoot().folder(), ec))
      fs::create_symlink(fs::absolute(entry.path()), folder / entry.path().filename(), ec);
    engine::Log::setQuiet(true);
    runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{folder, false});
    tarsel::registerGameComponents(runtime->resources().components());
  }
  ~Root() {
    runtime.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Root root;
  {
    std::ofstream out(root.folder / "fuzzed.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Resources& resources = root.runtime->resources();
  resources.clearCache();
  std::string error;
  resources.instantiate(root.runtime->scene(), "fuzzed", nullptr, &error);
  root.runtime->scene().clear();
  return 0;
}
