#include "core/BriefLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(BriefLock, KeepsThreadsOutOfEachOther) {
    TBriefLock lock;
    long counter = 0;
    constexpr int threads = 4;
    constexpr int rounds = 10000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                const std::lock_guard guard(lock);
                // Read and written apart, so that two threads inside at once lose a count.
                const long seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counter, long(threads) * rounds);
}

} // namespace
