#pragma once

#include <array>
#include <string_view>

namespace fv {

// The progress keys the main scene echoes to the debug log when it starts, in that order:
// every key the game writes except "Gotopening", "Gotdollar" and "Gotsetknit".
inline constexpr std::array<std::string_view, 61> kStartupEchoKeys = {
    "Gotmenu",      "Gotgamestart", "Gothate",        "Gotgreenlid",  "Gotglobe",    "Gotcabinet",
    "Gotpot",       "Gotwaterpot",  "Gotsetwaterpot", "Gothotpot",    "Gotbuds",     "Gotdrawer",
    "Gotbattery",   "Gotlight",     "Gotstairgift",   "Gotseestair",  "Gotphoto",    "Gotfan",
    "Gotoven",      "Gotcookie",    "Gotsetdoor",     "Gotgift",      "Gotsocks",    "Gotgiftlock",
    "Gotman",       "Gotyarn",      "Gotarm",         "Gotbedlock",   "Gotcardgift", "Gotgreeting",
    "Gotcanelock",  "Gotcherry",    "Gotmemo",        "Gotthread",    "Gotcombined", "Gotwholememo",
    "Gotbathlock",  "Gotsnowgift",  "Gotbathcabi",    "Gotsugar",     "Gotsnow",     "Gotsnowman",
    "Gotspoon",     "Gotusespoon",  "Gotsethate",     "Gotsetpod",    "Gotpod",      "Gotringbox",
    "Gotlove",      "Gotsetlove",   "Gotticket",      "Gotuseticket", "Gotmar",      "Gotcocoa",
    "Gotcocoalock", "Gotsofalock",  "Gotlever",       "Gotsetlever",  "Gotpeace",    "Gotpeacedoor",
    "Gotdollar2"};

// The scenes, by the names the game loads them with.
inline constexpr std::string_view kTitleScene = "TitleScene";
inline constexpr std::string_view kMainScene = "FROSTVALE";
inline constexpr std::string_view kClearScene = "CLEAR";

}  // namespace fv
