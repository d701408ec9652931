/*
 * Adds eighteen handlers, two for each tile. Names at the same index form a pair: PushA1 hides A1
 * and shows OP1, and PushOP1 reverses that.
 */
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

// The nine switch tiles: each press swaps a tile between its two pictures.
void addTileHandlers(std::vector<HandlerEntry>& handlers) {
  // The closures hold string views into these literals, which outlive them. The order here must
  // match that of the second array, as the index alone links the pictures.
  static const std::array<std::string_view, 9> first = {"A1", "A2", "A3", "A4", "A5",
                                                        "A6", "A7", "A8", "A9"};
  static const std::array<std::string_view, 9> second = {"OP1", "OP2", "OP3", "OP4", "OP5",
                                                         "OP6", "OP7", "OP8", "OP9"};
  for (std::size_t i = 0; i < first.size(); ++i) {
    std::string_view a = first[i];
    std::string_view op = second[i];
    handlers.push_back({"Push" + std::string(a), [a, op](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          // Both states are set outright, so repeating the same press leaves the
                          // tile unchanged.
                          gm.object(a)->setActive(false);
                          gm.object(op)->setActive(true);
                          gm.Slide->playOneShot();
                        }});
    handlers.push_back({"Push" + std::string(op), [a, op](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          gm.object(a)->setActive(true);
                          gm.object(op)->setActive(false);
                          gm.Slide->playOneShot();
                        }});
  }
}

}  // namespace fv
