#pragma once

#include <vector>

#include "dialogue/sConversation.h"

// The parts of the reply step that the conversation player and the quest
// log share.

// The steering, the end checks and the count of the offer: true when the
// node's replies are to be offered now; false when the step moved the
// conversation to an NPC line or ended it.
bool PrepareOffer(sConversation& conversation);
// The available replies in offer order: the node's own chain, then each
// hook's chain (whatever its mark); a hook without lines ends the walk.
std::vector<sDialogueLine*> OfferedReplies(sConversation& conversation);
// The chosen reply: the lines switched for the step are restored, the reply
// is done and its directives run; the node advances by one unless they
// jumped.
void RunChosenReply(sConversation& conversation, sDialogueLine& reply);
