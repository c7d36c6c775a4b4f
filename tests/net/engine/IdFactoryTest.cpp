/*
 * Checks the pool of id buffers and the lists built from them: running dry, giving back,
 * relinking, and creating or destroying twice. Results are compared as plain return codes, with 1
 * for success, and some cases also read the engine log, which starts afresh in each test's own
 * folder.
 */
#include "net/engine/IdFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/engine/EngineFixture.h"

namespace {

class IdFactoryTest : public nettest::EngineFixture {};

std::vector<uint32_t> Ids(const sIdfList& list) {
    std::vector<uint32_t> ids;
    for (const sIdfBuff* buffer = list.first; buffer != nullptr; buffer = buffer->next) ids.push_back(buffer->pri_id);
    return ids;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(IdFactoryTest, FourBuffersThenNoFreeIdsReportedOnce) {
    ASSERT_EQ(CreateIdFact(4), 1);
    EXPECT_EQ(CreateIdFact(4), 3) << "a second creation changes nothing";
    sIdfBuff* taken[4] = {};
    for (sIdfBuff*& buffer : taken) {
        ASSERT_EQ(GetIdBuff(buffer), 1);
        EXPECT_EQ(buffer->useCount, 1u);
    }
    // Starts out non-null to prove that the failed call clears the pointer.
    sIdfBuff* none = taken[0];
    EXPECT_EQ(GetIdBuff(none), 91);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GetIdBuff(none), 91);
    EXPECT_EQ(Count(Log(), "IDF: GetIdBuff...out of id buffers."), 1u);
    for (sIdfBuff* buffer : taken) ReturnIdBuff(buffer);
    EXPECT_EQ(IdFactFreeCount(), 4);
    ReturnIdBuff(taken[0]);
    EXPECT_NE(Log().find("use cnt: 0, pri_id: 0, aux: 0"), std::string::npos) << "a second return is reported";
}

TEST_F(IdFactoryTest, FreeIdsComeBackAtTheEnd) {
    ASSERT_EQ(CreateIdFact(3), 1);
    sIdfList freeList;
    sIdfList used;
    sIdfBuff* buffers[3] = {};
    for (uint32_t id = 1; id <= 3; ++id) {
        GetIdBuff(buffers[id - 1]);
        buffers[id - 1]->pri_id = id;
        LinkIdLast(&freeList, buffers[id - 1]);
    }
    uint32_t id = 0;
    ASSERT_EQ(GetFreeId(&freeList, &used, id), 1);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(Ids(used), std::vector<uint32_t>({1}));
    // Releasing appends at the tail: taking 1 from 1, 2, 3 leaves 2, 3, and giving it back makes
    // 2, 3, 1.
    EXPECT_EQ(ReleaseId(&freeList, used.first), 1);
    EXPECT_EQ(Ids(freeList), std::vector<uint32_t>({2, 3, 1}));
    EXPECT_EQ(used.first, nullptr);

    sIdfBuff* second = freeList.first->next;
    ASSERT_EQ(UnlinkId(freeList.first), 1);
    EXPECT_EQ(freeList.first, second);
    // For the first buffer, previous holds the address of the list's own first pointer, not that
    // of another buffer.
    EXPECT_EQ(second->previous, &freeList.first) << "the new first buffer links back to the head";

    sIdfBuff loose;
    EXPECT_EQ(ForgetId(&loose), 1);
    EXPECT_EQ(loose.next, nullptr);
    EXPECT_EQ(ForgetId(nullptr), 91);
    EXPECT_EQ(LinkIdFirst(nullptr, &loose), 94);
    EXPECT_EQ(UnlinkId(nullptr), 94);
    uint32_t none = 0;
    sIdfList empty;
    EXPECT_EQ(GetFreeId(&empty, &used, none), 91);
    for (sIdfBuff* buffer : buffers) ReturnIdBuff(buffer);
}

TEST_F(IdFactoryTest, DestroyingWhatWasNeverCreatedIsReported) {
    EXPECT_EQ(DestroyIdFact(), 3);
    EXPECT_NE(Log().find("IDF: DestroyIdFact... id buffers already de-allocated."), std::string::npos);
    // A pool of zero buffers reports success but does not count as created, so the next call with
    // 2 is accepted instead of returning 3.
    EXPECT_EQ(CreateIdFact(0), 1);
    EXPECT_EQ(IdFactCreatedCount(), 0) << "no buffers: not created";
    EXPECT_EQ(CreateIdFact(2), 1);
    EXPECT_EQ(DestroyIdFact(), 1);
    EXPECT_EQ(DestroyIdFact(), 3);
}

}  // namespace
