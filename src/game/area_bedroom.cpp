#include <string_view>

#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

namespace {

// A hotspot that only shows and hides things: an optional progress key it waits for, what it
// changes, and the sound it makes (none when null).
struct SimpleHotspot {
  std::string_view handler;
  std::string_view needKey;
  Effects effects;
  SoundSource* GameManager::*sound;
};

// The doors, the curtain, the gift and socks that give up what they hold, the book's pages,
// the card gift and the greeting card's first face.
const std::vector<SimpleHotspot>& simpleHotspots() {
  static const std::vector<SimpleHotspot> rows = {
      {"Pushgindoor1",
       {},
       {hide("gindoor1"), show("togingerhouse"), show("gindoor2")},
       &GameManager::Door},
      {"Pushcurtain1", {}, {hide("curtain1"), show("curtain2")}, nullptr},
      {"Pushopengift", {}, {hide("opengift"), hide("gift1"), show("gift2")}, &GameManager::Click},
      {"Pushgift2",
       {},
       {hide("giftBig"), hide("gift_item"), show("manBig"), show("man_item"), write("Gotman")},
       &GameManager::Item},
      {"Pushsocks1", {}, {hide("socks1"), show("socks2")}, &GameManager::Cloth},
      {"Pushsocks2",
       {},
       {hide("socksBig"), hide("socks_item"), show("yarnBig"), show("yarn_item"), write("Gotyarn")},
       &GameManager::Item},
      {"Pushbeddoor", "Gotbedlock", {hide("beddoor"), show("tobedroom")}, &GameManager::Door},
      {"Pushgingerbook1", {}, {hide("gingerbook1"), show("gingerbook2")}, &GameManager::Paper},
      {"Pushgingerbook2", {}, {hide("gingerbook2"), show("gingerbook1")}, &GameManager::Paper},
      {"Pushcardgift1",
       "Gotcardgift",
       {hide("cardgift1"), show("cardgift2"), show("getcard")},
       &GameManager::Click},
      {"Pushgreeting1", {}, {hide("greeting1"), show("greeting2")}, nullptr},
  };
  return rows;
}

// Runs one simple hotspot: nothing at all until its key exists.
void runSimpleHotspot(GameManager& gm, const SimpleHotspot& row) {
  if (!row.needKey.empty() && !gm.keyStore().hasKey(std::string(row.needKey))) return;
  gm.apply(row.effects);
  if (row.sound && gm.*row.sound) (gm.*row.sound)->playOneShot();
}

// A prop that each press moves between its resting place and the place it is pushed aside to.
struct TwoPositionProp {
  std::string_view handler;
  GameObject* GameManager::*prop;
  bool GameManager::*movedFlag;
  Vec2 resting;
  Vec2 moved;
};

// The two sofa pillows, which hide what lies behind them.
const std::vector<TwoPositionProp>& twoPositionProps() {
  static const std::vector<TwoPositionProp> rows = {
      {"Pushpillow1", &GameManager::pillow1, &GameManager::pillowset1, {-85, 397}, {-163, 115}},
      {"Pushpillow2", &GameManager::pillow2, &GameManager::pillowset2, {96, 438}, {163, 143.5f}},
  };
  return rows;
}

// Moves a prop to its other place; its flag remembers which one it is in.
void runTwoPositionProp(GameManager& gm, const TwoPositionProp& row) {
  bool& moved = gm.*row.movedFlag;
  (gm.*row.prop)->setLocalPosition(moved ? row.resting : row.moved);
  moved = !moved;
  gm.Cloth->playOneShot();
}

}  // namespace

// The little man set on the nutcracker's stand: the nutcracker raises its flag.
void Pushsetnut(GameManager& gm) {
  if (!GameManager::selected(gm.mantoggle, gm.man_item)) return;
  gm.apply({playClip("nutAnim", "nutAnim"), hide("man_item"), hide("setnut"), hide("armbig"),
            show("armbig2"), write("Gotarm")});
  gm.Click->playOneShot();
}

// The greeting card's second face: with the memo selected the memo is laid on it, otherwise
// the card turns back to its first face.
void Pushgreeting2(GameManager& gm) {
  if (GameManager::selected(gm.memotoggle, gm.memo_item)) {
    gm.apply({show("memo1"), hide("memo_item"), write("Gotwholememo")});
    return;
  }
  gm.apply({hide("greeting2"), show("greeting1")});
}

void addBedroomHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines) {
  (void)routines;
  for (const SimpleHotspot& row : simpleHotspots())
    handlers.push_back({std::string(row.handler), [&row](Behaviour& b) {
                          runSimpleHotspot(static_cast<GameManager&>(b), row);
                        }});
  for (const TwoPositionProp& row : twoPositionProps())
    handlers.push_back({std::string(row.handler), [&row](Behaviour& b) {
                          runTwoPositionProp(static_cast<GameManager&>(b), row);
                        }});
  handlers.push_back(FV_AREA_HANDLER(Pushsetnut));
  handlers.push_back(FV_AREA_HANDLER(Pushgreeting2));
}

}  // namespace fv
