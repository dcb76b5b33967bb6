#pragma once

#include <functional>
#include <thread>
#include <vector>

// Threads are asked for to go faster, never because the work needs them: when the system allows
// no more (a container's limit on processes, "ulimit -u"), the work goes on with fewer.

// Starts work on a new thread added to threads; false, and threads as it was, when the system
// refuses one.
bool TryStartThread(std::vector<std::thread>& threads, std::function<void()> work);
