/*
 * Feeds a vector and a deque the same sequence through AppendBounded and checks that both end up
 * with the newest entries in order, and that the vector's storage is settled by its first append.
 */
#include "runtime/bounded_record.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace ka {
namespace {

TEST(BoundedRecordTest, KeepsTheLatestAndAVectorNeverGrowsPastItsBound) {
    struct Case {
        std::size_t kept;
        int appends;
    };
    // The pairs cover a bound of one, a list that never fills, one exactly full, and one or many
    // entries dropped.
    constexpr Case kCases[] = {{1, 5}, {4, 3}, {4, 4}, {4, 5}, {64, 1000}, {256, 257}};
    for (const Case& c : kCases) {
        std::vector<std::string> list;
        std::deque<int> queue;
        std::size_t capacity = 0;
        for (int i = 0; i < c.appends; ++i) {
            // Long enough to live on the heap, as the records' unit ids do.
            AppendBounded(list, "ca-app-pub-3940256099942544/" + std::to_string(i), c.kept);
            AppendBounded(queue, i, c.kept);
            // Sampled after the first append, then required to stay the same, so later appends may
            // not reallocate.
            if (i == 0) capacity = list.capacity();
            ASSERT_EQ(list.capacity(), capacity) << "kept " << c.kept << ", append " << i;
        }
        const std::size_t expected = std::min<std::size_t>(c.kept, c.appends);
        ASSERT_EQ(list.size(), expected) << c.kept;
        ASSERT_EQ(queue.size(), expected) << c.kept;
        EXPECT_EQ(list.back(), "ca-app-pub-3940256099942544/" + std::to_string(c.appends - 1));
        // The oldest survivor is appends minus the kept count: 5 appends with 4 kept leave 1 to 4,
        // so the front is 1.
        EXPECT_EQ(list.front(), "ca-app-pub-3940256099942544/" +
                                    std::to_string(c.appends - static_cast<int>(expected)));
        EXPECT_EQ(queue.front(), c.appends - static_cast<int>(expected)) << c.kept;
        EXPECT_LE(capacity, c.kept + 1) << "no doubling past the bound";
    }
}

} // namespace
} // namespace ka
