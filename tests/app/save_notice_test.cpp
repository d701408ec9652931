// The notice that tells the player about the save file, run as the player meets it: the game
// itself, headless, on a save folder prepared for each case.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fv {
namespace {

namespace fs = std::filesystem;

// A save folder made ready by a case, the script played on it, and the language.
struct NoticeCase {
  const char* what;
  const char* lang;
  // Prepares the folder (below `work`) and returns the --save-dir to pass.
  fs::path (*prepare)(const fs::path& work);
  const char* script;
};

fs::path damagedSave(const fs::path& work) {
  fs::create_directories(work / "save");
  std::ofstream(work / "save" / "SaveFile.sav") << "{\"format\": 1, \"keys\": {";
  return work / "save";
}

fs::path healthySave(const fs::path& work) {
  fs::create_directories(work / "save");
  std::ofstream(work / "save" / "SaveFile.sav") << R"({"format": 1, "keys": {"Gotopening": true}})";
  return work / "save";
}

// A save that reads well, but every write fails: a folder stands where the new file goes.
fs::path failingWrites(const fs::path& work) {
  const fs::path dir = healthySave(work);
  fs::create_directories(dir / "SaveFile.sav.tmp" / "in_the_way");
  return dir;
}

// A folder that can never be made, even by root: its parent is a file.
fs::path unwritableSave(const fs::path& work) {
  fs::create_directories(work);
  std::ofstream(work / "not_a_folder") << "x";
  return work / "not_a_folder" / "save";
}

TEST(SaveNotice, TellsThePlayerOnceARunInTheirLanguage) {
  const NoticeCase cases[] = {
      {"a damaged save was set aside", "en", damagedSave,
       "expect shown saveNoticePanel\n"
       "expect text saveNoticeText A damaged save file was found and has been set aside.\n"
       "wait 6.1\n"
       "expect hidden saveNoticePanel\n"
       // Once a run: the main scene does not say it again.
       "tap StartButton\n"
       "wait 6\n"
       "expect scene FROSTVALE\n"
       "wait 1\n"
       "expect hidden saveNoticePanel\n"},
      {"in Japanese", "ja", damagedSave,
       "expect shown saveNoticePanel\n"
       "expect text saveNoticeText 破損しているセーブデータが見つかったため、別の場所に移しました。\n"},
      {"progress cannot be saved", "en", unwritableSave,
       // Already on the title: the folder cannot even be read.
       "expect shown saveNoticePanel\n"
       "expect text saveNoticeText Your progress can't be saved right now. Your saved game is "
       "kept safe.\n"
       "tap saveNoticePanel\n"
       "expect hidden saveNoticePanel\n"
       // Every later save fails as well, in the main scene too; the player has been told.
       "tap StartButton\n"
       "wait 6\n"
       "expect scene FROSTVALE\n"
       "tap openBtn\n"
       "tap openBtn2\n"
       "wait 2\n"
       "expect hidden saveNoticePanel\n"},
      {"saves start failing in the main scene", "ja", failingWrites,
       "expect hidden saveNoticePanel\n"
       "tap ContinueButton\n"
       "wait 6\n"
       "expect scene FROSTVALE\n"
       "wait 0.1\n"
       "expect shown saveNoticePanel\n"
       "expect text saveNoticeText "
       "現在は、ゲームの進み具合を保存できません。セーブデータはそのまま残っています。\n"
       "wait 6\n"
       "expect hidden saveNoticePanel\n"},
      {"nothing wrong", "en", healthySave,
       "expect hidden saveNoticePanel\n"
       "tap ContinueButton\n"
       "wait 6\n"
       "expect scene FROSTVALE\n"
       "wait 1\n"
       "expect hidden saveNoticePanel\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = fs::temp_directory_path() /
                          ("fv_notice_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(work);
    const fs::path saveDir = c.prepare(work);
    std::ofstream(work / "notice.fvs") << c.script;
    const std::string command = std::string(FV_FROSTVALE_BIN) + " --headless --lang " + c.lang +
                                " --save-dir '" + saveDir.string() + "' --script '" +
                                (work / "notice.fvs").string() + "' >'" +
                                (work / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(work / "out.txt");
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    fs::remove_all(work);
  }
}

}  // namespace
}  // namespace fv
