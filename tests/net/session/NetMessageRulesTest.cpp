// The table of game messages that cross the wire, over every code and every
// kind of sender: the host, the joiner that plays the character a message
// speaks for, and another joiner.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "net/session/NetMessageRules.h"

namespace {

// The one character Player(true) controls. Messages also carry it in p3, so a rule that reads the
// third word finds the same character there as in the sender or recipient id.
constexpr int32_t OWN = 200000002;
constexpr int32_t OTHERS = 200000004;
// The sweep runs from 0 through this code inclusive. A rule with a higher code is not judged
// there, although the row test still demands an entry for it in Expected().
constexpr int32_t LAST_CODE = 80;

// The ways a message goes, each by a letter.
struct sRoute {
    // The letters are what sExpected's strings are made of. Allowed() appends them in table order
    // and the strings are compared whole, so each expected string has to list its letters in the
    // order of ROUTES.
    char letter;
    const char* what;
    int32_t senderType;
    int32_t senderId;
    int32_t recipientType;
    int32_t recipientId;
};
// Tests also pick rows by position: ROUTES[2] is C, ROUTES[5] is F and ROUTES[8] is I. A new way
// belongs at the end, with its letter added to EVERY_ROUTE; a row put in the middle would silently
// change what those cases send.
constexpr sRoute ROUTES[] = {
    {'A', "own character to itself", ADDRESS_THING, OWN, ADDRESS_THING, OWN},
    {'B', "own character to the game master", ADDRESS_THING, OWN, ADDRESS_GAME_MASTER, 0},
    {'C', "own character to the game", ADDRESS_THING, OWN, ADDRESS_GAME, 0},
    {'D', "the game for the own character", ADDRESS_GAME, OWN, ADDRESS_THING, OWN},
    {'E', "the group manager to a member", ADDRESS_GROUP_MANAGER, 0, ADDRESS_THING, OTHERS},
    {'F', "the party panel to the game master", ADDRESS_PARTY_PANEL, 0, ADDRESS_GAME_MASTER, 0},
    {'G', "the party panel to the group manager", ADDRESS_PARTY_PANEL, 0, ADDRESS_GROUP_MANAGER, 0},
    {'H', "the game to the game", ADDRESS_GAME, 0, ADDRESS_GAME, 0},
    {'I', "own character to another's", ADDRESS_THING, OWN, ADDRESS_THING, OTHERS},
    {'J', "own character to the group manager", ADDRESS_THING, OWN, ADDRESS_GROUP_MANAGER, 0},
};
constexpr const char* EVERY_ROUTE = "ABCDEFGHIJ";

// Fills in only the code, the two addresses and p3. A case that cares about another word or the
// delay sets it on the message it gets back.
sGameMessage Message(int32_t code, const sRoute& route) {
    sGameMessage message;
    message.code = code;
    message.senderType = route.senderType;
    message.senderId = route.senderId;
    message.recipientType = route.recipientType;
    message.recipientId = route.recipientId;
    // A pile asks for the treasure of the actor in its third word.
    message.p3 = OWN;
    return message;
}

// The joiner that plays OWN and leads the party, and one that plays
// nothing.
sMessageJudge Player(bool playsOwn) {
    sMessageJudge judge;
    // The flag is captured by value because the judge outlives this call. With playsOwn false the
    // answer is no for every character, while leaderId stays OWN, so the two joiners differ in
    // control alone.
    judge.controls = [playsOwn](int32_t character) { return playsOwn && character == OWN; };
    judge.leaderId = OWN;
    return judge;
}

// One string of route letters for each kind of sender. For GAMEMESSAGE_KEY_COMMAND, "BF", "B" and
// "" mean that the host may send it by B and F, the joiner playing the character by B only, and
// another joiner not at all.
struct sExpected {
    const char* host;
    const char* controller;
    const char* anyPlayer;
};

// What each code may do, by route: every code not named crosses the wire
// on no route.
const std::map<int32_t, sExpected>& Expected() {
    // Built on the first call and shared afterwards. Callers compare an iterator from one call
    // with end() from another, which is valid only because every call returns the same map.
    static const std::map<int32_t, sExpected> expected = {
        {GAMEMESSAGE_GROUP_MODE, {"GJ", "GJ", "GJ"}},
        {GAMEMESSAGE_INTERACT, {EVERY_ROUTE, "AD", ""}},
        {GAMEMESSAGE_ITEM_REQUEST, {EVERY_ROUTE, "AI", ""}},
        {GAMEMESSAGE_INVENTORY, {EVERY_ROUTE, "BF", "BF"}},
        {GAMEMESSAGE_LEVEL_LOAD, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_CAMERA_FOCUS, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_KEY_COMMAND, {"BF", "B", ""}},
        {GAMEMESSAGE_PARTY_CHANGED, {EVERY_ROUTE, "ABC", ""}},
        {GAMEMESSAGE_ACTOR_STATUS, {EVERY_ROUTE, "AB", ""}},
        {GAMEMESSAGE_MOVE_TO, {EVERY_ROUTE, "ABDEIJ", ""}},
        {GAMEMESSAGE_TARGET, {EVERY_ROUTE, "ABDI", ""}},
        {GAMEMESSAGE_FORMATION, {EVERY_ROUTE, "J", ""}},
        {GAMEMESSAGE_NET_ACTOR_UPDATE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_GROUP_SET, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_EQUIPMENT_SWAP, {"ADEI", "A", ""}},
        {GAMEMESSAGE_GM_NOTIFY, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_SPAWN_ENCOUNTER, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_ENCOUNTER_EVENT, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_REST, {EVERY_ROUTE, "BF", "BF"}},
        {GAMEMESSAGE_FIGHT_COMMAND, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_ACTION, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_SPELL, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_TREASURE, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_AWARD_EXPERIENCE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_LEVEL_UP_CLASS, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_LEVEL_UP_CHOICES, {EVERY_ROUTE, "B", ""}},
        {GAMEMESSAGE_SHOW_TEXT, {EVERY_ROUTE, "C", ""}},
        {GAMEMESSAGE_DIALOG_CONTINUE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_DIALOG_CHOICE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_LEVEL_SOUND, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_NETGAME_RUNNING, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_PAUSE_NOTICE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_CHECK_LEVEL_UP, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_PARTY_PANEL_UPDATE, {EVERY_ROUTE, "CH", "CH"}},
        {GAMEMESSAGE_LOBBY_UPDATE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_CAMERA_MODE, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_NET_MARKER, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_MENU_SUSPEND, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_MENU_RESUME, {EVERY_ROUTE, "", ""}},
        {GAMEMESSAGE_REMOVE_THING, {EVERY_ROUTE, "BF", "BF"}},
    };
    return expected;
}

// Turns ten verdicts into one string that can be compared. GAMEMESSAGE_INTERACT judged for
// Player(true) gives "AD", as only those two routes come back allowed. The reason for a refusal is
// lost here; the last test of this file compares exact verdicts.
std::string Allowed(int32_t code, bool fromHost, const sMessageJudge& judge) {
    std::string letters;
    for (const sRoute& route : ROUTES) {
        if (JudgeMessage(Message(code, route), fromHost, judge) == MESSAGE_ALLOWED) letters += route.letter;
    }
    return letters;
}

TEST(NetMessageRulesTest, EveryCodeFromEveryKindOfSender) {
    for (int32_t code = 0; code <= LAST_CODE; ++code) {
        SCOPED_TRACE(code);
        const auto found = Expected().find(code);
        // A code without an entry expects three empty strings, so a rule that newly lets such a
        // code through on a route fails here until Expected() lists it.
        const sExpected expected = found != Expected().end() ? found->second : sExpected{"", "", ""};
        // The host is judged with a default judge that is told nothing about characters or a
        // leader, so its rights must not depend on who plays whom.
        EXPECT_EQ(Allowed(code, true, {}), expected.host) << "from the host";
        EXPECT_EQ(Allowed(code, false, Player(true)), expected.controller) << "from the joiner playing the character";
        EXPECT_EQ(Allowed(code, false, Player(false)), expected.anyPlayer) << "from another joiner";
    }
}

// Looks at the rule table itself instead of at verdicts, to catch rows that are out of order,
// missing from Expected() or filled in only halfway.
TEST(NetMessageRulesTest, EveryRowIsReachedAndInCodeOrder) {
    int32_t previous = 0;
    for (const sMessageRule& rule : GetMessageRules()) {
        // Equal neighbours pass, so one code may have several rows as long as they stand together.
        // Starting from 0 also rules out a negative first code.
        EXPECT_GE(rule.code, previous);
        previous = rule.code;
        EXPECT_TRUE(Expected().count(rule.code) == 1) << rule.code;
        EXPECT_NE(rule.recipients, 0u) << rule.code;
        // A controller rule asks whether the sender plays a certain character, so the row has to
        // say where in the message that character is found.
        if (rule.rule == RULE_CONTROLLER) {
            EXPECT_NE(rule.subject, SUBJECT_NONE) << rule.code;
        }
        // Rows open to joiners must name the sender kinds a joiner may use. Host-only rows may
        // leave this at zero, since no joiner gets through them.
        if (rule.rule != RULE_HOST) {
            EXPECT_NE(rule.joinerSenders, 0u) << rule.code;
        }
    }
}

// Compares the exact verdict for messages at or just past a limit, and for one refusal of each
// other kind, which the route sweep cannot tell apart.
TEST(NetMessageRulesTest, WordsAndDelaysOutOfRangeAreRefusedFromAnyone) {
    const sRoute& ownToGame = ROUTES[2];
    const sRoute& panelToGroup = ROUTES[6];
    const sRoute& gameToGame = ROUTES[7];
    struct Case {
        const char* what;
        sGameMessage message;
        bool fromHost;
        eMessageVerdict verdict;
    };
    // Takes the message by value and returns the changed copy. The pointer to member lets one
    // helper set a parameter word or, in the later cases, recipientId.
    const auto with = [](sGameMessage message, int32_t sGameMessage::*word, int32_t value) {
        message.*word = value;
        return message;
    };
    sGameMessage late = Message(GAMEMESSAGE_PARTY_PANEL_UPDATE, gameToGame);
    // One past the limit is refused even from the host, while the exact limit below passes even
    // from a joiner, so the two together fix the bound as inclusive.
    late.delay = MAX_WIRE_DELAY_MS + 1;
    sGameMessage longest = Message(GAMEMESSAGE_PARTY_PANEL_UPDATE, gameToGame);
    longest.delay = MAX_WIRE_DELAY_MS;
    const Case cases[] = {
        {"a floating text of negative life", with(Message(GAMEMESSAGE_SHOW_TEXT, ownToGame), &sGameMessage::p4, -1),
         true, MESSAGE_WORD_OUT_OF_RANGE},
        {"a floating text of too long a life",
         with(Message(GAMEMESSAGE_SHOW_TEXT, ownToGame), &sGameMessage::p4, MAX_NOTICE_LIFE_MS + 1), false,
         MESSAGE_WORD_OUT_OF_RANGE},
        {"a floating text of the longest life",
         with(Message(GAMEMESSAGE_SHOW_TEXT, ownToGame), &sGameMessage::p4, MAX_NOTICE_LIFE_MS), false,
         MESSAGE_ALLOWED},
        {"group mode 2", with(Message(GAMEMESSAGE_GROUP_MODE, panelToGroup), &sGameMessage::p1, 2), false,
         MESSAGE_WORD_OUT_OF_RANGE},
        {"a joiner's hand-over of the leader",
         with(Message(GAMEMESSAGE_PARTY_PANEL_UPDATE, gameToGame), &sGameMessage::p2, 1), false,
         MESSAGE_WORD_OUT_OF_RANGE},
        {"the host's hand-over of the leader",
         with(Message(GAMEMESSAGE_PARTY_PANEL_UPDATE, gameToGame), &sGameMessage::p2, 1), true, MESSAGE_ALLOWED},
        {"local control of 5", with(Message(GAMEMESSAGE_CHECK_LEVEL_UP, gameToGame), &sGameMessage::p2, 5), true,
         MESSAGE_WORD_OUT_OF_RANGE},
        {"a delay no game uses", late, true, MESSAGE_WORD_OUT_OF_RANGE},
        {"the longest delay", longest, false, MESSAGE_ALLOWED},
        {"experience from a joiner", Message(GAMEMESSAGE_AWARD_EXPERIENCE, ROUTES[0]), false, MESSAGE_HOST_ONLY},
        {"a key from the party panel", Message(GAMEMESSAGE_KEY_COMMAND, ROUTES[5]), false, MESSAGE_WRONG_SENDER},
        {"a swap of another's character", Message(GAMEMESSAGE_EQUIPMENT_SWAP, ROUTES[8]), false,
         MESSAGE_NOT_ITS_CHARACTER},
        {"a button press", Message(GAMEMESSAGE_BUTTON_PRESSED, ROUTES[5]), true, MESSAGE_NOT_IN_TABLE},
        {"a game master nothing polls", with(Message(GAMEMESSAGE_REST, ROUTES[5]), &sGameMessage::recipientId, 7),
         false, MESSAGE_NOBODY_ANSWERS},
        {"the host's game object of id 3", with(Message(GAMEMESSAGE_PAUSE_NOTICE, gameToGame),
                                                 &sGameMessage::recipientId, 3),
         true, MESSAGE_NOBODY_ANSWERS},
        {"thing 0", with(Message(GAMEMESSAGE_EQUIPMENT_SWAP, ROUTES[0]), &sGameMessage::recipientId, 0), true,
         MESSAGE_NOBODY_ANSWERS},
    };
    // Player(true) judges every case, so no joiner is refused merely for playing nobody, and each
    // verdict comes from what the case changed.
    for (const Case& test : cases) {
        EXPECT_EQ(JudgeMessage(test.message, test.fromHost, Player(true)), test.verdict) << test.what;
    }
}

}  // namespace
