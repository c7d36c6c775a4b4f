/*
 * Decides whether a game message from another machine may be applied, using one constant table of
 * rows. JudgeMessage checks in turn that the address exists, that FindMessageRule has a row for
 * it, that a joiner controls the character it speaks for, and that the words are in range; the
 * first failure becomes the verdict, which VerdictText puts into words. The table knows nothing of
 * the running game: who controls whom and who leads come from the caller. Row order matters,
 * because the lookup takes the first match.
 */
#include "net/session/NetMessageRules.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"

namespace {

// Address type 3 becomes bit 3, the value 8. The one is 64 bits wide so that types above 31 fit; a
// type outside 0 to 63 must not get here.
constexpr uint64_t At(int32_t type) { return uint64_t{1} << type; }
constexpr uint64_t EVERY_ADDRESS = ~uint64_t{0};

constexpr uint64_t THING = At(ADDRESS_THING);
constexpr uint64_t GAME = At(ADDRESS_GAME);
constexpr uint64_t MASTER = At(ADDRESS_GAME_MASTER);
constexpr uint64_t GROUP = At(ADDRESS_GROUP_MANAGER);
constexpr uint64_t PANEL = At(ADDRESS_PARTY_PANEL);

constexpr sWordRange NO_WORD{};
constexpr sWordRange Word(uint8_t word, int32_t least, int32_t most) { return {word, least, most}; }

// Takes every recipient address, so placed after a code's narrower rows it catches the host's
// messages to the remaining addresses. Its empty sender mask is never consulted, as the lookup
// skips these rows for joiners.
constexpr sMessageRule Host(int32_t code, sWordRange first = NO_WORD, sWordRange second = NO_WORD) {
    return {code, EVERY_ADDRESS, RULE_HOST, SUBJECT_NONE, 0, {first, second}};
}
// The from mask binds joiners only. The subject tells SubjectOf which id to hand to the control
// check.
constexpr sMessageRule Controller(int32_t code, uint64_t to, eMessageSubject subject, uint64_t from,
                                  sWordRange first = NO_WORD) {
    return {code, to, RULE_CONTROLLER, subject, from, {first, NO_WORD}};
}
// With no subject, a joiner's message on such a row passes without a control check.
constexpr sMessageRule AnyPlayer(int32_t code, uint64_t to, uint64_t from, sWordRange first = NO_WORD) {
    return {code, to, RULE_ANY_PLAYER, SUBJECT_NONE, from, {first, NO_WORD}};
}

// Word 4 is p4. Both text rows share this range, so the limit is the same whichever row the lookup
// picks.
constexpr sWordRange NOTICE_LIFE = Word(4, 0, MAX_NOTICE_LIFE_MS);

// The host may send every row; a joiner only the rows that are not the
// host's, from the sender addresses they name.
constexpr sMessageRule RULES[] = {
    AnyPlayer(GAMEMESSAGE_GROUP_MODE, GROUP, EVERY_ADDRESS, Word(1, 0, 1)),
    Controller(GAMEMESSAGE_INTERACT, THING, SUBJECT_RECIPIENT, THING | GAME),
    Host(GAMEMESSAGE_INTERACT),
    Controller(GAMEMESSAGE_ITEM_REQUEST, THING, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_ITEM_REQUEST),
    // The game master checks who gives and takes.
    AnyPlayer(GAMEMESSAGE_INVENTORY, MASTER, EVERY_ADDRESS),
    Host(GAMEMESSAGE_INVENTORY),
    Host(GAMEMESSAGE_LEVEL_LOAD),
    Host(GAMEMESSAGE_CAMERA_FOCUS),
    Controller(GAMEMESSAGE_KEY_COMMAND, MASTER, SUBJECT_SENDER, THING),
    Controller(GAMEMESSAGE_PARTY_CHANGED, THING, SUBJECT_RECIPIENT, THING),
    Controller(GAMEMESSAGE_PARTY_CHANGED, MASTER | GAME, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_PARTY_CHANGED),
    Controller(GAMEMESSAGE_ACTOR_STATUS, THING, SUBJECT_RECIPIENT, THING),
    Controller(GAMEMESSAGE_ACTOR_STATUS, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_ACTOR_STATUS),
    // The group manager moves the party as its leader goes; a character
    // moves itself or pushes another aside; the game object moves the
    // character the player clicked for.
    Controller(GAMEMESSAGE_MOVE_TO, THING | GROUP, SUBJECT_LEADER, GROUP),
    Controller(GAMEMESSAGE_MOVE_TO, THING | MASTER, SUBJECT_SENDER, THING),
    Controller(GAMEMESSAGE_MOVE_TO, THING, SUBJECT_RECIPIENT, GAME),
    Controller(GAMEMESSAGE_MOVE_TO, GROUP, SUBJECT_LEADER, THING | GAME),
    Host(GAMEMESSAGE_MOVE_TO),
    Controller(GAMEMESSAGE_TARGET, THING | MASTER, SUBJECT_SENDER, THING),
    Controller(GAMEMESSAGE_TARGET, THING, SUBJECT_RECIPIENT, GAME),
    Host(GAMEMESSAGE_TARGET),
    Controller(GAMEMESSAGE_FORMATION, GROUP | PANEL, SUBJECT_LEADER, THING | GROUP),
    Host(GAMEMESSAGE_FORMATION),
    Host(GAMEMESSAGE_NET_ACTOR_UPDATE),
    Host(GAMEMESSAGE_GROUP_SET),
    Controller(GAMEMESSAGE_EQUIPMENT_SWAP, THING, SUBJECT_RECIPIENT, THING),
    Host(GAMEMESSAGE_GM_NOTIFY),
    Host(GAMEMESSAGE_SPAWN_ENCOUNTER),
    Host(GAMEMESSAGE_ENCOUNTER_EVENT),
    // A rest is asked for the whole party, at the party panel.
    AnyPlayer(GAMEMESSAGE_REST, MASTER, EVERY_ADDRESS),
    Host(GAMEMESSAGE_REST),
    Controller(GAMEMESSAGE_FIGHT_COMMAND, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_FIGHT_COMMAND),
    Controller(GAMEMESSAGE_ACTION, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_ACTION),
    Controller(GAMEMESSAGE_SPELL, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_SPELL),
    // A pile asks the game master for the treasure of the actor who opened
    // it.
    Controller(GAMEMESSAGE_TREASURE, MASTER, SUBJECT_P3, THING),
    Host(GAMEMESSAGE_TREASURE),
    Host(GAMEMESSAGE_AWARD_EXPERIENCE),
    Controller(GAMEMESSAGE_LEVEL_UP_CLASS, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_LEVEL_UP_CLASS),
    Controller(GAMEMESSAGE_LEVEL_UP_CHOICES, MASTER, SUBJECT_SENDER, THING),
    Host(GAMEMESSAGE_LEVEL_UP_CHOICES),
    Controller(GAMEMESSAGE_SHOW_TEXT, GAME, SUBJECT_SENDER, THING, NOTICE_LIFE),
    Host(GAMEMESSAGE_SHOW_TEXT, NOTICE_LIFE),
    Host(GAMEMESSAGE_DIALOG_CONTINUE),
    Host(GAMEMESSAGE_DIALOG_CHOICE),
    Host(GAMEMESSAGE_LEVEL_SOUND),
    Host(GAMEMESSAGE_NETGAME_RUNNING),
    Host(GAMEMESSAGE_PAUSE_NOTICE),
    Host(GAMEMESSAGE_CHECK_LEVEL_UP, Word(2, 0, 1)),
    // The host's update may hand a leaving player's actors over (p2 1); a
    // joiner's only names the new leader.
    Host(GAMEMESSAGE_PARTY_PANEL_UPDATE, Word(2, 0, 1)),
    AnyPlayer(GAMEMESSAGE_PARTY_PANEL_UPDATE, GAME, EVERY_ADDRESS, Word(2, 0, 0)),
    Host(GAMEMESSAGE_LOBBY_UPDATE),
    Host(GAMEMESSAGE_CAMERA_MODE),
    Host(GAMEMESSAGE_NET_MARKER),
    Host(GAMEMESSAGE_MENU_SUSPEND),
    Host(GAMEMESSAGE_MENU_RESUME),
    // The game master lets another machine remove only a pile it emptied.
    AnyPlayer(GAMEMESSAGE_REMOVE_THING, MASTER, EVERY_ADDRESS),
    Host(GAMEMESSAGE_REMOVE_THING),
};

// The type comes from the message, and shifting by a negative amount or by 64 and more is
// undefined, so the range is tested before At runs.
bool Holds(uint64_t mask, int32_t type) { return type >= 0 && type < 64 && (mask & At(type)) != 0; }

// Words count from 1, so word 1 is p1 at index 0. Word 0 would read before the array; WordsInRange
// skips it before calling.
int32_t WordOf(const sGameMessage& message, uint8_t word) {
    const int32_t words[] = {message.p1, message.p2, message.p3, message.p4, message.p5,
                             message.p6, message.p7, message.p8, message.p9};
    return words[word - 1];
}

bool WordsInRange(const sGameMessage& message, const sMessageRule& rule) {
    // Checked for every row, including those without word ranges. The delay is unsigned, so a
    // negative one cast by its sender arrives as a huge number and is refused here.
    if (message.delay > MAX_WIRE_DELAY_MS) return false;
    for (const sWordRange& range : rule.words) {
        if (range.word == 0) continue;
        const int32_t value = WordOf(message, range.word);
        // Both ends are allowed. A party panel update with p2 of 1 passes the host's range 0 to 1
        // but fails the joiner's 0 to 0.
        if (value < range.least || value > range.most) return false;
    }
    return true;
}

// Yields the id to test for control, or -1 when the message names no character; JudgeMessage
// refuses ids of 0 and below.
int32_t SubjectOf(const sGameMessage& message, eMessageSubject subject, int32_t leaderId) {
    switch (subject) {
        case SUBJECT_RECIPIENT:
            return message.recipientType == ADDRESS_THING ? message.recipientId : -1;
        case SUBJECT_SENDER:
            // The game object sends on behalf of a thing and puts that thing's id in senderId, so
            // both address types are read alike.
            return message.senderType == ADDRESS_THING || message.senderType == ADDRESS_GAME ? message.senderId : -1;
        case SUBJECT_P3:
            return message.p3;
        case SUBJECT_LEADER:
            return leaderId;
        case SUBJECT_NONE:
            break;
    }
    return -1;
}

// Things have ids above 0, while the single objects listed answer only to id 0. Other address
// types pass here and are left to the table.
bool SomeoneAnswers(const sGameMessage& message) {
    switch (message.recipientType) {
        case ADDRESS_THING:
            return message.recipientId > 0;
        case ADDRESS_LEVEL:
        case ADDRESS_GROUP_MANAGER:
        case ADDRESS_GAME:
        case ADDRESS_PARTY_PANEL:
        case ADDRESS_GAME_MASTER:
        case ADDRESS_CONVERSATION:
        case ADDRESS_NETWORK:
        case ADDRESS_CAMERA:
            return message.recipientId == 0;
        default:
            return true;
    }
}

}  // namespace

// The span views constant static data, so it and the row pointers from the lookup stay valid while
// the program runs.
std::span<const sMessageRule> GetMessageRules() { return RULES; }

// The host takes the first row that fits, even a controller row, and is then held to that row's
// word ranges. That is why the host's party panel row stands before the joiner's: swapped, the
// host's p2 of 1 to the game would be refused.
const sMessageRule* FindMessageRule(const sGameMessage& message, bool fromHost) {
    for (const sMessageRule& rule : RULES) {
        if (rule.code != message.code || !Holds(rule.recipients, message.recipientType)) continue;
        if (fromHost) return &rule;
        // A row with the wrong sender does not end the search. A joiner's move order from the game
        // object to a thing passes over the group manager's and the thing's rows and takes the
        // third.
        if (rule.rule != RULE_HOST && Holds(rule.joinerSenders, message.senderType)) return &rule;
    }
    return nullptr;
}

eMessageVerdict JudgeMessage(const sGameMessage& message, bool fromHost, const sMessageJudge& judge) {
    if (!SomeoneAnswers(message)) return MESSAGE_NOBODY_ANSWERS;
    const sMessageRule* rule = FindMessageRule(message, fromHost);
    // This second lookup only picks the reason for the refusal; the message is dropped whatever it
    // finds.
    if (rule == nullptr) {
        // Is there a row at all for the code and address?
        const sMessageRule* any = FindMessageRule(message, true);
        if (any == nullptr) return MESSAGE_NOT_IN_TABLE;
        // A joiner's level load meets a host row, hence host only. Its item request to a thing,
        // sent from the game object, meets a controller row that wants a thing as sender, hence
        // wrong sender.
        return any->rule == RULE_HOST ? MESSAGE_HOST_ONLY : MESSAGE_WRONG_SENDER;
    }
    if (!fromHost && rule->rule == RULE_CONTROLLER) {
        const int32_t subject = SubjectOf(message, rule->subject, judge.leaderId);
        // Calling an empty std::function throws, so a judge without the callback is tested for
        // first and refuses the message. A leaderId left at -1 likewise refuses orders that speak
        // for the leader.
        if (subject <= 0 || !judge.controls || !judge.controls(subject)) return MESSAGE_NOT_ITS_CHARACTER;
    }
    // The ranges bind the host's messages as well as a joiner's.
    return WordsInRange(message, *rule) ? MESSAGE_ALLOWED : MESSAGE_WORD_OUT_OF_RANGE;
}

const char* VerdictText(eMessageVerdict verdict) {
    switch (verdict) {
        case MESSAGE_ALLOWED:
            return "allowed";
        case MESSAGE_NOT_IN_TABLE:
            return "it does not cross the wire to that address";
        case MESSAGE_NOBODY_ANSWERS:
            return "nothing reads that address";
        case MESSAGE_HOST_ONLY:
            return "only the host sends it";
        case MESSAGE_WRONG_SENDER:
            return "a joiner does not send it from that address";
        case MESSAGE_NOT_ITS_CHARACTER:
            return "the sender does not play the character it speaks for";
        case MESSAGE_WORD_OUT_OF_RANGE:
            return "a word or its delay is out of range";
    }
    // Reached only by a value outside the enum; each named verdict returns above.
    return "unknown";
}
