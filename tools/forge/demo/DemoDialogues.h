#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// The demo's dialogue project. A dialogue marker near the first start point
// plays the greeting while the variable "visited" is 0: the hermit greets
// the party with a spoken line; one reply asks for a gift (the variable
// "gift" becomes 1 and the party gets the short sword), the other sets the
// variable "hunt" and starts the fight with the wolves' encounter "pack".
// The farewell plays once "visited" is 1. The quest log lists the two
// quests; its first entry changes once the hermit has given the sword. The
// merchant's greeting (the conversation named as the merchant) makes the
// merchant trade.
inline constexpr const char* DEMO_GREETING = "welcome";
inline constexpr const char* DEMO_FAREWELL = "farewell";
inline constexpr const char* DEMO_QUEST_LOG = "questlog";
inline constexpr const char* DEMO_VISITED_VARIABLE = "visited";
inline constexpr const char* DEMO_GIFT_VARIABLE = "gift";
inline constexpr const char* DEMO_HUNT_VARIABLE = "hunt";
inline constexpr const char* DEMO_SPEAKER = "hermit";
inline constexpr const char* DEMO_ENCOUNTER = "pack";
// The item the hermit gives (the short sword's item id).
inline constexpr int DEMO_GIFT_ITEM = 1;
// The greeting's spoken line, under "Data/Sound/".
inline constexpr const char* DEMO_VOICE_FILE = "voice/welcome.wav";
// The quest log's first entry before and after the gift.
inline constexpr const char* DEMO_QUEST_START = "Find your way through the hall.";
inline constexpr const char* DEMO_QUEST_GIFT = "The hermit gave you a short sword; the wolves still prowl.";

// The hermit of the demo's ruins talks to the party when it comes near or
// when a player clicks him: asked for help, he gives the party his charm
// and the variable "charm" becomes 1; the party may also take its leave at
// once.
inline constexpr const char* DEMO_HERMIT_CONVERSATION = "hermit";
inline constexpr const char* DEMO_CHARM_VARIABLE = "charm";
inline constexpr const char* DEMO_HERMIT_ASK = "Can you spare anything for the road?";
inline constexpr const char* DEMO_HERMIT_LEAVE = "We will deal with the wolves.";

// Where a text of the demo's conversations shows: a line a speaker says in
// the speaker's box, a reply of the party in a reply box, or, of the quest
// log's conversation, a quest's title or an entry of its page.
enum class DemoDialogueUse { SPOKEN, REPLY, QUEST_TITLE, QUEST_ENTRY };
struct DemoDialogueText {
    std::string text;
    DemoDialogueUse use = DemoDialogueUse::SPOKEN;
};
// Every text of the demo's conversations with where it shows.
std::vector<DemoDialogueText> DemoDialogueTexts();

// Writes the project into "<folder>/data/dialogue/" and the spoken line
// into "<folder>/Data/Sound/"; false when a file cannot be written.
bool WriteDemoDialogues(std::string_view folder);

}  // namespace forge
