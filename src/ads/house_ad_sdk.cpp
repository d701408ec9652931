#include "ads/house_ad_sdk.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_read.h"

namespace fv {

namespace {

using nlohmann::json;

// The file that lists the house adverts, below the content folder.
constexpr const char* kHouseFile = "ads/house.json";

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool parseColor(const json& v, Color& out) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    return false;
  // Two hex digits become 0 to 1: in "#2f4a7a" the pair at 1 is 2f, so 47 / 255, about 0.184. The
  // digits were checked above, so stoi cannot throw here.
  auto byte = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
  out = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}

// `out` is written only when both numbers are there, so the caller's value survives a bad list.
bool parseVec(const json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// A picture name that stays below the art folder.
bool plainRelative(const std::string& p) {
  // Each path part is compared as a whole with "..", so "a/../b.png" fails while "a..b.png"
  // passes.
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

// Reads one creative; an empty string, or the problem.
std::string readCreative(const std::string& name, const json& j, bool japanese,
                         const std::filesystem::path& art, AdCreative& out) {
  const std::string where = "house advert '" + name + "'";
  if (!j.is_object()) return where + " is not an object";
  // An absent key keeps the creative's default. The contains() test must come first, because
  // operator[] on a const json object needs the key to exist.
  if (j.contains("background") && !parseColor(j["background"], out.background))
    return where + ": \"background\" must be \"#rrggbb\" or \"#rrggbbaa\"";
  for (const char* key : {"picture", "close"}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_string() || !plainRelative(j[key].get<std::string>()))
      return where + ": \"" + key + "\" must be a picture below the art folder";
    const std::string picture = j[key].get<std::string>();
    // A missing picture fails the load here, with its name in the message, before the creative can
    // be shown.
    if (!std::filesystem::is_regular_file(art / picture))
      return where + ": picture " + picture + " is missing";
    (std::string(key) == "picture" ? out.picture : out.closePicture) = picture;
  }
  if (j.contains("texts")) {
    if (!j["texts"].is_array()) return where + ": \"texts\" must be a list";
    for (const json& t : j["texts"]) {
      AdCreative::Text text;
      // Only the language in use is required: a text with just "en" passes when `japanese` is
      // false.
      const char* lang = japanese ? "ja" : "en";
      if (!t.is_object() || !t.contains(lang) || !t[lang].is_string())
        return where + ": every text needs its \"" + lang + "\" words";
      text.text = t[lang].get<std::string>();
      if (!t.contains("pos") || !parseVec(t["pos"], text.centre) || !t.contains("size") ||
          !parseVec(t["size"], text.size))
        return where + ": every text needs \"pos\" and \"size\" as [x, y]";
      if (t.contains("font")) {
        if (!t["font"].is_number()) return where + ": \"font\" must be a number";
        text.fontSize = t["font"].get<float>();
      }
      if (t.contains("color") && !parseColor(t["color"], text.color))
        return where + ": a text's \"color\" must be \"#rrggbb\" or \"#rrggbbaa\"";
      const std::string align = t.value("align", "center");
      if (align == "left")
        text.align = TextAlign::Left;
      else if (align == "right")
        text.align = TextAlign::Right;
      else if (align != "center")
        return where + ": \"align\" must be left, center or right";
      out.texts.push_back(std::move(text));
    }
  }
  return {};
}

}  // namespace

HouseAdSdk::HouseAdSdk(std::filesystem::path content, bool japanese)
    : content_(std::move(content)), japanese_(japanese) {}

HouseAdSdk::~HouseAdSdk() {
  // Jobs call this class's fill() and use nextCreative_, so the worker has to end before these
  // members do.
  stopWorker();
}

AdAnswer HouseAdSdk::fill(AdFormat format, const std::string& unitId, const AdRequest&) {
  auto fail = [](std::string message) { return AdAnswer{false, std::move(message), {}}; };
  std::ifstream in(content_ / kHouseFile, std::ios::binary);
  if (!in) return fail(std::string("No fill: ") + kHouseFile + " is missing");
  std::stringstream text;
  text << in.rdbuf();
  json doc;
  std::string parseProblem;
  if (!parseJson(text.str(), doc, parseProblem) || !doc.is_object() || !doc.contains("units") ||
      !doc["units"].is_object() || !doc.contains("creatives") || !doc["creatives"].is_object())
    return fail(std::string("No fill: ") + kHouseFile +
                " must be an object with \"units\" and \"creatives\"");

  const json& units = doc["units"];
  auto unit = units.find(unitId);
  if (unit == units.end()) return fail("No fill: no house advert unit '" + unitId + "'");
  const std::string wanted = format == AdFormat::Banner ? "banner" : "interstitial";
  if (!unit->is_object() || unit->value("format", "") != wanted)
    return fail("No fill: unit '" + unitId + "' does not serve " + wanted + " adverts");
  if (!unit->contains("creatives") || !(*unit)["creatives"].is_array() ||
      (*unit)["creatives"].empty())
    return fail("No fill: unit '" + unitId + "' lists no creatives");

  const json& names = (*unit)["creatives"];
  std::size_t& next = nextCreative_[unitId];
  const json& pick = names[next % names.size()];
  ++next;
  if (!pick.is_string()) return fail("No fill: unit '" + unitId + "' lists a creative by no name");
  const std::string name = pick.get<std::string>();
  auto creative = doc["creatives"].find(name);
  if (creative == doc["creatives"].end())
    return fail("No fill: house advert '" + name + "' is missing");

  AdAnswer answer;
  std::string problem = readCreative(name, *creative, japanese_, content_ / "art", answer.creative);
  if (!problem.empty()) return fail("No fill: " + problem);
  answer.filled = true;
  return answer;
}

}  // namespace fv
