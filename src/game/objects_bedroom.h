#pragma once

// The scene objects of this area that only its own handlers touch (doors, lids, props, clips),
// each a GameManager field bound to the scene object of the same name.
// clang-format off
#define FV_GM_BEDROOM_OBJECTS(X) \
  X(togingerhouse) X(gindoor2) X(curtain1) X(curtain2) X(pillow1) X(pillow2) X(gift1) X(gift2) \
  X(socks1) X(socks2) X(setnut) X(nutAnim) X(armbig) X(armbig2) X(beddoor) X(tobedroom) \
  X(gingerbook1) X(gingerbook2) X(cardgift1) X(cardgift2) X(greeting1) X(greeting2) X(memo1)
// clang-format on
