#pragma once

#include <cstdint>

// What to do about a message that the server reports lost, judged by the
// lost message's type and by the last later message about the same object.
enum eRtRecoveryPlan : int32_t {
    RECOVERY_IGNORE_MSG = 0,
    RECOVERY_ABORT_CONNECTION = 1,
    RECOVERY_RESEND_CREATE = 2,
    RECOVERY_RESEND_CREATE_AND_UPDATE = 3,
    RECOVERY_RESEND_UPDATE = 4,
    RECOVERY_RESEND_DELETE = 5,
};

// The plan for a lost message type and the type of the last later message
// on the same object (47 for none).
eRtRecoveryPlan msg_PlanFor(uint8_t lostType, uint8_t laterType);
// The plan's log line ("msg recovery plan: IGNORE MSG\n", ...).
const char* msg_PlanText(eRtRecoveryPlan plan);

// The record of the messages sent on one datagram connection, by sequence
// number: each message's type and the object it concerns (0 for none).
class cRtRecoveryLog {
public:
    void Save(uint8_t sequence, uint8_t type, uint32_t objectId);
    // Types and object ids of all 256 records back to 0.
    void Clear();
    uint8_t TypeOf(uint8_t sequence) const { return types_[sequence]; }
    uint32_t ObjectOf(uint8_t sequence) const { return objects_[sequence]; }
    // The type of the last record from lost + 1 up to current - 1 (plain
    // numbers, no wrap) that concerns the object, or 47.
    uint8_t LastAssociated(uint8_t lost, uint8_t current, uint32_t objectId) const;
    // The plan for a lost number, the current send number given.
    eRtRecoveryPlan Plan(uint8_t lost, uint8_t current) const;

private:
    uint8_t types_[256] = {};
    uint32_t objects_[256] = {};
};
