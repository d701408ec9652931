#pragma once

#include <cstdint>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace fv {

// Where the banner strip lies on the canvas (origin top left, y down): the bottom 120 units,
// clear of the inventory bar above it.
inline constexpr float kBannerTop = 1160.0f;
inline constexpr float kBannerBottom = 1280.0f;

// What the app shows of the adverts on top of the game, and the taps they take. Main thread.
class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // An interstitial covers the screen (the app runs no game frames meanwhile).
  virtual bool interstitialShown() const = 0;
  // A loaded banner shows in the banner strip.
  virtual bool bannerShown() const = 0;
  // Adds the adverts to a frame's drawing, after the scene's own items.
  virtual void appendDrawItems(DrawList& out) const = 0;
  // Offers a tap (canvas point, origin top left) to the adverts first; true when an advert took
  // it, in which case the game must not see it.
  virtual bool handleTap(Vec2 canvasPoint) = 0;
  // Taps the shown interstitial's close button; false when no interstitial is shown.
  virtual bool closeInterstitial() = 0;
  // Changes whenever what appendDrawItems() gives changes (an advert loaded, shown, closed or
  // destroyed, possibly on the SDK's thread), so that the app knows to draw again.
  virtual std::uint64_t revision() const = 0;
};

}  // namespace fv
