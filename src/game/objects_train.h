#pragma once

// The scene objects of this area that only its own handlers touch (doors, lids, props, clips),
// each a GameManager field bound to the scene object of the same name.
// clang-format off
#define FV_GM_TRAIN_OBJECTS(X) \
  X(doorAnim) X(cocoAnim) X(setmar) X(trainpanel) X(setlever) X(leveron) X(lever1) X(lever2) \
  X(lever1mini) X(lever2mini) X(RoomAnim) X(peace) X(darkbg) X(openpeacedoor) X(doorr) \
  X(doorl) X(peacedooropn) X(photoAnim) X(fullAnim) X(potato1) X(potato2) X(potato3) \
  X(bread1) X(bread2) X(pasta1) X(pasta2) X(pudding1) X(pudding2) X(fruit1) X(fruit2) \
  X(egg1) X(egg2) X(egg3)
// clang-format on
