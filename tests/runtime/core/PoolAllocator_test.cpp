#include "runtime/core/PoolAllocator.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Note {
    std::string text = "new";
};

// Objects and lists made, dropped and made again: every live one has a block of its own, and one made in
// a block given back starts new.
TEST(PoolAllocator, EveryLiveObjectHasABlockOfItsOwnAndStartsNew) {
    std::vector<rt::Ptr<Note>> live;
    for (int i = 0; i < 40; ++i) live.push_back(rt::makePooled<Note>());
    for (auto& note : live) note->text = "used";
    for (std::size_t i = 0; i < live.size(); i += 2) live[i].reset();
    std::erase(live, nullptr);
    std::weak_ptr<Note> watched = live.back();
    live.pop_back();
    EXPECT_TRUE(watched.expired());
    for (int i = 0; i < 30; ++i) {
        live.push_back(rt::makePooled<Note>());
        EXPECT_EQ(live.back()->text, "new");
    }
    std::set<const Note*> blocks;
    for (const auto& note : live) blocks.insert(note.get());
    EXPECT_EQ(blocks.size(), live.size());

    // Lists of 1 to 40 numbers, each holding its own length, with every other one dropped and made again.
    using Numbers = std::vector<int, rt::PoolAllocator<int>>;
    std::vector<Numbers> lists;
    for (int n = 1; n <= 40; ++n) lists.emplace_back(n, n);
    for (std::size_t i = 0; i < lists.size(); i += 2) lists[i] = Numbers();
    for (std::size_t i = 0; i < lists.size(); i += 2) lists[i] = Numbers(i + 1, static_cast<int>(i + 1));
    for (const Numbers& list : lists)
        for (int n : list) ASSERT_EQ(n, static_cast<int>(list.size()));
}

}  // namespace
