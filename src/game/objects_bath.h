#pragma once

// The scene objects of this area that only its own handlers touch (doors, lids, props, clips),
// each a GameManager field bound to the scene object of the same name.
#define FV_GM_BATH_OBJECTS(X)                                                                    \
  X(laundrydoor)                                                                                 \
  X(tolaundry) X(cherry1) X(cherry2) X(towel) X(machinelid1) X(machinelid2) X(lanhate) X(setpod) \
      X(lanbtn1) X(lanbtn2) X(lanAnim) X(pink1) X(pink2) X(oil) X(toner1) X(toner2) X(bathcabi1) \
          X(bathcabi2) X(snowgift1) X(snowgift2) X(souplid1) X(souplid2) X(setladle) X(soupAnim) \
              X(ringbox1) X(ringbox2) X(ticketmask) X(loveset) X(minilove) X(setsnow) X(window1) \
                  X(window2) X(sunset) X(snowy) X(minisnow) X(snowAnim) X(addknit) X(miniknit1)  \
                      X(miniknit2) X(knitAnim)
