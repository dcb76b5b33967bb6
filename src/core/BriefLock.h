#pragma once

#include <mutex>

// A mutex for a lock that threads take very often and hold a few microseconds at a time: a
// thread that finds it taken tries again for a while before it sleeps, since putting a thread
// to sleep and waking it again can cost more than the wait (on virtual machines above all).
class TBriefLock {
public:
    void lock();
    bool try_lock() { return FMutex.try_lock(); }
    void unlock() { FMutex.unlock(); }

private:
    std::mutex FMutex;
};
