#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace fv {

// One command of a game script.
struct ScriptCommand {
  int line = 0;      // 1-based line number in the file
  std::string text;  // the line as written, without its comment
  std::vector<std::string> words;
  std::string rest;  // for commands that end in free text: that text, as written
};

// Splits a script into commands, one a line; `#` starts a comment. A line that is no command
// gives an error "line N: <the line>: <why>".
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

// Reads a script file; a line `include FILE` stands for the commands of FILE (a path relative
// to the including script's folder), so that a walkthrough can continue another.
std::optional<std::vector<ScriptCommand>> parseScriptFile(const std::filesystem::path& file,
                                                          std::string& error);

// What a script drives: the running game, and the few things a player does outside it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  virtual KeyStore& store() = 0;
  virtual Log& log() = 0;
  // Runs one frame of the whole app (game, adverts, notices).
  virtual void frame() = 0;
  // The player closes the app and opens it again on the same save folder.
  virtual bool restart(std::string& why) = 0;
  // The app is killed with no closing steps, and opened again.
  virtual bool crash(std::string& why) = 0;
  // Taps the close button of the interstitial advert on screen.
  virtual bool closeAd(std::string& why) = 0;
  // An interstitial advert covers the screen.
  virtual bool adShown() const = 0;
  // Offers a tap to the adverts first; true when an advert took it.
  virtual bool tapAds(Vec2 canvasPoint) = 0;
  virtual bool screenshot(const std::filesystem::path& file, std::string& why) = 0;
  // The view a move handler shows, when the handler is a move between views.
  virtual std::optional<std::string> moveTarget(const std::string& handler) = 0;
  // The names of the views of the running scene.
  virtual std::vector<std::string> views() = 0;
};

// Runs a script against a host exactly as a player would play: taps, waits and checks.
class ScriptRunner {
 public:
  explicit ScriptRunner(ScriptHost& host) : host_(host) {}
  // Runs every command; on the first failure writes "line N: <the line>: <why>" to `err` and
  // returns false.
  bool run(const std::vector<ScriptCommand>& commands, std::ostream& err);

  // The frames a wait of this many seconds lasts.
  static int framesFor(double seconds);

 private:
  bool execute(const ScriptCommand& c, std::string& why);
  bool tapPoint(Vec2 canvasPoint);
  bool tapObject(const std::string& name, std::string& why);
  bool tapHandler(const std::string& handler, std::string& why, bool dryRun);
  bool reach(const std::string& handler, std::string& why);
  // Holds a finger still at a point for `seconds`, then lifts it.
  void holdPoint(Vec2 canvasPoint, double seconds);
  bool centreOfShown(const std::string& name, Vec2& out, std::string& why);
  bool expectHint(const std::string& step, std::string& why);
  void drainSounds();

  ScriptHost& host_;
  std::size_t logCursor_ = 0;
  std::vector<std::string> sounds_;
};

}  // namespace fv
