/*
 * Lists this process's threads by parsing the kernel's stat file for each one, and compares such
 * listings to find newly started threads. A test takes processThreadIds before the work and passes
 * it to threadsStartedSince afterwards.
 */
#include "Support/ProcessThreads.h"

#include "Platform/Runtime/RealTimeThreadPriority.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace tessaroy::test {

std::vector<ProcessThread> processThreads()
{
    std::vector<ProcessThread> threads;
    // With an error code given, a folder that cannot be opened yields an empty list instead of
    // throwing.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream file(task.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat))
            continue; // it ended meanwhile
        // "id (name) state ..."; the name may hold spaces and brackets, the fields after it do not.
        const std::size_t open = stat.find('(');
        // The last bracket ends the name: "12 (a (b)) S" gives "a (b)".
        const std::size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        // The nice value is the 19th field, the 17th after the name.
        std::string skipped;
        // The text starts at the state, field 3, so sixteen reads pass fields 3 to 18.
        for (int index = 0; index < 16; ++index)
            fields >> skipped;
        ProcessThread thread {std::stoi(stat.substr(0, open)), stat.substr(open + 1, close - open - 1), 0};
        if (fields >> thread.niceValue)
            threads.push_back(std::move(thread));
    }
    return threads;
}

std::set<int> processThreadIds()
{
    std::set<int> ids;
    for (const ProcessThread& thread : processThreads())
        ids.insert(thread.id);
    return ids;
}

std::vector<ProcessThread> threadsStartedSince(const std::set<int>& before)
{
    std::vector<ProcessThread> started;
    for (ProcessThread& thread : processThreads())
        if (!before.contains(thread.id) && !thread.name.starts_with("Thread (pooled)"))
            started.push_back(std::move(thread));
    return started;
}

bool mayRaiseThreadPriority()
{
    bool raised = false;
    // Tried on a throw-away thread, so the caller's own priority stays as it was; the join makes
    // `raised` ready to read.
    std::thread([&raised] { raised = platform::raiseRealTimeThreadPriority(); }).join();
    return raised;
}

int callingThreadNiceValue()
{
    // On Linux a thread id here selects that one thread's nice value.
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

} // namespace tessaroy::test
