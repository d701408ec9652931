/*
 * Parses scripts and plays them against the game through a ScriptHost. parseScriptFile reads a
 * file, splices in the files it includes, and has parseScript check every command's shape and
 * numbers, so a malformed script fails before its first command runs. ScriptRunner then executes
 * the commands in order and stops at the first failure, whose reason travels back in why. Taps on
 * objects and handlers are hit-tested first, so a covered button fails as it would for a player.
 * Two things carry over between commands: the sounds played but not yet checked, and the place
 * reached in the log.
 */
#include "app/script.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/hints.h"

namespace fv {

namespace {

// The commands, with how many words they take (-1: at least the given minimum, the rest free).
struct CommandShape {
  std::vector<std::string> prefix;
  // Both counts include the prefix words: "tap" with 2 to 3 allows a name, or an x and a y.
  int minWords;
  int maxWords;   // -1: no limit
  bool freeText;  // the words after the prefix (and after fixed words) are kept as written
};

// The order of the rows does not matter, as parseScript picks the longest prefix that matches. A
// new command needs a row here and a branch in ScriptRunner::execute.
const std::vector<CommandShape>& shapes() {
  static const std::vector<CommandShape> s = {
      {{"tap"}, 2, 3, false},
      {{"reach"}, 2, 2, false},
      {{"drag"}, 6, 6, false},
      {{"hold"}, 3, 4, false},
      {{"wait"}, 2, 2, false},
      {{"close-ad"}, 1, 1, false},
      {{"expect", "shown"}, 3, 3, false},
      {{"expect", "hidden"}, 3, 3, false},
      {{"expect", "key"}, 3, 3, false},
      {{"expect", "nokey"}, 3, 3, false},
      {{"expect", "scene"}, 3, 3, false},
      {{"expect", "log"}, 3, -1, true},
      {{"expect", "sounds"}, 2, -1, false},
      {{"expect", "text"}, 4, -1, true},
      {{"expect", "toggle"}, 4, 4, false},
      {{"expect", "outlined"}, 3, 3, false},
      {{"expect", "nooutline"}, 3, 3, false},
      {{"expect", "hint"}, 3, 3, false},
      {{"restart"}, 1, 1, false},
      {{"crash"}, 1, 1, false},
      {{"screenshot"}, 2, 2, false},
      {{"forget", "sounds"}, 2, 2, false},
  };
  return s;
}

std::vector<std::string> splitWords(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The text after the first `n` words, as written.
std::string afterWords(const std::string& s, int n) {
  std::size_t pos = 0;
  // Each round skips the blanks before a word and then the word itself. Text that ends within the
  // first n words gives an empty string.
  for (int i = 0; i < n; ++i) {
    pos = s.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    pos = s.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  pos = s.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string{} : s.substr(pos);
}

// The whole word must be a finite number: "12px" fails because stod uses only two of its four
// characters, "inf" fails the finite test, and a word that is no number makes stod throw.
bool parseNumber(const std::string& w, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(w, &used);
    return used == w.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Accepts the full reference or just the part after its last dot: "Push1R" and
// "GameManager.Push1R" both match "GameManager.Push1R", but "1R" does not.
bool handlerMatches(const std::string& ref, const std::string& handler) {
  if (ref == handler) return true;
  auto dot = ref.rfind('.');
  return dot != std::string::npos && ref.compare(dot + 1, std::string::npos, handler) == 0;
}

Vec2 canvasCentreOf(const GameObject& o) {
  return centreToCanvas(o.worldPosition());
}

// The view an object lies in, or null.
GameObject* viewOf(GameObject* o, const std::set<std::string>& views) {
  for (GameObject* p = o; p; p = p->parent())
    if (views.count(p->name())) return p;
  return nullptr;
}

// Shown when its view is shown: the object and every parent below the view are active.
bool shownWithin(const GameObject* o, const GameObject* view) {
  for (const GameObject* p = o; p && p != view; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

}  // namespace

// Stops at the first bad line and returns nothing, with an error that begins "line N: ";
// parseFileAt reads the number back out of that text, so the form must stay. Blank lines and
// comments give no command but still count as lines.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // getline cuts at the newline only, so a line ending of two characters leaves a carriage
    // return that would stick to the last word.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // A # begins a comment anywhere in the line, even within the free text of an expect, so
    // expected text cannot contain one.
    std::string line = raw.substr(0, raw.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    auto words = splitWords(line);
    if (words.empty()) continue;
    const CommandShape* shape = nullptr;
    for (const auto& s : shapes()) {
      if (words.size() < s.prefix.size()) continue;
      bool match = true;
      for (std::size_t i = 0; i < s.prefix.size(); ++i) match &= words[i] == s.prefix[i];
      // The longest matching prefix wins. A lone "expect" is shorter than each of its prefixes and
      // ends up as an unknown command.
      if (match && (!shape || s.prefix.size() > shape->prefix.size())) shape = &s;
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + raw + ": " + why;
      return std::nullopt;
    };
    if (!shape) return fail("unknown command '" + words[0] + "'");
    int n = static_cast<int>(words.size());
    if (n < shape->minWords || (shape->maxWords >= 0 && n > shape->maxWords))
      return fail("wrong number of arguments");
    ScriptCommand c;
    c.line = number;
    c.text = line;
    c.words = words;
    if (shape->freeText)
      c.rest = afterWords(line, words[1] == "text" ? 3 : static_cast<int>(shape->prefix.size()));
    // Numbers are checked before anything runs.
    auto numbersFrom = [&](std::size_t first) {
      // Checks every word from first to the end, so one call covers the coordinates and the time
      // together.
      for (std::size_t i = first; i < words.size(); ++i) {
        double v;
        if (!parseNumber(words[i], v)) return false;
      }
      return true;
    };
    if (words[0] == "wait" || words[0] == "drag") {
      if (!numbersFrom(1)) return fail("expects numbers");
      // The last word is the time in both commands; a drag's coordinates may be negative.
      double v;
      parseNumber(words.back(), v);
      if (v < 0) return fail("a time cannot be negative");
    }
    if (words[0] == "tap" && n == 3 && !numbersFrom(1)) return fail("tap X Y expects numbers");
    if (words[0] == "hold") {
      // With four words the numbers start right after "hold"; with three, the first argument is an
      // object's name and only the time is a number.
      if (!numbersFrom(n == 4 ? 1 : 2)) return fail("hold X Y SECONDS or hold NAME SECONDS");
      double v;
      parseNumber(words.back(), v);
      if (v < 0) return fail("a time cannot be negative");
    }
    if (words[0] == "tap" && n == 2 && words[1] == "@") return fail("tap @ needs a handler");
    if (words[0] == "reach" && (words[1].size() < 2 || words[1][0] != '@'))
      return fail("reach expects @HANDLER");
    if (words[0] == "expect" && words[1] == "toggle" && words[3] != "on" && words[3] != "off")
      return fail("expect toggle NAME takes on or off");
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

// Parses the file in chunks, each a run of lines between includes, and puts an included file's
// commands where its include line stood. Commands keep the line numbers of the file they were
// written in. The depth limit also ends a file that includes itself.
std::optional<std::vector<ScriptCommand>> parseFileAt(const std::filesystem::path& file,
                                                      std::string& error, int depth) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read script " + file.string();
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Include lines are taken out before the rest is parsed, keeping every line's number.
  std::vector<std::string> lines;
  std::string raw;
  while (std::getline(ss, raw)) lines.push_back(raw);
  std::vector<ScriptCommand> out;
  std::string chunk;
  int chunkStart = 1;
  auto flush = [&](int nextLine) -> bool {
    auto parsed = parseScript(chunk, error);
    if (!parsed) {
      // Line numbers in the chunk count from its start.
      auto colon = error.find(':');
      // The message begins "line N:", so the number lies between the fifth character and the first
      // colon. It is moved from the chunk's count to the file's, and the rest is kept with the
      // file's name in front.
      int n = std::stoi(error.substr(5, colon - 5)) + chunkStart - 1;
      error = file.filename().string() + " line " + std::to_string(n) + error.substr(colon);
      return false;
    }
    for (auto& c : *parsed) {
      c.line += chunkStart - 1;
      out.push_back(std::move(c));
    }
    chunk.clear();
    chunkStart = nextLine;
    return true;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto words = splitWords(lines[i].substr(0, lines[i].find('#')));
    if (!words.empty() && words[0] == "include") {
      // The lines before the include are parsed first, which keeps the commands in order. Index i
      // is line i + 1, so the next chunk starts at i + 2.
      if (!flush(static_cast<int>(i) + 2)) return std::nullopt;
      if (words.size() != 2 || depth > 8) {
        error = file.filename().string() + " line " + std::to_string(i + 1) + ": " + lines[i] +
                ": include takes one file (and scripts may nest 8 deep)";
        return std::nullopt;
      }
      // The path is taken relative to the including file's folder, not to the folder the program
      // runs in.
      auto inner = parseFileAt(file.parent_path() / words[1], error, depth + 1);
      if (!inner) return std::nullopt;
      out.insert(out.end(), inner->begin(), inner->end());
      continue;
    }
    chunk += lines[i] + "\n";
  }
  if (!flush(static_cast<int>(lines.size()) + 1)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScriptFile(const std::filesystem::path& file,
                                                          std::string& error) {
  return parseFileAt(file, error, 0);
}

// Turns seconds into frames at 60 a second, rounded to the nearest: 0.5 gives 30, and 0.01 gives 1
// because 0.6 rounds up.
int ScriptRunner::framesFor(double seconds) {
  return static_cast<int>(std::llround(seconds * 60.0));
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands, std::ostream& err) {
  for (const auto& c : commands) {
    std::string why;
    bool ok = execute(c, why);
    // Sounds are gathered after a failed command as well, before the result is looked at.
    drainSounds();
    if (!ok) {
      err << "line " << c.line << ": " << c.text << ": " << why << "\n";
      return false;
    }
  }
  return true;
}

// Moves the engine's sounds to the end of the runner's own list. Clearing the engine's list keeps
// a sound from being counted twice when this runs again.
void ScriptRunner::drainSounds() {
  Engine& e = host_.engine();
  for (const auto& s : e.soundsPlayed()) sounds_.push_back(s);
  e.clearSoundsPlayed();
}

// Adverts are offered the tap first, and one they take does not reach the game. Either way one
// frame runs, so the next command sees the tap's effect. It returns true in both cases, which lets
// callers return its result as their own.
bool ScriptRunner::tapPoint(Vec2 p) {
  if (host_.tapAds(p)) {
    host_.frame();
    return true;
  }
  Engine& e = host_.engine();
  e.pointerDown(1, p);
  e.pointerUp(1, p);
  host_.frame();
  return true;
}

// One frame runs after the press and one after the release, besides the held time: 0.5 seconds
// makes 1 + 30 + 1 = 32 frames, and a hold of zero still spans two.
void ScriptRunner::holdPoint(Vec2 p, double seconds) {
  Engine& e = host_.engine();
  e.pointerDown(1, p);
  host_.frame();
  for (int i = framesFor(seconds); i > 0; --i) host_.frame();
  host_.engine().pointerUp(1, p);
  host_.frame();
}

// When several shown objects share the name, the last one found is used, unlike tapObject, which
// refuses such a name.
bool ScriptRunner::centreOfShown(const std::string& name, Vec2& out, std::string& why) {
  Scene* scene = host_.engine().scene();
  GameObject* found = nullptr;
  for (GameObject* o : scene ? scene->findAll(name) : std::vector<GameObject*>{})
    if (o->activeInHierarchy()) found = o;
  if (!found) {
    why = "no shown object named '" + name + "'";
    return false;
  }
  out = canvasCentreOf(*found);
  return true;
}

// Asks for a hint as a player does: the hint button, a look at the step the panel offers, and
// the panel's close button.
bool ScriptRunner::expectHint(const std::string& step, std::string& why) {
  Scene* scene = host_.engine().scene();
  GameObject* o = scene ? scene->find("Hints") : nullptr;
  const Hints* hints = o ? o->get<Hints>() : nullptr;
  if (!hints) {
    why = "the scene has no hint panel";
    return false;
  }
  std::string tapWhy;
  if (!tapObject("hintBtn", tapWhy)) {
    why = "the hint button cannot be tapped: " + tapWhy;
    return false;
  }
  // The step is copied while the panel is open and compared only after it has been closed, so a
  // wrong hint does not leave the panel over the game.
  const std::string offered = hints->shownStep();
  if (!tapObject("hintClose", tapWhy)) {
    why = "the hint panel cannot be closed: " + tapWhy;
    return false;
  }
  if (offered != step) {
    why = "the hint is for '" + offered + "'";
    return false;
  }
  return true;
}

// Taps the one shown object of that name at its centre. The tap is refused when the name is
// missing, hidden or shared by several shown objects, so a script cannot press something other
// than it names.
bool ScriptRunner::tapObject(const std::string& name, std::string& why) {
  Scene* scene = host_.engine().scene();
  if (!scene) {
    why = "no scene is running";
    return false;
  }
  std::vector<GameObject*> shown;
  for (GameObject* o : scene->findAll(name))
    if (o->activeInHierarchy()) shown.push_back(o);
  if (shown.empty()) {
    why = scene->findAll(name).empty() ? "no object named '" + name + "'"
                                       : "'" + name + "' is not shown";
    return false;
  }
  if (shown.size() > 1) {
    why = "several shown objects are named '" + name + "'";
    return false;
  }
  GameObject* target = shown.front();
  Vec2 p = canvasCentreOf(*target);
  GameObject* hit = host_.engine().hitTest(p);
  Button* button = Engine::buttonFor(hit);
  // The hit may be the target itself or another object that resolves to the target's button.
  bool hitsIt = hit == target || (button && &button->owner() == target);
  if (!hitsIt) {
    why = "a tap at its centre hits '" + (hit ? hit->name() : std::string("nothing")) + "'";
    return false;
  }
  return tapPoint(p);
}

// Finds the single shown button that calls the handler and taps its centre. With dryRun it makes
// all the same checks but presses nothing, which reach uses to ask whether the handler can be
// tapped now.
bool ScriptRunner::tapHandler(const std::string& handler, std::string& why, bool dryRun) {
  Scene* scene = host_.engine().scene();
  if (!scene) {
    why = "no scene is running";
    return false;
  }
  struct Candidate {
    GameObject* object;
    bool doubleClick;
  };
  std::vector<Candidate> found;
  for (const auto& b : scene->bindings()) {
    if (!b.object->activeInHierarchy() || !b.object->get<Button>()) continue;
    bool calls = false;
    for (const auto& ref : b.handlers) calls |= handlerMatches(ref, handler);
    if (!calls) continue;
    // An event other than onClick is taken to need two taps.
    bool dbl = b.event != "onClick";
    bool seen = false;
    // A button can have several bindings that call the handler. It is kept as one candidate, and a
    // single onClick among them is enough for one tap to do.
    for (auto& f : found)
      if (f.object == b.object) {
        seen = true;
        f.doubleClick &= dbl;
      }
    if (!seen) found.push_back({b.object, dbl});
  }
  if (found.empty()) {
    why = "no shown button calls " + handler;
    return false;
  }
  if (found.size() > 1) {
    why = "several shown buttons call " + handler + ":";
    for (const auto& f : found) why += " " + f.object->name();
    return false;
  }
  GameObject* target = found.front().object;
  Vec2 p = canvasCentreOf(*target);
  GameObject* hit = host_.engine().hitTest(p);
  // Buttons are compared rather than objects, so a hit on another part of the same button passes.
  if (Engine::buttonFor(hit) != target->get<Button>()) {
    why = "a tap at the centre of '" + target->name() + "' hits '" +
          (hit ? hit->name() : std::string("nothing")) + "'";
    return false;
  }
  if (dryRun) return true;
  tapPoint(p);
  // The second tap follows one frame after the first.
  if (found.front().doubleClick) tapPoint(p);
  return true;
}

// Walks to a view where the handler's button can be tapped, without tapping that button. It
// searches breadth first over the move buttons of all views, which gives a route with the fewest
// moves, then taps along it. Nothing is pressed when the button is already within reach or no
// route is found.
bool ScriptRunner::reach(const std::string& handler, std::string& why) {
  std::string direct;
  if (tapHandler(handler, direct, true)) return true;
  Scene* scene = host_.engine().scene();
  auto viewNames = host_.views();
  std::set<std::string> views(viewNames.begin(), viewNames.end());
  GameObject* current = nullptr;
  for (const auto& v : viewNames)
    if (GameObject* o = scene->find(v); o && o->activeInHierarchy()) current = o;
  if (!current) {
    why = "no view is shown (" + direct + ")";
    return false;
  }
  // Moves: from each view, the shown move buttons inside it and where they lead.
  struct Edge {
    GameObject* button;
    GameObject* to;
  };
  std::map<GameObject*, std::vector<Edge>> edges;
  std::set<GameObject*> goals;
  for (const auto& b : scene->bindings()) {
    GameObject* view = viewOf(b.object, views);
    // The view's own state is left out of this test, so buttons in views that are hidden now still
    // count, as they will show once the walk gets there.
    if (!view || !b.object->get<Button>() || !shownWithin(b.object, view)) continue;
    for (const auto& ref : b.handlers) {
      // Keeps the part after the last dot. Without a dot, npos + 1 wraps to 0 and the whole
      // reference is kept.
      std::string name = ref.substr(ref.rfind('.') + 1);
      if (handlerMatches(ref, handler)) goals.insert(view);
      if (auto target = host_.moveTarget(name))
        if (GameObject* to = scene->find(*target)) edges[view].push_back({b.object, to});
    }
  }
  if (goals.empty()) {
    why = "no route: no button calls " + handler + " in any view (" + direct + ")";
    return false;
  }
  // Also serves as the set of views already seen. The start has a null origin, which ends the walk
  // back from the goal.
  std::map<GameObject*, std::pair<GameObject*, GameObject*>> cameFrom;  // view -> (from, button)
  std::deque<GameObject*> queue{current};
  cameFrom[current] = {nullptr, nullptr};
  GameObject* reached = goals.count(current) ? current : nullptr;
  while (!queue.empty() && !reached) {
    GameObject* v = queue.front();
    queue.pop_front();
    for (const Edge& e : edges[v]) {
      if (cameFrom.count(e.to)) continue;
      cameFrom[e.to] = {v, e.button};
      if (goals.count(e.to)) {
        reached = e.to;
        break;
      }
      queue.push_back(e.to);
    }
  }
  if (!reached) {
    why = "no route from " + current->name() + " to a view where " + handler + " is shown";
    return false;
  }
  // The trail runs from the goal back to the start, so each button goes in at the front to give
  // the order of tapping.
  std::vector<GameObject*> buttons;
  for (GameObject* v = reached; cameFrom[v].first; v = cameFrom[v].first)
    buttons.insert(buttons.begin(), cameFrom[v].second);
  for (GameObject* b : buttons) {
    Vec2 p = canvasCentreOf(*b);
    // Tested just before each tap, since a button further along shows only after the earlier moves
    // have been made.
    if (Engine::buttonFor(host_.engine().hitTest(p)) != b->get<Button>()) {
      why = "on the way, '" + b->name() + "' is covered";
      return false;
    }
    tapPoint(p);
  }
  // Arriving is not enough: the handler's button must also be the only shown one and uncovered, so
  // the dry run decides the result.
  return tapHandler(handler, why, true);
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& why) {
  const auto& w = c.words;
  Engine& e = host_.engine();
  // The result of parseNumber is not needed here, because parseScript has already refused a
  // command with bad numbers.
  auto number = [&](std::size_t i) {
    double v = 0;
    parseNumber(w[i], v);
    return v;
  };
  if (w[0] == "tap") {
    if (w.size() == 3)
      return tapPoint({static_cast<float>(number(1)), static_cast<float>(number(2))});
    if (w[1][0] == '@') return tapHandler(w[1].substr(1), why, false);
    return tapObject(w[1], why);
  }
  if (w[0] == "reach") return reach(w[1].substr(1), why);
  if (w[0] == "wait") {
    for (int i = framesFor(number(1)); i > 0; --i) host_.frame();
    return true;
  }
  if (w[0] == "drag") {
    Vec2 a{static_cast<float>(number(1)), static_cast<float>(number(2))};
    Vec2 b{static_cast<float>(number(3)), static_cast<float>(number(4))};
    // At least one move is made, so a drag of zero seconds still goes from a to b. For 0.5 seconds
    // there are 30 moves, each followed by a frame, and the last one has t = 1.
    int steps = std::max(1, framesFor(number(5)));
    e.pointerDown(1, a);
    host_.frame();
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      host_.engine().pointerMove(1, a + (b - a) * t);
      host_.frame();
    }
    host_.engine().pointerUp(1, b);
    host_.frame();
    return true;
  }
  if (w[0] == "hold") {
    Vec2 p{};
    if (w.size() == 4) {
      p = {static_cast<float>(number(1)), static_cast<float>(number(2))};
    } else if (!centreOfShown(w[1], p, why)) {
      return false;
    }
    holdPoint(p, number(w.size() - 1));
    return true;
  }
  if (w[0] == "close-ad") return host_.closeAd(why);
  if (w[0] == "restart") {
    // The restart replaces the session and its engine, so sounds not yet gathered must be fetched
    // first. The crash below does the same.
    drainSounds();
    return host_.restart(why);
  }
  if (w[0] == "crash") {
    drainSounds();
    return host_.crash(why);
  }
  if (w[0] == "screenshot") return host_.screenshot(w[1], why);
  // The engine's sounds are drained before clearing, or those not yet gathered would turn up in
  // the next expect sounds.
  if (w[0] == "forget") {
    drainSounds();
    sounds_.clear();
    return true;
  }

  // expect ...
  const std::string& what = w[1];
  Scene* scene = e.scene();
  if (what == "shown" || what == "hidden") {
    if (!scene || scene->findAll(w[2]).empty()) {
      why = "no object named '" + w[2] + "'";
      return false;
    }
    bool shown = false;
    // One shown object of the name makes it "shown"; "hidden" needs every one of them hidden. A
    // name that no object has fails both.
    for (GameObject* o : scene->findAll(w[2])) shown |= o->activeInHierarchy();
    if (shown != (what == "shown")) {
      why = "'" + w[2] + "' is " + (shown ? "shown" : "hidden");
      return false;
    }
    return true;
  }
  if (what == "key" || what == "nokey") {
    bool has = host_.store().hasKey(w[2]);
    if (has != (what == "key")) {
      why = has ? "the key exists" : "the key does not exist";
      return false;
    }
    return true;
  }
  if (what == "scene") {
    if (e.sceneName() != w[2]) {
      why = "the scene is '" + e.sceneName() + "'";
      return false;
    }
    return true;
  }
  if (what == "log") {
    // Looks only at lines after the last match, so expected lines must come in order, though
    // others may lie between. With the cursor at 4, a match at index 2 moves it to 7; a failed
    // search leaves it where it was.
    auto lines = host_.log().linesFrom(logCursor_);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == c.rest) {
        logCursor_ += i + 1;
        return true;
      }
    why = "no such log line since the previous expect log";
    if (!lines.empty()) why += " (last: \"" + lines.back() + "\")";
    return false;
  }
  if (what == "sounds") {
    drainSounds();
    // The sounds since the last check must match in number and order, and no names at all means
    // silence is expected. The list is emptied whether or not it matches.
    std::vector<std::string> expected(w.begin() + 2, w.end());
    std::vector<std::string> played = std::move(sounds_);
    sounds_.clear();
    if (played != expected) {
      why = "played:";
      if (played.empty()) why += " nothing";
      for (const auto& s : played) why += " " + s;
      return false;
    }
    return true;
  }
  if (what == "text") {
    GameObject* o = scene ? scene->find(w[2]) : nullptr;
    Label* l = o ? o->get<Label>() : nullptr;
    if (!l) {
      why = "no label named '" + w[2] + "'";
      return false;
    }
    if (l->text() != c.rest) {
      why = "the label shows \"" + l->text() + "\"";
      return false;
    }
    return true;
  }
  if (what == "outlined" || what == "nooutline") {
    if (!scene || scene->findAll(w[2]).empty()) {
      why = "no object named '" + w[2] + "'";
      return false;
    }
    bool outlined = false;
    // An outline counts only on a shown object, so a hidden one that the engine has outlined still
    // passes nooutline.
    for (GameObject* o : scene->findAll(w[2])) outlined |= o->activeInHierarchy() && e.outlined(o);
    if (outlined != (what == "outlined")) {
      why = "'" + w[2] + "' is " + (outlined ? "outlined" : "not outlined");
      return false;
    }
    return true;
  }
  if (what == "hint") return expectHint(w[2], why);
  if (what == "toggle") {
    GameObject* o = scene ? scene->find(w[2]) : nullptr;
    Toggle* t = o ? o->get<Toggle>() : nullptr;
    if (!t) {
      why = "no toggle named '" + w[2] + "'";
      return false;
    }
    if (t->isOn() != (w[3] == "on")) {
      why = std::string("the toggle is ") + (t->isOn() ? "on" : "off");
      return false;
    }
    return true;
  }
  why = "unknown command";
  return false;
}

}  // namespace fv
