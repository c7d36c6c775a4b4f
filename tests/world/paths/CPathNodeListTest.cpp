/*
 * Checks the list that owns the path nodes: adding, lookup by id, key or place, removal, and the
 * links made between marker nodes. Add only stores a node, while AddMarkerNode also refuses an id
 * already held and joins the node to those its marker names. Nodes are passed in as unique_ptr and
 * the list hands out raw pointers, so a link must not outlast the node it points to.
 */
#include "world/paths/CPathNodeList.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tests/support/LogCapture.h"
#include "world/paths/CPathNode.h"

namespace {

constexpr int32_t NONE = -1;

std::unique_ptr<CPathNode> MakeNode(int32_t id, float x, float y, int32_t key = 0) {
    auto node = std::make_unique<CPathNode>();
    node->id = id;
    node->markerKey = key;
    node->position = Vector3(x, y, 0);
    return node;
}

// Link ids as a path-node marker carries them: up to 16, -1 for none.
std::array<int32_t, CPathNode::MAX_LINKS> Links(std::initializer_list<int32_t> ids) {
    std::array<int32_t, CPathNode::MAX_LINKS> links;
    // The array starts with indeterminate values, so unused entries must be set to -1 or they
    // could pass for real ids.
    links.fill(NONE);
    std::copy(ids.begin(), ids.end(), links.begin());
    return links;
}

TEST(CPathNodeListTest, MarkersThatNameEachOtherLinkOnceEachWayInEitherOrder) {
    for (bool firstFirst : {true, false}) {
        CPathNodeList list;
        const int32_t firstId = firstFirst ? 1 : 2;
        const int32_t secondId = firstFirst ? 2 : 1;
        // The partner is not in the list yet, so the pair can only be joined when the second
        // marker arrives. That marker names the first in turn, and the count of 1 shows that the
        // link is not doubled.
        list.AddMarkerNode(MakeNode(firstId, 0, 0), Links({secondId}));
        list.AddMarkerNode(MakeNode(secondId, 30, 40), Links({firstId}));
        CPathNode* a = list.FindById(1);
        CPathNode* b = list.FindById(2);
        ASSERT_EQ(a->GetLinkCount(), 1) << firstFirst;
        ASSERT_EQ(b->GetLinkCount(), 1) << firstFirst;
        EXPECT_EQ(a->GetLink(0), b);
        EXPECT_EQ(b->GetLink(0), a);
        // The nodes lie 30 and 40 apart on the two axes, which gives 50.
        EXPECT_EQ(a->linkDistances[0], 50.0f);
    }
}

TEST(CPathNodeListTest, AMarkerWhoseIdIsHeldCreatesNothing) {
    CPathNodeList list;
    list.AddMarkerNode(MakeNode(1, 0, 0), Links({}));
    list.AddMarkerNode(MakeNode(2, 10, 0), Links({}));
    // The refused marker also names node 1, which must not gain a link to a node that was never
    // added.
    EXPECT_EQ(list.AddMarkerNode(MakeNode(2, 50, 50), Links({1})), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindById(1)->GetLinkCount(), 0);
    EXPECT_EQ(list.FindById(2)->position.x, 10.0f);
}

TEST(CPathNodeListTest, LookUps) {
    CPathNodeList list;
    list.Add(MakeNode(4, 0, 0, 0x0203));
    // Add accepts a second node with id 4; FindById then returns the one added first.
    list.Add(MakeNode(4, 9, 9, 0x0204));
    list.Add(MakeNode(7, 1, 1, 0x0205));
    EXPECT_EQ(list.FindById(4)->markerKey, 0x0203);
    EXPECT_EQ(list.FindById(-1), nullptr);
    EXPECT_EQ(list.FindById(5), nullptr);
    EXPECT_TRUE(list.HasMarkerNode(0x0205));
    EXPECT_FALSE(list.HasMarkerNode(0x0206));
    EXPECT_EQ(list.GetNode(3), nullptr);
    EXPECT_EQ(list.GetNode(-1), nullptr);
}

TEST(CPathNodeListTest, RemoveHandsTheNodeBackAndKeepsTheOrder) {
    CPathNodeList list;
    for (int32_t id : {1, 2, 3}) list.Add(MakeNode(id, 0, 0));
    CPathNode* middle = list.FindById(2);
    std::unique_ptr<CPathNode> taken = list.Remove(middle);
    EXPECT_EQ(taken.get(), middle);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetNode(1)->id, 3);
    // The pointer is still valid because taken owns the node, but the list no longer holds it, so
    // the result is null.
    EXPECT_EQ(list.Remove(middle), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    // Every node knows its place, and the node handed back knows it has none.
    EXPECT_EQ(taken->listIndex, -1);
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetNode(i)->listIndex, i);
    // Removal freed id 2, so the node can come back. It goes to the end, after 1 and 3, and not to
    // its old place.
    list.AddMarkerNode(std::move(taken), Links({1}));
    EXPECT_EQ(list.FindById(2)->listIndex, 2);
}

TEST(CPathNodeListTest, DeletingANodeLeavesNoLinkToIt) {
    CPathNodeList list;
    list.AddMarkerNode(MakeNode(1, 0, 0), Links({}));
    list.AddMarkerNode(MakeNode(2, 10, 0), Links({1}));
    list.AddMarkerNode(MakeNode(3, 20, 0), Links({1, 2}));
    // Node 1 is linked to 2 and 3, and node 3 to 1 and 2. Both must drop node 2 before it is
    // destroyed, or they would keep dangling pointers.
    list.DeleteNode(list.FindById(2));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindById(2), nullptr);
    ASSERT_EQ(list.FindById(1)->GetLinkCount(), 1);
    EXPECT_EQ(list.FindById(1)->GetLink(0), list.FindById(3));
    ASSERT_EQ(list.FindById(3)->GetLinkCount(), 1);
    EXPECT_EQ(list.FindById(3)->GetLink(0), list.FindById(1));
}

TEST(CPathNodeListTest, TheListHoldsThreeThousandNodes) {
    CPathNodeList list;
    for (int32_t id = 0; id < CPathNodeList::MAX_NODES; ++id) ASSERT_TRUE(list.Add(MakeNode(id, 0, 0)));
    {
        // The inner block ends this capture before the quiet one begins, so the line logged here
        // cannot show up there.
        testsupport::LogCapture log;
        EXPECT_FALSE(list.Add(MakeNode(5000, 0, 0)));
        EXPECT_TRUE(log.Contains(" *** ATTEMPT TO ADD PATHNODE FAILED *** "));
    }
    testsupport::LogCapture quiet;
    // AddMarkerNode refuses without a log line when the list is full, and node 0 must not be left
    // linked to the refused node.
    EXPECT_EQ(list.AddMarkerNode(MakeNode(5001, 0, 0), Links({0})), nullptr);
    EXPECT_TRUE(quiet.Lines().empty());
    EXPECT_EQ(list.GetCount(), CPathNodeList::MAX_NODES);
    EXPECT_EQ(list.FindById(0)->GetLinkCount(), 0);
}

}  // namespace
