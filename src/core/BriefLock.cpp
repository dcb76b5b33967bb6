#include "core/BriefLock.h"

namespace {
// Some tens of microseconds: longer than the lock is usually held.
constexpr int TriesBeforeSleeping = 1000;

void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

void TBriefLock::lock() {
    for (int i = 0; i < TriesBeforeSleeping; ++i) {
        if (FMutex.try_lock())
            return;
        PauseBriefly();
    }
    FMutex.lock();
}
