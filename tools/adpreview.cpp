/*
 * Draws the house ads to a PNG without a window: argv[1] is the output path, "ja" as argv[2] picks
 * Japanese, and a fourth argument also shows the interstitial.
 */
#include <iostream>
#include "ads/house_ad_sdk.h"
#include "platform/sdl/window.h"
using namespace fv;
int main(int argc, char** argv) {
  bool ja = argc > 2 && std::string(argv[2]) == "ja";
  Log log;
  HouseAdSdk sdk("/work/main/content", ja);
  AdEvents ev;
  ev.failedToLoad = [](AdHandle, const AdEventArgs& a) { std::cerr << "failed: " << a.message << "\n"; };
  int skip = argc > 3 ? std::atoi(argv[3]) : 0;
  AdHandle i = 0, b = 0;
  // Runs skip + 1 times, so a skip of 2 creates and loads three pairs; i and b keep only the last
  // pair's handles.
  for (int k = 0; k <= skip; ++k) {
    i = sdk.createInterstitial("house/title-interstitial", ev);
    b = sdk.createBanner("house/bottom-banner", sdk.adaptiveBannerSize(AdSize::kFullWidth), AdPosition::Bottom, ev);
    sdk.load(i, {}); sdk.load(b, {}); sdk.settle();
  }
  DrawList list;
  DrawItem bg; bg.kind = DrawItem::Kind::Fill; bg.centre = {360, 640}; bg.size = {720, 1280}; bg.color = {0.3f, 0.3f, 0.3f, 1};
  list.push_back(bg);
  if (argc > 4) sdk.show(i);
  sdk.appendDrawItems(list);
  sdl::WindowConfig c; c.artDir = "/work/main/content/art"; c.fontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  std::string why;
  if (!sdl::renderToPng(list, c, 720, 1280, argv[1], log, why)) { std::cerr << why << "\n"; return 1; }
  for (auto& l : log.lines()) std::cerr << l << "\n";
}
