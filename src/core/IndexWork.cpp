#include "core/IndexWork.h"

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
        while (FUsedSlots < std::min(threads, FSlots))
            FThreads.emplace_back([this, slot = FUsedSlots++] { Work(slot); });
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
    FThreads.emplace_back([this, slot = FUsedSlots++] { Work(slot); });
}

void TIndexWork::Work(int slot) {
    for (size_t index = FNext++; index < FCount; index = FNext++)
        FWork(index, slot);
}
