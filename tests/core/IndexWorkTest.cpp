#include "core/IndexWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

TEST(IndexWork, EveryIndexOnceEachSlotOneThreadAtATimeAndALateThreadJoins) {
    constexpr size_t count = 500;
    constexpr int slots = 2;
    std::vector<int> visits(count, 0);
    std::vector<int> busy(slots, 0);
    std::set<int> slotsSeen;
    bool overlap = false;
    std::mutex mutex;
    std::condition_variable joined;
    TIndexWork* work = nullptr;
    TIndexWork indexWork(count, slots, [&](size_t index, int slot) {
        std::unique_lock lock(mutex);
        overlap = overlap || busy[static_cast<size_t>(slot)]++ > 0;
        ++visits[index];
        slotsSeen.insert(slot);
        joined.notify_all();
        if (index == 0) {
            // Started now, the second thread takes the indexes this one leaves.
            work->AddThread();
            joined.wait_for(lock, std::chrono::seconds(10), [&] { return slotsSeen.size() == 2; });
        }
        --busy[static_cast<size_t>(slot)];
    });
    work = &indexWork;
    indexWork.Run(1);

    EXPECT_EQ(slotsSeen, (std::set<int>{0, 1}));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), static_cast<long>(count));
    // Once Run has returned, no thread starts.
    indexWork.AddThread();
    EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), static_cast<long>(count));
}

} // namespace
