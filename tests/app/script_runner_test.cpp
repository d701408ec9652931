/*
 * Runs the built game binary on small scripts and checks its exit code and printed text, then
 * checks the script parser inside the test process. The runner tests go through runGame, which
 * writes the script to disk, starts the binary headless through the shell and returns what it
 * printed with its exit code. The parser test calls parseScript directly, so it starts no child
 * process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/script.h"

namespace fv {
namespace {

// exitCode is -1 when the process could not be started or ended without a normal exit, which keeps
// such a run apart from the 0 and 1 the tests expect.
struct GameRun {
  int exitCode;
  std::string output;
};

// Runs the game binary on a script and collects what it prints.
GameRun runGame(const std::string& script) {
  // ctest runs tests in parallel: each run gets a folder of its own.
  auto dir = std::filesystem::temp_directory_path() /
             ("fv_script_runner_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A leftover folder of the same name could hold an old save that would change the run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the binary opens it.
  std::ofstream(dir / "s.fvs") << script;
  // stderr is merged into stdout, so the exact comparison of the output also covers diagnostics.
  std::string cmd = std::string(FV_FROSTVALE_BIN) + " --headless --scene FROSTVALE --save-dir " +
                    (dir / "save").string() + " --script " + (dir / "s.fvs").string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  // fgets stores at most 255 characters at a time; a longer line arrives in pieces that the
  // appends join again.
  std::array<char, 256> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  std::filesystem::remove_all(dir);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ScriptRunner, AFailingLineIsReportedWithItsNumberAndTheRunExitsOne) {
  GameRun r = runGame("expect scene FROSTVALE\n\n# a comment\nexpect key Gotnothing   # why not\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "line 4: expect key Gotnothing: the key does not exist\n");
}

TEST(ScriptRunner, APassingScriptExitsZero) {
  GameRun r = runGame("expect scene FROSTVALE\nwait 0.5\nexpect key Gotgamestart\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ScriptParser, RejectsMalformedLinesBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* why;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "wrong number of arguments"},
      {"wait soon", "expects numbers"},
      {"wait -1", "a time cannot be negative"},
      {"tap 10 ten", "tap X Y expects numbers"},
      {"reach Pushtoshelf", "reach expects @HANDLER"},
      {"expect toggle hatetoggle maybe", "expect toggle NAME takes on or off"},
      {"expect text label", "wrong number of arguments"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseScript(std::string("wait 1\n") + c.line + "\n", error)) << c.line;
    EXPECT_EQ(error, std::string("line 2: ") + c.line + ": " + c.why);
  }
  // The last argument keeps its inner spaces, so log messages and label texts need no quotes. Two
  // seconds at 60 frames a second make 120 frames.
  std::string error;
  auto ok = parseScript("expect log HandleAdLoaded event received\nexpect text lbl LOADING... 0%\n",
                        error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ((*ok)[0].rest, "HandleAdLoaded event received");
  EXPECT_EQ((*ok)[1].rest, "LOADING... 0%");
  EXPECT_EQ(ScriptRunner::framesFor(2.0), 120);
}

}  // namespace
}  // namespace fv
