#include "tools/forge/demo/DemoDialogues.h"

#include <string>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace forge {
namespace {

constexpr uint8_t ccGOTO = 50;
constexpr uint8_t ccGOTOREPLY = 51;
constexpr uint8_t ccEND = 57;
// An opcode without effect whose operand 2 names the speaker of the head
// list; it has six operands.
constexpr uint8_t SPEAKER = 58;
constexpr uint8_t cctADDITEM = 61;
constexpr uint8_t ccIFEQSETLINE = 68;
constexpr uint8_t cctCOMBAT = 122;
constexpr uint8_t cctSETCHAR = 124;
constexpr uint8_t ccPUT = 128;

// Symbols, variables and encounters by number.
constexpr uint16_t THE_DM = 0;
constexpr uint16_t HERMIT = 1;
constexpr uint16_t MERCHANT = 2;
// The merchant in the characters' name table, and the status that makes a
// named character trade.
constexpr uint16_t MERCHANT_CHARACTER = 0;
constexpr uint16_t STATUS_TRADES = 0;
constexpr uint16_t VISITED = 0;
constexpr uint16_t GIFT = 1;
constexpr uint16_t HUNT = 2;
constexpr uint16_t CHARM = 3;
constexpr uint16_t PACK = 0;
constexpr uint16_t TO_PARTY = 0;
constexpr uint16_t NO_SURPRISE = 0;

const DirectiveDesc END = {ccEND, {}};
// An optional operand left out: a kind that stores nothing.
const OperandDesc NO_INDEX = {0, 0, 0};

std::vector<DirectiveDesc> Speaker(uint16_t symbol) {
    return {{SPEAKER, {Constant(0), Constant(0), Constant(symbol), Constant(0), Constant(0), Constant(0)}}};
}

// The hermit's greeting: a reply asks for a gift (then the hermit speaks
// again and the other reply is offered alone), the other starts the hunt.
ProjectConversation Greeting() {
    ProjectConversation conversation;
    conversation.name = DEMO_GREETING;
    conversation.source = "welcome.cc";
    conversation.desc.headList = Speaker(HERMIT);
    conversation.desc.startList = {{ccPUT, {Constant(1), Variable(VISITED)}}};
    conversation.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    conversation.desc.replyNodes[0] = {
        LineDesc{1,
                 {{ccPUT, {Constant(1), Variable(GIFT)}},
                  {cctADDITEM, {Constant(DEMO_GIFT_ITEM), Constant(TO_PARTY)}},
                  {ccGOTO, {Node(1)}}},
                 {}},
        LineDesc{2,
                 {{ccPUT, {Constant(1), Variable(HUNT)}},
                  {cctCOMBAT, {Constant(PACK), Constant(NO_SURPRISE), NO_INDEX, NO_INDEX}},
                  END},
                 {}}};
    conversation.desc.npcNodes[1] = {LineDesc{3, {{ccGOTOREPLY, {Node(0)}}}, {}}};
    conversation.texts = {"Well met, travellers. Wolves prowl the far end of this hall.",
                          "Have you anything that would help us?", "Then we will deal with the wolves.",
                          "Take this blade, and good luck."};
    conversation.desc.voices = {"welcome", "", "", ""};
    return conversation;
}

// The merchant's greeting: from its start on, the merchant trades.
ProjectConversation MerchantGreeting() {
    ProjectConversation conversation;
    conversation.name = DEMO_MERCHANT;
    conversation.source = "nottle.cc";
    conversation.desc.headList = Speaker(MERCHANT);
    conversation.desc.startList = {{cctSETCHAR, {Constant(MERCHANT_CHARACTER), Constant(STATUS_TRADES)}}};
    conversation.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    conversation.texts = {"Welcome, travellers! Click on me again to see my wares."};
    conversation.desc.voices = {""};
    return conversation;
}

// The hermit of the ruins: asked for help, he gives his charm and bids the
// party farewell; the other reply ends the talk at once.
ProjectConversation Hermit() {
    ProjectConversation conversation;
    conversation.name = DEMO_HERMIT_CONVERSATION;
    conversation.source = "hermit.cc";
    conversation.desc.headList = Speaker(HERMIT);
    conversation.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    conversation.desc.replyNodes[0] = {
        LineDesc{1,
                 {{ccPUT, {Constant(1), Variable(CHARM)}},
                  {cctADDITEM, {Constant(DEMO_CHARM_ITEM), Constant(TO_PARTY)}},
                  {ccGOTO, {Node(1)}}},
                 {}},
        LineDesc{2, {END}, {}}};
    conversation.desc.npcNodes[1] = {LineDesc{3, {END}, {}}};
    conversation.texts = {"Travellers! Few come to these ruins now. Wolves have made a den beyond the old gate.",
                          DEMO_HERMIT_ASK, DEMO_HERMIT_LEAVE,
                          "Take my charm, then, and mind their teeth. The stairs beyond their den lead down to the "
                          "cache."};
    conversation.desc.voices = {"", "", "", ""};
    return conversation;
}

ProjectConversation Farewell() {
    ProjectConversation conversation;
    conversation.name = DEMO_FAREWELL;
    conversation.source = "farewell.cc";
    conversation.desc.headList = Speaker(THE_DM);
    conversation.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    conversation.texts = {"Safe travels."};
    conversation.desc.voices = {""};
    return conversation;
}

// The quest log: node 0's line is the first entry (the second line of the
// node once the gift was given); the replies are the quests, each showing
// its own node's line.
ProjectConversation QuestLog() {
    ProjectConversation conversation;
    conversation.name = DEMO_QUEST_LOG;
    conversation.source = "questlog.cc";
    conversation.desc.headList = Speaker(THE_DM);
    conversation.desc.startList = {
        {ccIFEQSETLINE, {Variable(GIFT), Constant(1), NpcLine(0, 1)}}};
    conversation.desc.npcNodes[0] = {LineDesc{0, {}, {}}, LineDesc{1, {}, {}}};
    conversation.desc.replyNodes[0] = {LineDesc{2, {{ccGOTO, {Node(1)}}}, {}},
                                       LineDesc{3, {{ccGOTO, {Node(2)}}}, {}}};
    conversation.desc.npcNodes[1] = {LineDesc{4, {{ccGOTOREPLY, {Node(0)}}}, {}}};
    conversation.desc.npcNodes[2] = {LineDesc{5, {{ccGOTOREPLY, {Node(0)}}}, {}}};
    conversation.texts = {DEMO_QUEST_START,
                          DEMO_QUEST_GIFT,
                          "The hermit",
                          "The wolves",
                          "A hermit lives in the hall and helps travellers.",
                          "A pack of wolves guards the far end of the hall."};
    conversation.desc.voices = {"", "", "", "", "", ""};
    return conversation;
}

}  // namespace

bool WriteDemoDialogues(std::string_view folder) {
    DialogueProject project;
    project.symbols = {"TheDM", DEMO_SPEAKER, DEMO_MERCHANT};
    project.conversations = {Greeting(), Farewell(), QuestLog(), MerchantGreeting(), Hermit()};
    project.otherNames[0] = {NameDesc{DEMO_VISITED_VARIABLE, "visited.cv"}, NameDesc{DEMO_GIFT_VARIABLE, "gift.cv"},
                             NameDesc{DEMO_HUNT_VARIABLE, "hunt.cv"}, NameDesc{DEMO_CHARM_VARIABLE, "charm.cv"}};
    project.otherNames[1] = {NameDesc{DEMO_ENCOUNTER, "pack.ck"}};
    project.otherNames[3] = {NameDesc{DEMO_MERCHANT, "nottle.ch"}};
    if (!WriteDialogueProject(folder, project)) return false;
    // The greeting's spoken line: a short rising tone.
    const std::string base = folder.empty() ? std::string() : std::string(folder) + "/";
    return WriteFile(base + "Data/Sound/" + DEMO_VOICE_FILE,
                     BuildPcmWav(1, 22050, SineTone(22050, 11025, 330.0f, 1)));
}

}  // namespace forge
