#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/sGameMessage.h"

// A game message travelling between machines (packet kind 0): eighteen
// little-endian 32-bit words: 27, 0, the owner (a joiner's own player id, 0
// on the host), sender type and id, recipient type and id, code, p1 to p6,
// p7 to p9 and the delay. The times and the queue link stay behind; the
// receiver stamps its own.
constexpr size_t NET_GAME_MESSAGE_SIZE = 72;

std::array<uint8_t, NET_GAME_MESSAGE_SIZE> EncodeGameMessage(const sGameMessage& message, int32_t owner);
// False for fewer than NET_GAME_MESSAGE_SIZE bytes or a first word other
// than 27 and second other than 0.
bool DecodeGameMessage(std::span<const uint8_t> bytes, sGameMessage& message);

// Whether the host lets a message out: in state 39 (codes 66 and 67 in any
// state) every message but interface traffic (7-30), saving, loading,
// window closing and network start (40-44), edit focus (70), codes 61 and
// 63, a rest while the network rest flag is set, and the game's messages to
// things.
bool HostShouldForward(int32_t state, const sGameMessage& message, bool networkRest);
// Whether a joiner lets a message out: everything for the game master;
// otherwise, in state 39 only and never interface traffic, 40-44 or 70, a
// thing's messages, the group manager's while this machine has local
// control, group mode and party-panel updates; a rest only with local
// control; a move order never outside state 39.
bool JoinerShouldForward(int32_t state, const sGameMessage& message, bool localControl);
