#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "core/sGameMessage.h"

// The one table of the game messages that cross the wire (packet kind 0):
// for each code, the addresses it may go to, who may send it and what words
// it may carry. The host applies, and relays, a joiner's message only when
// its row lets a joiner send it; every joiner applies the host's messages
// only when a row holds them. Everything else is dropped.
//
// Who may send a row:
// - the host only (RULE_HOST): the referee's word: awards, treasure, level
//   changes, pauses, local control, spell effects, the camera;
// - the machine that controls the character the message speaks for
//   (RULE_CONTROLLER): the orders a player gives its own characters;
// - any player (RULE_ANY_PLAYER): what speaks for no character (the party's
//   group mode, a rest asked at the party panel, a trade or an inventory
//   request, which the game master checks itself, the removal of a pile).
// The host may send every row.
enum eMessageSenderRule : uint8_t { RULE_HOST, RULE_CONTROLLER, RULE_ANY_PLAYER };

// The character a RULE_CONTROLLER message speaks for.
enum eMessageSubject : uint8_t {
    SUBJECT_NONE,
    // The thing the message is addressed to.
    SUBJECT_RECIPIENT,
    // The thing (or the game object on behalf of a thing, by its id) that
    // sent it.
    SUBJECT_SENDER,
    // The thing named by the third word (the actor who opened a treasure).
    SUBJECT_P3,
    // The leader of the party's group: the group manager moves the party as
    // its leader goes.
    SUBJECT_LEADER,
};

// A word of the message (1 to 9 for p1 to p9) that must lie in a range.
struct sWordRange {
    uint8_t word = 0;
    int32_t least = 0;
    int32_t most = 0;
};

struct sMessageRule {
    int32_t code = 0;
    // Bits (1 << address type) of the addresses the message may go to.
    uint64_t recipients = 0;
    eMessageSenderRule rule = RULE_HOST;
    eMessageSubject subject = SUBJECT_NONE;
    // Bits of the address types a joiner may send it from (unused for
    // RULE_HOST).
    uint64_t joinerSenders = 0;
    // Up to two words whose range is checked (word 0: none).
    std::array<sWordRange, 2> words{};
};

// A message waits at most this long on any machine; a longer delay is no
// game's.
constexpr uint32_t MAX_WIRE_DELAY_MS = 60000;
// A floating text shows at most this long.
constexpr int32_t MAX_NOTICE_LIFE_MS = 60000;

// Every row, in code order. A message from the host takes the first row of
// its code whose addresses hold its recipient; a joiner's the first such row
// that a joiner may send from its sender's address type.
std::span<const sMessageRule> GetMessageRules();
const sMessageRule* FindMessageRule(const sGameMessage& message, bool fromHost);

enum eMessageVerdict : uint8_t {
    MESSAGE_ALLOWED,
    // No row: the code never crosses the wire to that address.
    MESSAGE_NOT_IN_TABLE,
    // Nothing reads the address: a thing id of no thing, or an id other than
    // 0 of the level, group manager, game, party panel, game master,
    // conversation engine, session or camera.
    MESSAGE_NOBODY_ANSWERS,
    // Only the host may send it.
    MESSAGE_HOST_ONLY,
    // A joiner may not send it from that sender address.
    MESSAGE_WRONG_SENDER,
    // The joiner does not control the character it speaks for.
    MESSAGE_NOT_ITS_CHARACTER,
    // A word, or the delay, is out of its range.
    MESSAGE_WORD_OUT_OF_RANGE,
};

// What the receiving machine knows to judge a joiner's message: whether the
// sending player controls a character, and the party group's leader.
struct sMessageJudge {
    std::function<bool(int32_t characterId)> controls;
    int32_t leaderId = -1;
};

// Judges a message that arrived from the host (fromHost) or from a joiner
// (then judge tells which characters that joiner controls).
eMessageVerdict JudgeMessage(const sGameMessage& message, bool fromHost, const sMessageJudge& judge);
// The verdict in words, for the log.
const char* VerdictText(eMessageVerdict verdict);
