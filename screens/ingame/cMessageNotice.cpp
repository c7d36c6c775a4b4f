/*
 * Shows the session's notice; while one is up, a further call changes neither text nor reply
 * address.
 */
#include "screens/ingame/cMessageNotice.h"

void cMessageNotice::Show(const char* text, int32_t replyType, int32_t replyId, int32_t replyCode) {
    if (box_.IsActive()) return;
    box_.stopsSession = 0;
    box_.Show(text);
    box_.ownerType = replyType;
    box_.ownerId = replyId;
    box_.replyCode = replyCode;
}
