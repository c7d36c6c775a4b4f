/*
 * Fills a message record in one call and stamps it with the system time, from which IsDue measures
 * the delay.
 */
#include "core/sGameMessage.h"

#include "core/SystemTime.h"

void sGameMessage::Set(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                       int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6,
                       int32_t p7, int32_t p8, int32_t p9, uint32_t delay) {
    this->senderType = senderType;
    this->senderId = senderId;
    this->recipientType = recipientType;
    this->recipientId = recipientId;
    this->code = code;
    this->p1 = p1;
    this->p2 = p2;
    this->p3 = p3;
    this->p4 = p4;
    this->p5 = p5;
    this->p6 = p6;
    this->p7 = p7;
    this->p8 = p8;
    this->p9 = p9;
    this->delay = delay;
    owner = -1;
    // The clock is read once so both stamps agree; posted at 1000 with delay 500, the message is
    // due from 1500.
    postTime = GetSystemTime();
    dueBase = postTime;
}
