// The threads of this process as the kernel lists them, for tests of the threads a piece of work
// starts and how they run.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tessaroy::test {

struct ProcessThread {
    int id = 0;
    std::string name;
    int niceValue = 0;
};

std::vector<ProcessThread> processThreads();
// The threads started since `before` was taken and still running, but the idle ones of Qt's shared
// pool, which come and go for work of their own.
std::vector<ProcessThread> threadsStartedSince(const std::set<int>& before);
std::set<int> processThreadIds();
// Whether a thread of this process may ask for the picture threads' priority.
bool mayRaiseThreadPriority();
// The calling thread's own: the threads it starts inherit it.
int callingThreadNiceValue();

} // namespace tessaroy::test
