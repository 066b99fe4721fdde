/*
 * Passes one Ruleset to each part of the avatar, so a single call binds forms, contacts and death.
 */
#include "player/player.h"

#include "player/death.h"
#include "player/form_contacts.h"
#include "player/free_forms.h"
#include "player/pulled_forms.h"

namespace ritmo {

void register_player(Ruleset& rules) {
  register_pulled_forms(rules);
  register_cloud(rules);
  register_arrows(rules);
  register_form_contacts(rules);
  register_death(rules);
}

}  // namespace ritmo
