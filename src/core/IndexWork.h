#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Work on the indexes below a count, shared by threads that each take the next index left: the
// thread that runs it and some more, and one more again when a thread of the caller's becomes
// free for it. Each thread works in a slot of its own (0 to slots - 1), so that what it gathers
// needs no lock.
class TIndexWork {
public:
    using TWork = std::function<void(size_t index, int slot)>;

    TIndexWork(size_t count, int slots, TWork work);
    ~TIndexWork();
    TIndexWork(const TIndexWork&) = delete;
    TIndexWork& operator=(const TIndexWork&) = delete;

    // Works on this thread and threads - 1 more until every index is taken, and returns once
    // every thread, those added meanwhile too, is done.
    void Run(int threads);
    // Starts one more thread while indexes are left and a slot is free; nothing once Run has
    // returned.
    void AddThread();
    // Whether the system refused a thread asked for: the work was done by fewer.
    bool Refused() const { return FRefused; }

private:
    // Call with FMutex held.
    bool StartThread();
    void Work(int slot);

    const size_t FCount;
    const int FSlots;
    const TWork FWork;
    std::atomic<size_t> FNext = 0;
    std::mutex FMutex;
    std::vector<std::thread> FThreads;
    // Slot 0 is the one of the thread that runs Run.
    int FUsedSlots = 1;
    bool FFinished = false;
    bool FRefused = false;
};
