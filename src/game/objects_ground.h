#pragma once

// The scene objects of this area that only its own handlers touch (doors, lids, props, clips),
// each a GameManager field bound to the scene object of the same name.
#define FV_GM_GROUND_OBJECTS(X)                                                               \
  X(flyerBig)                                                                                 \
  X(greenlid) X(greenlidopn) X(purpribbon) X(opencabi) X(cabiclose) X(cabiopen) X(tapopen)    \
      X(tapclose) X(water) X(stopwater) X(startwater) X(fire) X(ovenbtn) X(firebtn) X(setpot) \
          X(flower) X(addwater) X(pourAnim) X(drawerclose1) X(draweropen1) X(drawerclose2)    \
              X(draweropen2) X(snowbig1) X(globeAnim) X(playbtn) X(stairlid) X(stairlid2)     \
                  X(tostair) X(curt1) X(curt2) X(toinside) X(fan1) X(fan2) X(ovenlidclose)    \
                      X(ovenlidopen) X(setdoor) X(gindoor1) X(minigindoor)
