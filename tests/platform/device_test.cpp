/*
 * Checks what the device layer tells the game about its surroundings: whether the internet can be
 * reached, which links may be opened and whether the language is Japanese. The rules are tested
 * first as plain functions on strings, with tables of cases, so the machine's own network does not
 * matter. The device classes are then built on top to show that they apply those rules, log
 * refusals and obey the forced settings given to their constructor.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/fixed_device.h"
#include "platform/sdl/names.h"
#include "platform/sdl/sdl_device.h"
#include "platform/test_support.h"

namespace fv::sdl {
namespace {

// The heading line of Linux's /proc/net/route. Columns are separated by tabs, and the numbers for
// destination, gateway, flags and mask are in hex.
constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A default route needs destination 0 and mask 0, the up bit in its flags and an interface other
// than loopback. Flag 1 means up and 2 means gateway, so 0003 passes and 0002 does not. Names come
// back in table order without repeats: wlan0, eth0, wlan0 gives wlan0, eth0. Of the lines that do
// not parse, one lacks tabs, one is blank, one is a single word and one has flags that are not
// hex.
TEST(RouteTable, FindsTheInterfacesWithADefaultRoute) {
  struct Case {
    const char* name;
    std::string table;
    std::vector<std::string> want;
  };
  const std::string header = kHeader;
  const Case cases[] = {
      {"wired default route",
       header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       {"eth0"}},
      {"only the local network",
       header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       {}},
      {"a default route that is not up",
       header + "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n",
       {}},
      {"a default route through loopback",
       header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
       {}},
      {"destination 0 with a mask is no default route",
       header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t000000FF\t0\t0\t0\n",
       {}},
      {"two ways out, each named once",
       header + "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                "wlan0\t00000000\t0201A8C0\t0003\t0\t0\t700\t00000000\t0\t0\t0\n",
       {"wlan0", "eth0"}},
      {"empty table", "", {}},
      {"header only", header, {}},
      {"lines that do not parse",
       header + "eth0 00000000\n\ngarbage\neth1\t00000000\t0\tzz\t0\t0\t0\t00000000\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(defaultRouteInterfaces(c.table), c.want);
  }
}

// The state decides when it says something definite. If it is unknown or empty, as tunnels report,
// bit 0 of the flags decides: 0x1091 is up and 0x1090 is not. Flags that cannot be read count as
// down. The text may end with a newline, as files under /sys do, or without one.
TEST(RouteTable, AnInterfaceIsUpByItsStateOrForTunnelsByItsFlags) {
  struct Case {
    const char* operstate;
    const char* flags;
    bool up;
  };
  const Case cases[] = {
      {"up\n", "0x1003\n", true},
      {"down\n", "0x1003\n", false},
      {"unknown\n", "0x1091\n", true},
      {"unknown\n", "0x1090\n", false},
      {"dormant\n", "0x1003\n", false},
      {"lowerlayerdown", "0x1003", false},
      {"", "0x1", true},
      {"", "", false},
      {"unknown", "not hex", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operstate) + "/" + c.flags);
    EXPECT_EQ(interfaceIsUp(c.operstate, c.flags), c.up);
  }
}

TEST(RouteTable, ReachableOnlyThroughAnInterfaceThatIsUp) {
  const std::string table = std::string(kHeader) +
                            "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                            "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  std::map<std::string, InterfaceState> states{{"wlan0", {"down\n", "0x1003\n"}},
                                               {"eth0", {"up\n", "0x1003\n"}}};
  std::vector<std::string> asked;
  // Stands in for reading the state from the system, and notes the order in which interfaces are
  // asked about.
  const auto stateOf = [&](const std::string& iface) {
    asked.push_back(iface);
    return states[iface];
  };
  EXPECT_TRUE(hasUsableDefaultRoute(table, stateOf));
  // wlan0 is down, so the search must go on to eth0 instead of giving up at the first route. This
  // is checked before the calls below add to the list.
  EXPECT_EQ(asked, (std::vector<std::string>{"wlan0", "eth0"}));
  states["eth0"].operstate = "down\n";
  EXPECT_FALSE(hasUsableDefaultRoute(table, stateOf));
  EXPECT_FALSE(hasUsableDefaultRoute(kHeader, stateOf));
}

TEST(Urls, OnlyWebAddressesMayOpen) {
  struct Case {
    std::string url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"https://example.com/apps?id=1&lang=ja", true},
      {"https://例え.jp/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com/page", false},
      {"/relative/page.html", false},
      {"../page.html", false},
      {"", false},
      {"https://", false},
      {"HTTPS://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nSet-Cookie", false},
      {"https://example.com/\t", false},
      {std::string("https://example.com/\0x", 22), false},
      {"https://example.com/\x7f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quoteForLog(c.url));
    EXPECT_EQ(urlIsOpenable(c.url), c.openable);
  }
}

TEST(Urls, RefusedUrlsAreLoggedOnOneLineAndNeverOpened) {
  Log log;
  // No language is forced, and the device is not forced offline.
  SdlDevice device(log, std::nullopt, false);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "page.html",
                          "https://example.com/\nnext line"}) {
    EXPECT_FALSE(device.openUrl(url)) << url;
  }
  ASSERT_EQ(log.size(), 4u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("refused"), std::string::npos) << line;
  }
  // The fourth address holds a newline, which must reach the log as the four visible characters
  // \x0a so that one refusal stays one line.
  EXPECT_NE(log.lines()[3].find("\\x0a"), std::string::npos) << log.lines()[3];
}

TEST(Urls, TheHeadlessDeviceRecordsWhatWouldOpen) {
  Log log;
  headless::FixedDevice device(log, false, true);
  EXPECT_TRUE(device.openUrl("https://example.com/privacy"));
  EXPECT_FALSE(device.openUrl("javascript:alert(1)"));
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_EQ(test::linesContaining(log, "refused"), 1);
}

TEST(Language, JapaneseIsTheLanguageCodeJa) {
  struct Case {
    const char* code;
    bool japanese;
  };
  // The code ends at an underscore, a hyphen or the end of the string, so jav is another language
  // although it starts with ja. Case does not matter.
  for (const Case c : {Case{"ja", true},
                       {"JA", true},
                       {"ja_JP", true},
                       {"ja-JP", true},
                       {"jv", false},
                       {"jav", false},
                       {"en", false},
                       {"zh", false},
                       {"j", false},
                       {"", false}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(isJapaneseLanguage(c.code), c.japanese);
  }
}

TEST(Language, TheFirstPreferredLocaleDecidesUnlessOverridden) {
  struct Case {
    const char* lang;
    const char* language;
    // Empty means the environment decides; true forces Japanese and false forces English, whatever
    // LANG says.
    std::optional<bool> override;
    bool japanese;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", nullptr, std::nullopt, true},  {"en_US.UTF-8", nullptr, std::nullopt, false},
      {"fr_FR.UTF-8", nullptr, std::nullopt, false}, {"zh_CN.UTF-8", nullptr, std::nullopt, false},
      {"en_GB.UTF-8", "ja_JP", std::nullopt, false},  // Japanese is only the second choice
      {"C", nullptr, std::nullopt, false},           {nullptr, nullptr, std::nullopt, false},
      {"en_US.UTF-8", nullptr, true, true},          {"ja_JP.UTF-8", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang ? c.lang : "(unset)") + " " +
                 (c.override ? (*c.override ? "forced ja" : "forced en") : ""));
    // These two normally outrank LANG, so they are cleared to keep the settings of the machine
    // running the test out of the result.
    test::ScopedEnv all("LC_ALL", nullptr);
    test::ScopedEnv messages("LC_MESSAGES", nullptr);
    test::ScopedEnv lang("LANG", c.lang);
    test::ScopedEnv language("LANGUAGE", c.language);
    Log log;
    // Built after the variables are set, with a new device for each case, so no answer carries
    // over from the case before.
    SdlDevice device(log, c.override, false);
    EXPECT_EQ(device.languageIsJapanese(), c.japanese);
  }
}

TEST(Reachability, ForcedOfflineIsNeverReachable) {
  Log log;
  SdlDevice device(log, std::nullopt, true);
  // Asked twice, so that a repeated question must get the same answer, even on a machine with a
  // working route.
  EXPECT_FALSE(device.internetReachable());
  EXPECT_FALSE(device.internetReachable());
}

}  // namespace
}  // namespace fv::sdl
