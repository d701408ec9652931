#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "save/save_store.h"
#include "save_fixture.h"

namespace fv {
namespace {

using test::namesStartingWith;
using test::readText;
using test::TempDir;

using test::Child;

Child startKiller(const std::filesystem::path& folder) {
  return test::startHelper(FV_HELPER_save_killer, folder);
}

// Everything the child wrote before it died: the indices of the keys whose saves returned.
std::set<long> reported(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  std::set<long> indices;
  std::size_t start = 0;
  // Only whole lines count: a line is written after its key's save returned.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    indices.insert(std::stol(text.substr(start, end - start)));
  return indices;
}

// Kills the saving helper with SIGKILL at random moments, round after round on one folder: every
// key it reported is on disk, the file parses, and the next load finds nothing damaged.
TEST(SaveStoreKill, EveryReportedKeySurvivesAKill) {
  std::uint32_t seed = 20240607;
  if (const char* s = std::getenv("FV_KILL_SEED")) seed = static_cast<std::uint32_t>(std::stoul(s));
  std::cout << "kill test seed: " << seed << " (set FV_KILL_SEED to repeat another)\n";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 150000);

  TempDir dir;
  std::set<long> all;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int rounds = 0;
  for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    SCOPED_TRACE("round " + std::to_string(rounds));
    Child child = startKiller(dir.path());
    ASSERT_GT(child.pid, 0) << "cannot start " << FV_HELPER_save_killer;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    const std::set<long> now = reported(child.out);
    ::close(child.out);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper ended by itself with status " << status;
    all.insert(now.begin(), now.end());

    const std::string text = readText(dir.path() / "SaveFile.sav");
    if (!all.empty()) {
      EXPECT_TRUE(nlohmann::json::accept(text)) << "the save file does not parse";
    }
    Log log;
    SaveStore store(dir.path(), log);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (long index : all) ASSERT_TRUE(store.hasKey("Gotk" + std::to_string(index))) << index;
    EXPECT_TRUE(namesStartingWith(dir.path(), "SaveFile.sav.corrupt").empty());
    for (const auto& name : namesStartingWith(dir.path(), "SaveFile"))
      EXPECT_FALSE(name.ends_with(".tmp")) << name << " left after loading";
  }
  std::cout << rounds << " rounds, " << all.size() << " reported keys\n";
  EXPECT_GT(all.size(), 0u) << "no round got as far as one save";
}

}  // namespace
}  // namespace fv
