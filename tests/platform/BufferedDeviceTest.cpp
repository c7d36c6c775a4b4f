/*
 * Feeds key and mouse events into buffered input devices and checks which records come out, in
 * what order and with which result. Events enter through InputDevices, or straight through Record,
 * wait in the device's own buffer and leave through Read. In these tests the buffer size is set
 * before Acquire, and Acquire must succeed before a record is kept. A full buffer or a lost
 * foreground shows in the result of a later Read, not at the time of recording.
 */
#include "platform/input/InputDevices.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/ScanCodes.h"
#include "platform/time/TestClock.h"

namespace {

using platform::BufferedDevice;
using platform::DeviceRecord;

// Offers room for 64 records, more than the buffer sizes of 8 and 3 used with it, so the asked
// number does not limit the read. The vector is then cut to the count that Read gave.
std::vector<DeviceRecord> ReadAll(BufferedDevice& device, BufferedDevice::Result& result) {
    std::vector<DeviceRecord> records(64);
    size_t count = 0;
    result = device.Read(records.data(), records.size(), count);
    records.resize(count);
    return records;
}

TEST(BufferedDeviceTest, RecordsKeysWithPressBitTimeAndSharedSequence) {
    platform::ScopedTestClock clock(1000);
    platform::InputDevices devices;
    devices.Keyboard().SetBufferSize(8);
    devices.Mouse().SetBufferSize(8);
    ASSERT_TRUE(devices.Keyboard().Acquire());
    ASSERT_TRUE(devices.Mouse().Acquire());

    devices.RecordKey(platform::SCAN_F1, true);
    clock->Advance(5);
    devices.RecordMouseButton(1, true);
    devices.RecordKey(platform::SCAN_F1, false);
    devices.RecordMouseMotion(-3, 0);
    devices.RecordMouseWheel(-1);

    BufferedDevice::Result result;
    const auto keys = ReadAll(devices.Keyboard(), result);
    EXPECT_EQ(result, BufferedDevice::READ_OK);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].offset, 59u);
    EXPECT_EQ(keys[0].data, platform::DEVICE_PRESSED);
    EXPECT_EQ(keys[0].timeStamp, 1000u);
    EXPECT_EQ(keys[1].data, 0u);
    EXPECT_EQ(keys[1].timeStamp, 1005u);

    const auto mouse = ReadAll(devices.Mouse(), result);
    ASSERT_EQ(mouse.size(), 3u);  // no record for the axis that did not move
    EXPECT_EQ(mouse[0].offset, platform::MOUSE_BUTTON_0 + 1);
    EXPECT_EQ(mouse[1].offset, platform::MOUSE_X);
    // The data field is unsigned, so a motion to the left has to be cast back to a signed number
    // before it is compared.
    EXPECT_EQ(static_cast<int32_t>(mouse[1].data), -3);
    EXPECT_EQ(mouse[2].offset, platform::MOUSE_WHEEL);
    EXPECT_EQ(static_cast<int32_t>(mouse[2].data), -platform::WHEEL_NOTCH);
    // The sequence numbers order the events of both devices.
    EXPECT_LT(keys[0].sequence, mouse[0].sequence);
    // The mouse press and the key release both happened at 1005 ms, so the time stamps cannot
    // order them; the sequence can.
    EXPECT_LT(mouse[0].sequence, keys[1].sequence);
    EXPECT_LT(keys[1].sequence, mouse[1].sequence);
}

TEST(BufferedDeviceTest, OverflowKeepsTheOldestEventsAndIsReportedOnce) {
    BufferedDevice device;
    device.SetBufferSize(3);
    ASSERT_TRUE(device.Acquire());
    // Five events meet three places: 1, 2 and 3 stay, 4 and 5 are dropped.
    for (uint32_t i = 1; i <= 5; ++i) device.Record(i, 0, i);

    BufferedDevice::Result result;
    auto records = ReadAll(device, result);
    EXPECT_EQ(result, BufferedDevice::READ_OVERFLOW);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].offset, 1u);
    EXPECT_EQ(records[2].offset, 3u);

    // The read before emptied the buffer and cleared the overflow, so this event fits and the next
    // result is READ_OK.
    device.Record(9, 0, 9);
    records = ReadAll(device, result);
    EXPECT_EQ(result, BufferedDevice::READ_OK);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].offset, 9u);
}

TEST(BufferedDeviceTest, ReadTakesAtMostTheAskedNumberAndKeepsTheRest) {
    BufferedDevice device;
    device.SetBufferSize(10);
    ASSERT_TRUE(device.Acquire());
    for (uint32_t i = 1; i <= 4; ++i) device.Record(i, 0, i);
    DeviceRecord out[3];
    size_t count = 0;
    EXPECT_EQ(device.Read(out, 3, count), BufferedDevice::READ_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(device.Pending(), 1u);
    // Asking for more than is left is no error: one record is written to out[0] and count says so.
    EXPECT_EQ(device.Read(out, 3, count), BufferedDevice::READ_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(out[0].offset, 4u);
}

TEST(BufferedDeviceTest, LosingTheForegroundLosesTheDeviceUntilReacquired) {
    BufferedDevice device;
    device.SetBufferSize(4);
    DeviceRecord out[4];
    size_t count = 0;
    EXPECT_EQ(device.Read(out, 4, count), BufferedDevice::READ_NOT_ACQUIRED);
    device.Record(1, 0, 1);  // not acquired: nothing is kept

    ASSERT_TRUE(device.Acquire());
    device.Record(2, 0, 2);
    device.SetForeground(false);
    EXPECT_FALSE(device.IsAcquired());
    // A device that was acquired and then lost answers READ_INPUT_LOST, unlike the
    // READ_NOT_ACQUIRED of one not yet acquired.
    EXPECT_EQ(device.Read(out, 4, count), BufferedDevice::READ_INPUT_LOST);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(device.Acquire());  // refused while in the background

    device.SetForeground(true);
    ASSERT_TRUE(device.Acquire());
    EXPECT_EQ(device.Read(out, 4, count), BufferedDevice::READ_OK);
    EXPECT_EQ(count, 0u);  // what was buffered before the loss is gone
}

}  // namespace
