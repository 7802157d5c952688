// What must reach the disk when the process is ended before its main thread could close down (the
// recorder's open fragment): each registered flush is run once, from the thread that ends the
// process, and must return by the deadline it is given whatever the other threads are doing. A
// registration ends with its handle; ending it waits for a flush of it that is running. Any thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tessaroy::platform {

class TerminationFlushes {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    using Flush = std::function<void(Deadline)>;

    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();
        void reset();

    private:
        friend class TerminationFlushes;
        explicit Registration(std::uint64_t id)
            : id_(id)
        {
        }
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] static Registration add(Flush flush);
    // Runs every registered flush in turn, each given what is left of the time to `deadline`.
    static void runAll(Deadline deadline);
};

} // namespace tessaroy::platform
