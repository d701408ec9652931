/*
 * Adds five component descriptions to the registry, one call for each, so that scenes can name
 * these kinds; a new one needs its own line here.
 */
#include "ui/register.h"

#include "ui/double_click_button.h"
#include "ui/hotspot_outline.h"
#include "ui/localize_text.h"
#include "ui/objectmove.h"
#include "ui/stayinside.h"

namespace fv {

void registerUiBehaviours(Registry& registry) {
  registry.add(LocalizeText::describe());
  registry.add(DoubleClickButton::describe());
  registry.add(HotspotOutline::describe());
  registry.add(Objectmove::describe());
  registry.add(Stayinside::describe());
}

}  // namespace fv
