#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class cRenderedThing;

// The registry's things filed by where they stand on the ground, in square
// cells, so that a collision test meets the things near the mover instead
// of every thing of the level. A thing stands apart, in a list that every
// query reads, while its reach is longer than a cell allows, while its box
// is its collision shape, while its position is not finite, and from the
// moment it joins until the registry's next walk begins (its reach may be
// set after it joined). A query gives the things found in the registry's
// chain order, so that what is done with them is done in the order of a
// walk over the whole chain.
class cThingGrid {
public:
    // The side of a cell, and the longest collision radius of a thing kept
    // in a cell.
    static constexpr float CELL_SIZE = 32.0f;
    static constexpr float CELL_REACH = 48.0f;

    // A thing joins, apart until the next RefileAll; chainOrder grows along
    // the registry's chain.
    void Insert(cRenderedThing& thing, uint64_t chainOrder);
    // A thing leaves; nothing when it is not filed.
    void Remove(cRenderedThing& thing);
    // Files a filed thing anew from its position and collision radius.
    void Refile(cRenderedThing& thing);
    // Every thing of the chain from head filed anew; none stays apart for
    // having joined.
    void RefileAll(cRenderedThing* head);
    // Forgets every thing.
    void Clear();
    // Gives in out, in chain order, every thing that could stand within
    // reach plus its own reach of (x, y) along both axes (others may come
    // too). False, out left empty, when the point and reach are not finite
    // or span too many cells: the caller then walks the whole chain.
    bool Gather(float x, float y, float reach, std::vector<cRenderedThing*>& out) const;

private:
    // A filed thing with its chain order and, for a thing of a cell, where
    // it stood when it was filed (a query reads no thing it leaves out).
    struct sEntry {
        float x = 0.0f;
        float y = 0.0f;
        uint64_t chainOrder = 0;
        cRenderedThing* thing = nullptr;
    };

    // The list index of apart things; cells follow.
    static constexpr int32_t APART = 0;
    // Whether the thing stands apart, or else its cell's key.
    static bool IsApart(const cRenderedThing& thing);
    static int64_t KeyOf(const cRenderedThing& thing);
    // The list of the key, made when missing.
    int32_t ListOf(int64_t key);
    void Take(cRenderedThing& thing);
    void Put(cRenderedThing& thing, int32_t list, int64_t key);

    std::vector<std::vector<sEntry>> lists_{1};
    std::unordered_map<int64_t, int32_t> cells_;
    // The longest collision radius of the things in cells since the last
    // RefileAll: how far about a point a query has to look.
    float cellReach_ = 0.0f;
    // The things a query found with their chain orders (kept for its
    // capacity).
    mutable std::vector<std::pair<uint64_t, cRenderedThing*>> gathered_;
    // Counts every change of what is filed where: a query repeated with
    // the same point and reach while it stands gives the last answer again.
    uint64_t changes_ = 0;
    struct sLastQuery {
        bool valid = false;
        float x = 0.0f;
        float y = 0.0f;
        float reach = 0.0f;
        uint64_t changes = 0;
        std::vector<cRenderedThing*> found;
    };
    mutable sLastQuery last_;
};
