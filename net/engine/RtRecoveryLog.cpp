#include "net/engine/RtRecoveryLog.h"

#include "net/engine/RtMsgHeader.h"

eRtRecoveryPlan msg_PlanFor(uint8_t lostType, uint8_t laterType) {
    const bool none = laterType == RT_MSG_HEADER_PHASE;
    const bool laterCreate = laterType == MSG_ID_OBJECT_CREATE;
    const bool laterUpdate = laterType == MSG_ID_REAL_UPDATE;
    const bool laterDelete = laterType == MSG_ID_OBJECT_DELETE;
    switch (lostType) {
        case MSG_ID_OBJECT_CREATE:
            if (none) return RECOVERY_RESEND_CREATE;
            if (laterCreate) return RECOVERY_ABORT_CONNECTION;
            if (laterUpdate) return RECOVERY_RESEND_CREATE_AND_UPDATE;
            return RECOVERY_IGNORE_MSG;
        case MSG_ID_REAL_UPDATE:
            if (none || laterUpdate) return RECOVERY_RESEND_UPDATE;
            if (laterCreate) return RECOVERY_ABORT_CONNECTION;
            return RECOVERY_IGNORE_MSG;
        case MSG_ID_OBJECT_DELETE:
            if (none) return RECOVERY_RESEND_DELETE;
            if (laterCreate || laterUpdate || laterDelete) return RECOVERY_ABORT_CONNECTION;
            return RECOVERY_IGNORE_MSG;
        default:
            return RECOVERY_IGNORE_MSG;
    }
}

const char* msg_PlanText(eRtRecoveryPlan plan) {
    switch (plan) {
        case RECOVERY_ABORT_CONNECTION: return "msg recovery plan: ABORT CONNECTION\n";
        case RECOVERY_RESEND_CREATE: return "msg recovery plan: RESEND CREATE\n";
        case RECOVERY_RESEND_CREATE_AND_UPDATE: return "msg recovery plan: RESEND CREATE & UPDATE\n";
        case RECOVERY_RESEND_UPDATE: return "msg recovery plan: RESEND UPDATE\n";
        case RECOVERY_RESEND_DELETE: return "msg recovery plan: RESEND DELETE\n";
        case RECOVERY_IGNORE_MSG: break;
    }
    return "msg recovery plan: IGNORE MSG\n";
}

void cRtRecoveryLog::Save(uint8_t sequence, uint8_t type, uint32_t objectId) {
    types_[sequence] = type;
    objects_[sequence] = objectId;
}

void cRtRecoveryLog::Clear() { *this = cRtRecoveryLog(); }

uint8_t cRtRecoveryLog::LastAssociated(uint8_t lost, uint8_t current, uint32_t objectId) const {
    uint8_t result = RT_MSG_HEADER_PHASE;
    for (uint32_t number = lost + 1u; number < current; ++number) {
        if (objects_[number] == objectId) result = types_[number];
    }
    return result;
}

eRtRecoveryPlan cRtRecoveryLog::Plan(uint8_t lost, uint8_t current) const {
    return msg_PlanFor(types_[lost], LastAssociated(lost, current, objects_[lost]));
}
