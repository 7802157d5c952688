// One busy loop per core for as long as it lives: the machine as loaded as an operator's during a show
// with an encode, a render and a browser beside it. The loops run at the default priority.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

class CpuBurners {
public:
    explicit CpuBurners(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            loops_.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~CpuBurners()
    {
        stop_.store(true);
        for (auto& loop : loops_)
            loop.join();
    }
    CpuBurners(const CpuBurners&) = delete;
    CpuBurners& operator=(const CpuBurners&) = delete;

private:
    std::atomic<bool> stop_ {false};
    std::vector<std::thread> loops_;
};

} // namespace bench
