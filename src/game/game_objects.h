#pragma once

#include "game/objects_bath.h"
#include "game/objects_bedroom.h"
#include "game/objects_ground.h"
#include "game/objects_train.h"

// The scene objects the main scene's controller holds, one list per subsystem. Each name is a
// field of GameManager bound to the scene object of the same name.

// Interface panels.
#define FV_GM_PANELS(X) X(openPanel) X(howto) X(menuPanel)

// Views.
#define FV_GM_VIEWS(X)                                                                          \
  X(Room1)                                                                                      \
  X(Room2) X(Room3) X(Room4) X(Roomshelf) X(Roombench) X(Roomnut) X(Roomfloor) X(Roomstair)     \
      X(Roomphotobooth) X(Roomslot) X(Roomphotoinside) X(Roomnutbig) X(Roomright) X(Roomleft)   \
          X(Roomginger) X(Roomart) X(Roombeddoor) X(Roomlaundrydoor) X(Roomgingerhouse)         \
              X(Roomsofa) X(Roomfireplace) X(Roomadvent) X(Roomsunset) X(Roombed) X(Roomsheet)  \
                  X(Roomknithand) X(Roomcandle) X(Roomlamp) X(Roomtobath) X(Roommountain)       \
                      X(Roommountain2) X(Roomtrainent) X(Roomtrain1) X(Roomtrainpanel)          \
                          X(Roomtrain2) X(Roompink) X(Roomgreen) X(Roomtrain3) X(Roomyellow)    \
                              X(Roomcocoa) X(Roomred) X(Roomtrain4) X(Roomlever) X(Roombath)    \
                                  X(Roomtub) X(Roombathcabi) X(Roombathright) X(Roombathleft)   \
                                      X(Roomlaundry) X(Roomtowel) X(Roommachine) X(Roomwashart) \
                                          X(Roomsink) X(Roomoven) X(Roomdrawer) X(Roomcabinet)  \
                                              X(Roombonus) X(Roomparty) X(Roomback)

// Navigation extras.
#define FV_GM_NAV_EXTRAS(X) \
  X(fanmask) X(setfan) X(fukidashi) X(bathdoor1) X(bathdoor2) X(tobathroom)

// Inventory objects.
#define FV_GM_ITEMS(X)                                                                           \
  X(hate_item)                                                                                   \
  X(globe_item) X(pot_item) X(waterpot_item) X(hotpot_item) X(battery_item) X(photo_item)        \
      X(fan_item) X(cookie_item) X(socks_item) X(gift_item) X(man_item) X(yarn_item)             \
          X(greeting_item) X(cherry_item) X(memo_item) X(thread_item) X(combine_item)            \
              X(sugar_item) X(snowgift_item) X(spoon_item) X(ring_item) X(pod_item) X(love_item) \
                  X(ticket_item) X(mar_item) X(lever_item) X(dollar_item)

// Close-ups.
#define FV_GM_CLOSEUPS(X)                                                                         \
  X(hateBig)                                                                                      \
  X(globeBig) X(potBig) X(waterpotBig) X(hotpotBig) X(batteryBig) X(photoBig) X(fanBig)           \
      X(cookieBig) X(socksBig) X(giftBig) X(manBig) X(yarnBig) X(greetingBig) X(cherryBig)        \
          X(memoBig) X(threadBig) X(combineBig) X(sugarBig) X(snowgiftBig) X(spoonBig) X(ringBig) \
              X(podBig) X(loveBig) X(ticketBig) X(marBig) X(leverBig) X(dollarBig) X(letterBig)

// Pickups and what leaves with them.
#define FV_GM_PICKUP_OBJECTS(X)                                                               \
  X(gethate)                                                                                  \
  X(minihate) X(setlove) X(getglobe) X(getpot) X(getwater) X(gethotpot) X(minipot) X(steam)   \
      X(ovenpot) X(getbattery) X(getphoto) X(miniphoto) X(getfan) X(getcookie) X(getgift)     \
          X(getsocks) X(getcard) X(getcherry) X(minicherry) X(getmemo) X(getlove) X(lanlove)  \
              X(getsnowgift) X(getsugar) X(getspoon) X(getring) X(ringbox) X(ladle) X(getpod) \
                  X(getmar) X(getlever) X(lever)

// Combination locks.
#define FV_GM_LOCK_OBJECTS(X)                                                                     \
  X(cabilockBig)                                                                                  \
  X(flowerlockBig) X(stairlockBig) X(ovenlockBig) X(bedlockBig) X(cardlockBig) X(bathlockBig)     \
      X(canelockBig) X(bathcabilockBig) X(snowgiftlockBig) X(cocoalockBig) X(cabilock)            \
          X(stairlock) X(ovenlock) X(bedlock) X(cardlock) X(bathlock) X(canelock) X(bathcabilock) \
              X(snowgiftlock) X(cocoalock) X(unlock1) X(unlock2) X(unlock3) X(unlock4) X(unlock5) \
                  X(unlock6) X(unlock7) X(unlock8) X(unlock9) X(unlock10) X(unlock11) X(unlock12) \
                      X(openoven) X(opengift) X(lidmask)

// Switch tiles.
#define FV_GM_TILES(X)                                                                             \
  X(A1)                                                                                            \
  X(A2) X(A3) X(A4) X(A5) X(A6) X(A7) X(A8) X(A9) X(OP1) X(OP2) X(OP3) X(OP4) X(OP5) X(OP6) X(OP7) \
      X(OP8) X(OP9)

// Sound switches.
#define FV_GM_SOUND_SWITCHES(X) X(mutebtn) X(unmutebtn) X(BGMPanel) X(BGMonbtn) X(BGMoffbtn)

// Every scene object field, in declaration order.
#define FV_GM_OBJECTS(X)   \
  FV_GM_PANELS(X)          \
  FV_GM_VIEWS(X)           \
  FV_GM_NAV_EXTRAS(X)      \
  FV_GM_ITEMS(X)           \
  FV_GM_CLOSEUPS(X)        \
  FV_GM_PICKUP_OBJECTS(X)  \
  FV_GM_LOCK_OBJECTS(X)    \
  FV_GM_TILES(X)           \
  FV_GM_SOUND_SWITCHES(X)  \
  FV_GM_GROUND_OBJECTS(X)  \
  FV_GM_BEDROOM_OBJECTS(X) \
  FV_GM_BATH_OBJECTS(X)    \
  FV_GM_TRAIN_OBJECTS(X)

// The item toggles of the inventory bar, emptytoggle first.
#define FV_GM_TOGGLES(X)                                                                        \
  X(emptytoggle)                                                                                \
  X(hatetoggle) X(globetoggle) X(pottoggle) X(waterpottoggle) X(hotpottoggle) X(batterytoggle)  \
      X(phototoggle) X(fantoggle) X(cookietoggle) X(socktoggle) X(gifttoggle) X(mantoggle)      \
          X(yarntoggle) X(greetingtoggle) X(cherrytoggle) X(memotoggle) X(threadtoggle)         \
              X(combinetoggle) X(sugartoggle) X(snowgifttoggle) X(spoontoggle) X(ringboxtoggle) \
                  X(podtoggle) X(lovetoggle) X(tickettoggle) X(martoggle) X(levertoggle)        \
                      X(dollartoggle)
