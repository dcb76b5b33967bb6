#include "core/IndexWork.h"

#include "core/ThreadStart.h"

#include <algorithm>
#include <utility>

TIndexWork::TIndexWork(size_t count, int slots, TWork work)
    : FCount(count), FSlots(slots), FWork(std::move(work)) {}

TIndexWork::~TIndexWork() {
    for (std::thread& thread : FThreads)
        thread.join();
}

void TIndexWork::Run(int threads) {
    {
        const std::lock_guard lock(FMutex);
        for (const int wanted = std::min(threads, FSlots); FUsedSlots < wanted;)
            if (!StartThread())
                break;
    }
    Work(0);
    for (;;) {
        std::thread thread;
        {
            const std::lock_guard lock(FMutex);
            if (FThreads.empty()) {
                FFinished = true;
                return;
            }
            thread = std::move(FThreads.back());
            FThreads.pop_back();
        }
        thread.join();
    }
}

void TIndexWork::AddThread() {
    const std::lock_guard lock(FMutex);
    if (FFinished || FUsedSlots >= FSlots || FNext.load() >= FCount)
        return;
    StartThread();
}

bool TIndexWork::StartThread() {
    if (!TryStartThread(FThreads, [this, slot = FUsedSlots] { Work(slot); })) {
        FRefused = true;
        return false;
    }
    ++FUsedSlots;
    return true;
}

void TIndexWork::Work(int slot) {
    for (size_t index = FNext++; index < FCount; index = FNext++)
        FWork(index, slot);
}
