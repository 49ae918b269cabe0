// The child list keeps its first entry in itself and moves to the block pool when it grows: every change
// must leave the same entries, in the same order, as a plain vector given the same changes.
#include "plat/ChildVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace plat {
namespace {

struct Item {
    int id;
};

// Compares by address and not by id, so two items with equal ids still count as different entries.
std::vector<Item*> contents(const ChildVector<Item>& list) {
    return std::vector<Item*>(list.begin(), list.end());
}

// Applies each random change to the list and to a vector and compares them after every step. Of
// ten draws five add, two erase, one shrinks and one swaps; the last clears one time in eight, so
// the lists get long enough to grow before they are emptied.
TEST(ChildVector, FollowsAPlainVectorThroughEveryChange) {
    std::vector<Item> items(64);
    for (int i = 0; i < 64; ++i)
        items[size_t(i)].id = i;
    ChildVector<Item> list, other;
    std::vector<Item*> model, otherModel;
    // A fixed seed makes the step number in a failure message repeatable.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        const int what = int(random() % 10);
        if (what < 5 || model.empty()) {
            // Items are drawn with repeats, so a list may hold the same pointer more than once.
            Item* item = &items[random() % items.size()];
            list.push_back(item);
            model.push_back(item);
        } else if (what < 7) {
            const size_t at = random() % model.size();
            list.erase(list.begin() + at);
            model.erase(model.begin() + long(at));
        } else if (what == 7) {
            // n runs from 0 to the present size, so resize only ever shrinks here or changes
            // nothing.
            const size_t n = random() % (model.size() + 1);
            list.resize(n);
            model.resize(n);
        } else if (what == 8) {
            list.swap(other);
            model.swap(otherModel);
        } else if (random() % 8 == 0) {
            list.clear();
            model.clear();
        }
        ASSERT_EQ(contents(list), model) << "step " << step;
        // The other list is checked as well, because a swap that left both using one room would
        // show only when the first is changed later.
        ASSERT_EQ(contents(other), otherModel) << "step " << step;
        ASSERT_EQ(list.empty(), model.empty());
        // front and back need at least one entry.
        if (!model.empty()) {
            ASSERT_EQ(list.front(), model.front());
            ASSERT_EQ(list.back(), model.back());
            ASSERT_EQ(list[model.size() / 2], model[model.size() / 2]);
        }
    }
}

TEST(ChildVector, SwapsAnInlineEntryWithARoomOfMany) {
    Item a{1}, b{2}, c{3};
    ChildVector<Item> one, three;
    one.push_back(&a);
    three.push_back(&a);
    three.push_back(&b);
    three.push_back(&c);
    one.swap(three);
    EXPECT_EQ(contents(one), (std::vector<Item*>{&a, &b, &c}));
    EXPECT_EQ(contents(three), (std::vector<Item*>{&a}));
    // Written through after the swap: each list still owns its own room.
    three[0] = &c;
    one[0] = &b;
    EXPECT_EQ(contents(one), (std::vector<Item*>{&b, &b, &c}));
    EXPECT_EQ(contents(three), (std::vector<Item*>{&c}));
}

TEST(ChildVector, WalksBackwardsFromTheLast) {
    Item a{1}, b{2}, c{3};
    ChildVector<Item> list;
    for (Item* item : {&a, &b, &c})
        list.push_back(item);
    std::vector<Item*> backwards(list.rbegin(), list.rend());
    EXPECT_EQ(backwards, (std::vector<Item*>{&c, &b, &a}));
}

TEST(ChildVector, SortsInPlaceAsTheNodeSortsItsChildren) {
    std::vector<Item> items{{5}, {3}, {9}, {1}, {3}};
    ChildVector<Item> list;
    for (Item& item : items)
        list.push_back(&item);
    // The two items with id 3 are items[1] and items[4], so the first of them must end at index 1.
    std::stable_sort(list.begin(), list.end(), [](const Item* x, const Item* y) { return x->id < y->id; });
    std::vector<int> ids;
    for (const Item* item : list)
        ids.push_back(item->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 3, 5, 9}));
    EXPECT_EQ(list[1], &items[1]) << "equal keys keep their order";
}

} // namespace
} // namespace plat
