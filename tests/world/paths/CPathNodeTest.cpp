/*
 * Checks a single path node: its defaults, its links with their stored distances, and its name.
 * AddLink and RemoveLink change one side only, while LinkBothWays and UnlinkBothWays keep a pair
 * in step. Links are plain pointers to other nodes, so a node must stay at its address for as long
 * as it is linked.
 */
#include "world/paths/CPathNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/LogCapture.h"

namespace {

CPathNode NodeAt(int32_t id, float x, float y, float z = 0.0f) {
    CPathNode node;
    node.id = id;
    node.position = Vector3(x, y, z);
    return node;
}

TEST(CPathNodeTest, ANewNodeIsEmpty) {
    const CPathNode node;
    EXPECT_EQ(node.id, -1);
    EXPECT_EQ(node.GetLinkCount(), 0);
    EXPECT_EQ(node.kind, 1);
    EXPECT_EQ(node.listIndex, -1);
    EXPECT_EQ(node.door, 0);
    EXPECT_EQ(node.GetLink(0), nullptr);
}

TEST(CPathNodeTest, ALinkStoresTheGroundPlaneDistance) {
    CPathNode a = NodeAt(1, 0, 0, 0);
    // The height of 50 must not count: 3 and 4 on the ground give 5, where a distance in space
    // would be about 50.2.
    CPathNode b = NodeAt(2, 3, 4, 50);
    ASSERT_TRUE(a.AddLink(&b));
    EXPECT_EQ(a.GetLink(0), &b);
    EXPECT_EQ(a.linkDistances[0], 5.0f);
    Vector3 position;
    b.GetPosition(position);
    EXPECT_EQ(position, Vector3(3, 4, 50));
}

TEST(CPathNodeTest, RemoveLinkTakesEveryLinkToTheNodeAndClosesTheGap) {
    CPathNode a = NodeAt(1, 0, 0);
    CPathNode b = NodeAt(2, 10, 0);
    CPathNode c = NodeAt(3, 0, 20);
    a.AddLink(&b);
    a.AddLink(&c);
    // AddLink accepts a second link to the same node, so a holds b, c, b. Removing b must take
    // both and move c to slot 0 together with its distance of 20.
    a.AddLink(&b);
    a.RemoveLink(&b);
    EXPECT_EQ(a.GetLinkCount(), 1);
    EXPECT_EQ(a.GetLink(0), &c);
    EXPECT_EQ(a.linkDistances[0], 20.0f);
    a.RemoveLink(&b);
    EXPECT_EQ(a.GetLinkCount(), 1);
}

TEST(CPathNodeTest, ASeventeenthLinkIsRefusedWithALogLine) {
    testsupport::LogCapture log;
    std::vector<CPathNode> others;
    // The vector is filled before any address is taken, because push_back may move its elements
    // and leave earlier links dangling.
    for (int i = 0; i < 17; ++i) others.push_back(NodeAt(10 + i, static_cast<float>(i), 5));
    CPathNode hub = NodeAt(1, 0, 0);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(hub.AddLink(&others[static_cast<size_t>(i)]));
    EXPECT_FALSE(hub.AddLink(&others[16]));
    EXPECT_EQ(hub.GetLinkCount(), CPathNode::MAX_LINKS);
    EXPECT_TRUE(log.Contains("CPathNode::AddLink"));
}

TEST(CPathNodeTest, LinkBothWaysLinksNeitherWhenOneSideIsFull) {
    std::vector<CPathNode> others;
    for (int i = 0; i < 16; ++i) others.push_back(NodeAt(10 + i, static_cast<float>(i), 5));
    CPathNode full = NodeAt(1, 0, 0);
    for (CPathNode& other : others) full.AddLink(&other);
    CPathNode newcomer = NodeAt(2, 0, -5);

    testsupport::LogCapture log;
    EXPECT_FALSE(CPathNode::LinkBothWays(&newcomer, &full));
    // The full node is tried on either side, since linking the free side first would leave a
    // one-way link behind.
    EXPECT_FALSE(CPathNode::LinkBothWays(&full, &newcomer));
    EXPECT_EQ(newcomer.GetLinkCount(), 0);
    EXPECT_EQ(full.GetLinkCount(), 16);
    EXPECT_TRUE(log.Contains("CPathNode::LinkBothWays"));
}

TEST(CPathNodeTest, ADoorClosedAndOpenedAgainRestoresTheLinkCounts) {
    CPathNode hall = NodeAt(1, 0, 0);
    CPathNode inside = NodeAt(2, 40, 0);
    CPathNode room = NodeAt(3, 80, 0);
    CPathNode::LinkBothWays(&hall, &inside);
    CPathNode::LinkBothWays(&inside, &room);
    const int hallLinks = hall.GetLinkCount();
    const int insideLinks = inside.GetLinkCount();

    // Closing the door takes hall from 1 link to 0 and inside from 2 to 1; the link to room stays.
    CPathNode::UnlinkBothWays(&hall, &inside);
    EXPECT_EQ(hall.GetLinkCount(), hallLinks - 1);
    EXPECT_EQ(inside.GetLinkCount(), insideLinks - 1);
    ASSERT_TRUE(CPathNode::LinkBothWays(&hall, &inside));
    EXPECT_EQ(hall.GetLinkCount(), hallLinks);
    EXPECT_EQ(inside.GetLinkCount(), insideLinks);
}

TEST(CPathNodeTest, TheNameIsTheTwoMarkerWordsAsText) {
    CPathNode node;
    // The low byte of each word comes first: 0x67, 0x61, 0x72, 0x64 spell "gard". The zero bytes
    // after "en" end the name.
    node.markerWords = {0x64726167u, 0x00006E65u};  // "gard", "en"
    EXPECT_EQ(node.GetName(), "garden");
    // With no zero byte, the name must stop after eight characters and not read on past the two
    // words.
    node.markerWords = {0x64726167u, 0x736E6567u};  // eight characters, no zero
    EXPECT_EQ(node.GetName(), "gardgens");
}

}  // namespace
