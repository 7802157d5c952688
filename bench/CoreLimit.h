// Holds every thread of the process, and those it starts, to the first `cores` of the allowed CPUs;
// 0 leaves them all. Restores the full set when it goes. For benchmarks that compare ours and a peer
// on the same number of cores.
#pragma once

#include <sched.h>

#include <filesystem>
#include <string>

namespace bench {

class CoreLimit {
public:
    explicit CoreLimit(int cores)
    {
        sched_getaffinity(0, sizeof(all_), &all_);
        if (cores <= 0)
            return;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        apply(some);
    }
    ~CoreLimit() { apply(all_); }
    CoreLimit(const CoreLimit&) = delete;
    CoreLimit& operator=(const CoreLimit&) = delete;

private:
    static void apply(const cpu_set_t& set)
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
            sched_setaffinity(std::stoi(task.path().filename().string()), sizeof(set), &set);
    }
    cpu_set_t all_;
};

} // namespace bench
