#pragma once

// The scene objects of this area that only its own handlers touch (doors, lids, props, clips),
// each a GameManager field bound to the scene object of the same name.
#define FV_GM_TRAIN_OBJECTS(X)
