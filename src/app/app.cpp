#include "app/app.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/content_check.h"
#include "app/headless_host.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "app/window_host.h"
#include "platform/headless/fixed_device.h"
#include "platform/headless/recording_audio.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_host.h"
#endif

namespace fv {

namespace {

int runCheck(const SessionPaths& paths) {
  int scenes = 0;
  auto findings = checkContent(paths.content, paths.sounds, scenes);
  for (const auto& f : findings) std::cout << f << "\n";
  if (!findings.empty()) {
    std::cout << "content check: " << findings.size() << " problem(s) in " << scenes
              << " scene(s)\n";
    return 1;
  }
  std::cout << "content check: " << scenes << " scene(s), no problems\n";
  return 0;
}

int runHeadless(const Options& options, const SessionPaths& paths, Log& log) {
  std::vector<ScriptCommand> commands;
  if (options.script) {
    std::string error;
    auto parsed = parseScriptFile(*options.script, error);
    if (!parsed) {
      std::cerr << error << "\n";
      return 1;
    }
    commands = std::move(*parsed);
  }
  headless::RecordingAudio audio;
  // Headless runs answer the device's questions from the command line, so that scripts are
  // repeatable on any machine and never open a real browser.
  headless::FixedDevice device(log, options.japanese.value_or(false), !options.offline);
  HeadlessHost host(options, paths, log, audio, device);
  std::string error;
  if (!host.start(error)) {
    std::cerr << "frostvale: " << error << "\n";
    return 1;
  }
  host.frame();
  if (!commands.empty()) {
    ScriptRunner runner(host);
    if (!runner.run(commands, std::cerr)) return 1;
  }
  if (options.monkey) {
    MonkeyReport r = runMonkey(host, *options.monkey, options.seed, std::cout);
    printMonkeyReport(r, options.seed, std::cout);
    if (!r.failure.empty()) {
      std::cerr << "monkey: " << r.failure << "\n";
      return 1;
    }
  }
  if (options.screenshot && !host.screenshot(*options.screenshot, error)) {
    std::cerr << "frostvale: " << error << "\n";
    return 1;
  }
  host.session().closeApp();
  return 0;
}

}  // namespace

int runApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "frostvale: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << usageText();
    return 0;
  }
  SessionPaths paths = defaultPaths(*options);
  if (options->check) return runCheck(paths);

#ifdef __EMSCRIPTEN__
  // In the browser main() returns while the game plays on, one frame at a time, so the log the
  // game writes to lives as long as the page.
  static Log log;
#else
  Log log;
#endif
  // Outside scripts (which check the lines themselves) every debug line also goes to the
  // console, which is where a developer reads it.
  if (!options->script && !options->monkey)
    log.setSink([](const std::string& line) { std::clog << line << "\n"; });
  if (options->headless || options->script || options->monkey)
    return runHeadless(*options, paths, log);
#ifdef __EMSCRIPTEN__
  return runWeb(*options, paths, log);
#else
  return runWindow(*options, paths, log);
#endif
}

}  // namespace fv
