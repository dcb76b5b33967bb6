/*
 * Turns the system's refusal of a thread into false; other exceptions reach the caller.
 */
#include "core/ThreadStart.h"

#include <system_error>

bool TryStartThread(std::vector<std::thread>& threads, std::function<void()> work) {
    try {
        threads.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
