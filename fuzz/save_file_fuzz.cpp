// Any bytes as the player's save file: the store opens on them without crashing, keeps a file it
// cannot use byte for byte under another name, and what it then writes reads back as the same
// keys and scene states in the next run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/log.h"
#include "fuzz_support.h"
#include "save/save_store.h"

namespace {

// The key every round writes, flipped each time so that a write always happens.
const std::string kRoundKey = "Gotfuzzround";

// True when some file in the folder moved aside as damaged holds exactly `bytes`.
bool keptAside(const std::filesystem::path& dir, const std::string& bytes) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("SaveFile.sav.corrupt-") && fv::fuzz::readFile(entry.path()) == bytes)
      return true;
  }
  return false;
}

// The log's lines, for a failure report.
std::string joined(const fv::Log& log) {
  std::string out;
  for (const auto& line : log.lines()) out += "\n  " + line;
  return out;
}

}  // namespace

// One round: the input as SaveFile.sav, a store on it, one write, and a second store to compare.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fv::fuzz::text(data, size);
  const std::filesystem::path dir = fv::fuzz::processFolder() / "save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  fv::fuzz::writeFile(dir / fv::SaveStore::defaultFileName(), input);

  fv::SaveStore::SceneStates scenes;
  std::map<std::string, bool> keys;
  {
    fv::Log log;
    fv::SaveStore store(dir, log);
    if (log.size() == 0) {
      // Loaded as it is: loading alone never changes the file.
      if (fv::fuzz::readFile(store.filePath()) != input)
        fv::fuzz::fail("a file that loaded cleanly was changed by loading it");
    } else if (!keptAside(dir, input)) {
      fv::fuzz::fail("a damaged file was not kept byte for byte:" + joined(log));
    }
    store.saveBool(kRoundKey, !store.loadBool(kRoundKey, false));
    if (store.writePending()) fv::fuzz::fail("a write into a healthy folder failed:" + joined(log));
    keys = store.keys();
    scenes = store.scenes();
  }

  fv::Log log;
  fv::SaveStore next(dir, log);
  if (log.size() != 0) fv::fuzz::fail("the store's own file did not load cleanly:" + joined(log));
  if (next.keys() != keys) fv::fuzz::fail("the keys changed between two runs");
  if (next.scenes() != scenes) fv::fuzz::fail("the scene states changed between two runs");

  std::filesystem::remove_all(dir);
  return 0;
}
