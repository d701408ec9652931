/*
 * Moves the player between views by switching scene objects on and off. moveTable holds one row
 * per handler, and addMoveHandlers wraps each row in a handler that calls moveTo and then applies
 * the row's extra effects. No current view is stored here: a clean switch depends on each row
 * hiding the views it can be used from. isWallArrow and moveTargetOf answer questions about a
 * handler from its name, without running it.
 */
#include "game/navigation.h"

#include "game/game_manager.h"
#include "game/handler_tables.h"
#include "game/views.h"

namespace fv {

// The hides list must name each view the handler's buttons can be pressed from, or that view stays
// active beside the new one: Pushtostair hides both Roombench and Roomphotobooth. When a view
// gains a new way in through an existing handler, add the source view to that row. Extra entries
// are allowed, as when Push1R hides Room3 and Room4 along with Room1, since switching off a view
// that is already off leaves it off.
const std::vector<MoveRow>& moveTable() {
  static const std::vector<MoveRow> rows = {
      // The hall's four walls form a ring.
      {"Push1R", "Room2", {"Room1", "Room3", "Room4"}},
      {"Push1L", "Room4", {"Room1", "Room2", "Room3"}},
      {"Push2R", "Room3", {"Room1", "Room2", "Room4"}},
      {"Push2L", "Room1", {"Room2", "Room3", "Room4"}},
      {"Push3R", "Room4", {"Room1", "Room2", "Room3"}},
      {"Push3L", "Room2", {"Room1", "Room3", "Room4"}},
      {"Push4R", "Room1", {"Room2", "Room3", "Room4"}},
      {"Push4L", "Room3", {"Room1", "Room2", "Room4"}},
      // Wall 1 and the bench, stair and photo booth behind it.
      {"Pushtoshelf", "Roomshelf", {"Room1"}},
      {"Pushtobench", "Roombench", {"Room1", "Roomstair"}},
      {"Pushtonut", "Roomnut", {"Room1", "Roomnutbig"}},
      {"Pushtofloor", "Roomfloor", {"Room1"}},
      {"backtoroom1", "Room1", {"Roomfloor", "Roomnut", "Roombench", "Roomshelf"}},
      {"Pushtoangry", "Roomnutbig", {"Roomnut"}},
      {"Pushtostair", "Roomstair", {"Roombench", "Roomphotobooth"}},
      {"Pushtophotoroom", "Roomphotobooth", {"Roomstair"}},
      {"Pushtoslot", "Roomslot", {"Roomphotobooth"}},
      {"Pushtoinside", "Roomphotoinside", {"Roomphotobooth"}},
      {"backtophoto", "Roomphotobooth", {"Roomphotoinside", "Roomslot"}},
      // Wall 2.
      {"Pushtoright", "Roomright", {"Room2"}},
      {"Pushtoleft", "Roomleft", {"Room2"}},
      {"backtoroom2", "Room2", {"Roomleft", "Roomright"}},
      // Wall 3, the gingerbread house and the bedroom.
      {"Pushtoginger", "Roomginger", {"Room3", "Roomgingerhouse"}},
      {"Pushtoart", "Roomart", {"Room3"}},
      {"Pushtobeddoor", "Roombeddoor", {"Room3", "Roombed"}},
      {"Pushtolaundrydoor", "Roomlaundrydoor", {"Room3", "Roomlaundry"}},
      {"backtoroom3",
       "Room3",
       {"Roomlaundrydoor", "Roombeddoor", "Roomart", "Roomginger"},
       {hide("fanmask"), show("setfan")}},
      {"Pushtogingerhouse", "Roomgingerhouse", {"Roomginger"}},
      {"Pushtosofa", "Roomsofa", {"Roomgingerhouse"}},
      {"Pushtofireplace", "Roomfireplace", {"Roomgingerhouse", "Roomadvent"}},
      {"Pushtowindow", "Roomsunset", {"Roomgingerhouse"}},
      {"Pushbacktogingerhouse", "Roomgingerhouse", {"Roomfireplace", "Roomsunset", "Roomsofa"}},
      {"Pushtoadvent", "Roomadvent", {"Roomfireplace"}},
      {"Pushtobedroom", "Roombed", {"Roombeddoor"}},
      {"Pushtosheet", "Roomsheet", {"Roombed"}},
      {"Pushtoknithand", "Roomknithand", {"Roombed", "Roommountain"}},
      {"Pushtocandle", "Roomcandle", {"Roombed"}},
      {"Pushtolamp", "Roomlamp", {"Roombed"}},
      {"Pushtobathdoor", "Roomtobath", {"Roombed", "Roombath"}},
      {"Backtobed",
       "Roombed",
       {"Roomlamp", "Roomtobath", "Roomcandle", "Roomknithand", "Roomsheet"},
       {hide("fukidashi")}},
      // The bathroom: entering it closes its door behind the player.
      {"Pushtobathroom",
       "Roombath",
       {"Roomtobath"},
       {show("bathdoor1"), hide("bathdoor2"), hide("tobathroom")}},
      {"Pushtotub", "Roomtub", {"Roombath"}},
      {"Pushtobathcabi", "Roombathcabi", {"Roombath"}},
      {"Pushtobathright", "Roombathright", {"Roombath"}},
      {"Pushtobathleft", "Roombathleft", {"Roombath"}},
      {"BAcktobathroom", "Roombath", {"Roombathleft", "Roombathright", "Roombathcabi", "Roomtub"}},
      // The laundry.
      {"Pushtolaundry", "Roomlaundry", {"Roomlaundrydoor"}},
      {"Pushtotowel", "Roomtowel", {"Roomlaundry"}},
      {"Pushtomachine", "Roommachine", {"Roomlaundry"}},
      {"Pushtowashart", "Roomwashart", {"Roomlaundry"}},
      {"Backtolaundry", "Roomlaundry", {"Roomtowel", "Roomwashart", "Roommachine"}},
      // The mountain and the train.
      {"Pushtomountain", "Roommountain", {"Roomknithand", "Roommountain2"}},
      {"Pushtomountain2", "Roommountain2", {"Roommountain", "Roomtrainent"}},
      {"Pushtotrainent", "Roomtrainent", {"Roommountain2", "Roomtrain1"}},
      {"Pushtotraininside", "Roomtrain1", {"Roomtrainent", "Roomtrainpanel", "Roomtrain2"}},
      {"Pushtotrainpanel", "Roomtrainpanel", {"Roomtrain1"}},
      {"Pushtotrain2", "Roomtrain2", {"Roomtrain1", "Roomtrain3", "Roompink", "Roomgreen"}},
      {"Pushtopink", "Roompink", {"Roomtrain2"}},
      {"Pushtogreen", "Roomgreen", {"Roomtrain2"}},
      {"Pushtotrain3", "Roomtrain3", {"Roomyellow", "Roomred", "Roomtrain2", "Roomtrain4"}},
      {"Pushtoyellow", "Roomyellow", {"Roomtrain3", "Roomcocoa"}},
      {"Pushtococoa", "Roomcocoa", {"Roomyellow"}},
      {"Pushtored", "Roomred", {"Roomtrain3"}},
      {"Pushtotrain4", "Roomtrain4", {"Roomtrain3", "Roomlever"}},
      {"Pushtolever", "Roomlever", {"Roomtrain4"}},
      // Wall 4.
      {"Pushtosink", "Roomsink", {"Room4"}},
      {"Pushtooven", "Roomoven", {"Room4"}},
      {"Pushtodrawer", "Roomdrawer", {"Room4"}},
      {"Pushtocabinet", "Roomcabinet", {"Room4"}},
      {"backtoroom4", "Room4", {"Roomcabinet", "Roomdrawer", "Roomoven", "Roomsink"}},
      // The bonus room.
      {"Pushtoparty", "Roomparty", {"Roombonus"}},
      {"Pushtobackart", "Roomback", {"Roombonus"}},
      {"Pushtobonus", "Roombonus", {"Roomparty", "Roomback"}},
  };
  return rows;
}

// Accepts exactly Push, a digit from 1 to 4, then R or L: Push3L passes, while Push5R and
// Pushtored fail. The length test comes first and so keeps handler[4] and handler[5] within the
// string.
bool isWallArrow(std::string_view handler) {
  return handler.size() == 6 && handler.substr(0, 4) == "Push" &&
         (handler[5] == 'R' || handler[5] == 'L') && handler[4] >= '1' && handler[4] <= '4';
}

// Each lambda refers to its row in the static table rather than copying it, so the table must
// outlive the handlers and stay unmodified.
void addMoveHandlers(std::vector<HandlerEntry>& handlers) {
  for (const MoveRow& row : moveTable())
    handlers.push_back({std::string(row.handler), [&row](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          // The views switch first and the extras follow: Pushtobathroom shows
                          // Roombath, then shows bathdoor1 and hides bathdoor2 and tobathroom.
                          gm.moveTo(row.shows, row.hides);
                          gm.apply(row.also);
                        }});
}

// Hiding comes before showing, so a view named in both arguments would end up active. Each name
// must resolve to a scene object, because the lookup result is used directly.
void GameManager::moveTo(std::string_view shows, const std::vector<std::string_view>& hides) {
  for (std::string_view v : hides) object(v)->setActive(false);
  object(shows)->setActive(true);
}

// Scans the rows for an exact, case-sensitive match: BAcktobathroom gives Roombath, while a
// handler without a row, such as PushsetBtn, gives nullopt. The caller receives its own string,
// not a view into the table.
std::optional<std::string> moveTargetOf(const std::string& handler) {
  for (const MoveRow& row : moveTable())
    if (row.handler == handler) return std::string(row.shows);
  return std::nullopt;
}

}  // namespace fv
