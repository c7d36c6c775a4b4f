/*
 * Moves objects forward between network updates by adding rate times elapsed seconds to their
 * values. obj_DeadReckon walks the list of objects in use and picks the real or event routine by
 * class; these work out the step from the record's reckoningTime. After a move that time is set to
 * now, so the next step starts where this one ended and no interval is applied twice.
 */
#include "net/engine/RtDeadReckoning.h"

#include <cstdint>
#include <cstring>

#include "net/engine/RtError.h"
#include "net/engine/RtTime.h"
#include "net/engine/detail/RtObjectStore.h"

namespace {

// Objects not reckoned for longer than this stay where they are.
constexpr int32_t kFreezeMs = 60000;

// The step from the reckoning time to now in ms; a reckoning time ahead of
// now gives no step.
int32_t StepMs(uint32_t reckoningTime, uint32_t now) {
    // The signed difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32 ms. From 1000 back to 900 it is -100, which becomes 0.
    const int32_t elapsed = static_cast<int32_t>(now - reckoningTime);
    return elapsed > 0 ? elapsed : 0;
}

float Seconds(int32_t milliseconds) { return static_cast<float>(milliseconds) * 0.001f; }

// The step of an integer element: rate times seconds, held to the range of
// a 32-bit integer (a peer's rate can be anything).
int32_t IntegerStep(float rate, float seconds) {
    // Limited while still a double, because converting an out-of-range value to an integer is
    // undefined in C++.
    const double step = static_cast<double>(rate) * static_cast<double>(seconds);
    if (step <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (step >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(step);
}

// An element plus its step, wrapping as the element's own type does.
uint32_t Stepped(int32_t value, int32_t step) { return static_cast<uint32_t>(value) + static_cast<uint32_t>(step); }

// Load and Store go through memcpy because the data is a plain byte buffer, which need not be
// aligned for the element type.
template <class Element>
Element Load(const uint8_t* bytes, uint32_t index) {
    Element value;
    std::memcpy(&value, bytes + index * sizeof(Element), sizeof(Element));
    return value;
}

template <class Element>
void Store(uint8_t* bytes, uint32_t index, Element value) {
    std::memcpy(bytes + index * sizeof(Element), &value, sizeof(Element));
}

}  // namespace

// The size code gives both type and count: 1 to 9 are floats, 10 to 18 32-bit integers, 19 to 36
// 16-bit integers and 37 to 72 bytes, so the data never exceeds 36 bytes. Code 12 means three
// 32-bit integers. The rates have the same layout as the data.
int32_t obj_ExtrapolateGpData(uint8_t sizeCode, uint8_t* data, const uint8_t* rates, float seconds) {
    if (sizeCode > OBJ_MAX_GP_SIZE) return RT_ERR_INVALID_PARAMETER;
    if (sizeCode == 0) return 1;
    if (sizeCode <= 9) {
        for (uint32_t i = 0; i < sizeCode; ++i) {
            Store<float>(data, i, Load<float>(data, i) + seconds * Load<float>(rates, i));
        }
    } else if (sizeCode <= 18) {
        for (uint32_t i = 0; i < sizeCode - 9u; ++i) {
            const int32_t step = IntegerStep(static_cast<float>(Load<int32_t>(rates, i)), seconds);
            Store<int32_t>(data, i, static_cast<int32_t>(Stepped(Load<int32_t>(data, i), step)));
        }
    } else if (sizeCode <= 36) {
        for (uint32_t i = 0; i < sizeCode - 18u; ++i) {
            const int32_t step = IntegerStep(static_cast<float>(Load<int16_t>(rates, i)), seconds);
            Store<int16_t>(data, i, static_cast<int16_t>(Stepped(Load<int16_t>(data, i), step)));
        }
    } else {
        for (uint32_t i = 0; i < sizeCode - 36u; ++i) {
            const int32_t step = IntegerStep(static_cast<float>(rates[i]), seconds);
            // The sum is cut to 8 bits: 250 plus a step of 10 gives 4.
            data[i] = static_cast<uint8_t>(Stepped(data[i], step));
        }
    }
    return 1;
}

int32_t obj_DeadReckonReal(sRtObject& record, uint32_t now) {
    if (record.transport == 0) return 1;
    const int32_t step = StepMs(record.reckoningTime, now);
    // A step of exactly 60000 ms is still applied; 60001 is not.
    if (step > kFreezeMs) return -1;
    const float seconds = Seconds(step);
    sRtRealArea& real = record.area.real;
    bool moved = false;
    // An object with a parent keeps its own position and velocity here, but its general-purpose
    // data below still advances.
    if (record.parentId == 0) {
        if (record.flags & DR_ACCELERATION) {
            // Velocity is raised before position uses it: with velocity 10, acceleration 2 and 0.5
            // s it becomes 11, and the position moves by 5.5.
            for (int axis = 0; axis < 3; ++axis) real.velocity[axis] += seconds * real.acceleration[axis];
            moved = true;
        }
        if (record.flags & DR_VELOCITY) {
            for (int axis = 0; axis < 3; ++axis) real.position[axis] += seconds * real.velocity[axis];
            moved = true;
        }
        if (record.flags & DR_CUSTOM) return -1;
    }
    if (record.flags & DR_GP_DATA) {
        obj_ExtrapolateGpData(real.gpSize, real.gpData, real.gpRates, seconds);
        record.reckoningTime = now;
        return 1;
    }
    if (moved) record.reckoningTime = now;
    return 1;
}

// Has no age limit and no parent test, unlike obj_DeadReckonReal, and moves the location by
// velocity alone.
int32_t obj_DeadReckonEvent(sRtObject& record, uint32_t now) {
    if (record.transport == 0) return 1;
    if (!(record.flags & DR_VELOCITY)) return 1;
    const float seconds = Seconds(StepMs(record.reckoningTime, now));
    sRtEventArea& event = record.area.event;
    for (int axis = 0; axis < 3; ++axis) event.location[axis] += seconds * event.velocity[axis];
    record.reckoningTime = now;
    return 1;
}

void obj_DeadReckon() {
    // Read once, so that all objects are brought to the same moment.
    const uint32_t now = rtt_NetTime();
    sRtObjectStore& store = obj_Store();
    for (const sIdfBuff* node = store.inUse.first; node != nullptr; node = node->next) {
        // The list node holds only the id; the record is found through the table.
        sRtObject& record = store.table[node->pri_id]->record;
        if (record.objectClass == OBJ_CLASS_REAL) {
            obj_DeadReckonReal(record, now);
        } else if (record.objectClass == OBJ_CLASS_EVENT) {
            obj_DeadReckonEvent(record, now);
        }
    }
}
