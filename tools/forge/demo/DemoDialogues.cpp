#include "tools/forge/demo/DemoDialogues.h"

#include <span>
#include <string>
#include <vector>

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

// The list of one directive that ends the talk.
constexpr DirectiveRow END[] = {{ccEND, 0, {}}};
// An optional operand left out: a kind that stores nothing.
constexpr OperandDesc NO_INDEX = {0, 0, 0};

constexpr Chain NPC = Chain::NPC;
constexpr Chain REPLY = Chain::REPLY;

// A conversation: the speaker its head list names, its start list, its
// lines in the order of their chains, and its texts with their voices.
struct ConversationRow {
    const char* name;
    const char* source;
    uint16_t speaker;
    std::span<const DirectiveRow> startList;
    std::span<const LineRow> lines;
    std::span<const char* const> texts;
    std::span<const char* const> voices;
};

// The hermit's greeting: a reply asks for a gift (then the hermit speaks
// again and the other reply is offered alone), the other starts the hunt.
constexpr DirectiveRow GREETING_START[] = {{ccPUT, 2, {Constant(1), Variable(VISITED)}}};
constexpr DirectiveRow GREETING_GIFT[] = {{ccPUT, 2, {Constant(1), Variable(GIFT)}},
                                          {cctADDITEM, 2, {Constant(DEMO_GIFT_ITEM), Constant(TO_PARTY)}},
                                          {ccGOTO, 1, {Node(1)}}};
constexpr DirectiveRow GREETING_HUNT[] = {{ccPUT, 2, {Constant(1), Variable(HUNT)}},
                                          {cctCOMBAT, 4, {Constant(PACK), Constant(NO_SURPRISE), NO_INDEX, NO_INDEX}},
                                          {ccEND, 0, {}}};
constexpr DirectiveRow TO_THE_REPLIES[] = {{ccGOTOREPLY, 1, {Node(0)}}};
constexpr LineRow GREETING_LINES[] = {{NPC, 0, 0, {}},
                                      {REPLY, 0, 1, GREETING_GIFT},
                                      {REPLY, 0, 2, GREETING_HUNT},
                                      {NPC, 1, 3, TO_THE_REPLIES}};
constexpr const char* GREETING_TEXTS[] = {"Well met, travellers. Wolves prowl the far end of this hall.",
                                          "Have you anything that would help us?", "Then we will deal with the wolves.",
                                          "Take this blade, and good luck."};
constexpr const char* GREETING_VOICES[] = {"welcome", "", "", ""};

// The merchant's greeting: from its start on, the merchant trades.
constexpr DirectiveRow MERCHANT_START[] = {{cctSETCHAR, 2, {Constant(MERCHANT_CHARACTER), Constant(STATUS_TRADES)}}};
constexpr LineRow MERCHANT_LINES[] = {{NPC, 0, 0, END}};
constexpr const char* MERCHANT_TEXTS[] = {"Welcome, travellers! Click on me again to see my wares."};
constexpr const char* ONE_SILENT_VOICE[] = {""};

// The hermit of the ruins: asked for help, he gives his charm and bids the
// party farewell; the other reply ends the talk at once.
constexpr DirectiveRow HERMIT_CHARM[] = {{ccPUT, 2, {Constant(1), Variable(CHARM)}},
                                         {cctADDITEM, 2, {Constant(DEMO_CHARM_ITEM), Constant(TO_PARTY)}},
                                         {ccGOTO, 1, {Node(1)}}};
constexpr LineRow HERMIT_LINES[] = {{NPC, 0, 0, {}}, {REPLY, 0, 1, HERMIT_CHARM}, {REPLY, 0, 2, END}, {NPC, 1, 3, END}};
constexpr const char* HERMIT_TEXTS[] = {
    "Travellers! Few come to these ruins now. Wolves have made a den beyond the old gate.", DEMO_HERMIT_ASK,
    DEMO_HERMIT_LEAVE,
    "Take my charm, then, and mind their teeth. The stairs beyond their den lead down to the cache."};
constexpr const char* FOUR_SILENT_VOICES[] = {"", "", "", ""};

constexpr LineRow FAREWELL_LINES[] = {{NPC, 0, 0, END}};
constexpr const char* FAREWELL_TEXTS[] = {"Safe travels."};

// The quest log: node 0's line is the first entry (the second line of the
// node once the gift was given); the replies are the quests, each showing
// its own node's line.
constexpr DirectiveRow QUEST_LOG_START[] = {{ccIFEQSETLINE, 3, {Variable(GIFT), Constant(1), NpcLine(0, 1)}}};
constexpr DirectiveRow TO_NODE_1[] = {{ccGOTO, 1, {Node(1)}}};
constexpr DirectiveRow TO_NODE_2[] = {{ccGOTO, 1, {Node(2)}}};
constexpr LineRow QUEST_LOG_LINES[] = {{NPC, 0, 0, {}},          {NPC, 0, 1, {}},
                                       {REPLY, 0, 2, TO_NODE_1}, {REPLY, 0, 3, TO_NODE_2},
                                       {NPC, 1, 4, TO_THE_REPLIES}, {NPC, 2, 5, TO_THE_REPLIES}};
constexpr const char* QUEST_LOG_TEXTS[] = {DEMO_QUEST_START,
                                           DEMO_QUEST_GIFT,
                                           "The hermit",
                                           "The wolves",
                                           "A hermit lives in the hall and helps travellers.",
                                           "A pack of wolves guards the far end of the hall."};
constexpr const char* SIX_SILENT_VOICES[] = {"", "", "", "", "", ""};

// The conversations in the order of their slots.
constexpr ConversationRow CONVERSATIONS[] = {
    {DEMO_GREETING, "welcome.cc", HERMIT, GREETING_START, GREETING_LINES, GREETING_TEXTS, GREETING_VOICES},
    {DEMO_FAREWELL, "farewell.cc", THE_DM, {}, FAREWELL_LINES, FAREWELL_TEXTS, ONE_SILENT_VOICE},
    {DEMO_QUEST_LOG, "questlog.cc", THE_DM, QUEST_LOG_START, QUEST_LOG_LINES, QUEST_LOG_TEXTS, SIX_SILENT_VOICES},
    {DEMO_MERCHANT, "nottle.cc", MERCHANT, MERCHANT_START, MERCHANT_LINES, MERCHANT_TEXTS, ONE_SILENT_VOICE},
    {DEMO_HERMIT_CONVERSATION, "hermit.cc", HERMIT, {}, HERMIT_LINES, HERMIT_TEXTS, FOUR_SILENT_VOICES},
};

ProjectConversation Conversation(const ConversationRow& row) {
    ProjectConversation conversation;
    conversation.name = row.name;
    conversation.source = row.source;
    conversation.desc.headList = {
        {SPEAKER, {Constant(0), Constant(0), Constant(row.speaker), Constant(0), Constant(0), Constant(0)}}};
    conversation.desc.startList = ExpandDirectives(row.startList);
    AddLines(conversation.desc, row.lines);
    conversation.texts.assign(row.texts.begin(), row.texts.end());
    conversation.desc.voices.assign(row.voices.begin(), row.voices.end());
    return conversation;
}

}  // namespace

std::vector<DemoDialogueText> DemoDialogueTexts() {
    std::vector<DemoDialogueText> texts;
    for (const ConversationRow& row : CONVERSATIONS) {
        const bool questLog = std::string_view(row.name) == DEMO_QUEST_LOG;
        for (const LineRow& line : row.lines) {
            const bool reply = line.chain == REPLY;
            DemoDialogueUse use = reply ? DemoDialogueUse::REPLY : DemoDialogueUse::SPOKEN;
            if (questLog) use = reply ? DemoDialogueUse::QUEST_TITLE : DemoDialogueUse::QUEST_ENTRY;
            texts.push_back({row.texts[line.textId], use});
        }
    }
    return texts;
}

bool WriteDemoDialogues(std::string_view folder) {
    DialogueProject project;
    project.symbols = {"TheDM", DEMO_SPEAKER, DEMO_MERCHANT};
    for (const ConversationRow& row : CONVERSATIONS) project.conversations.push_back(Conversation(row));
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
