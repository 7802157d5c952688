// Runs committed command buffers one after another, in commit order, on a thread of its own, so a
// producer never waits for its work. Made by a `Device`; its owner keeps it. Thread-safe. Buffers still
// pending when the queue goes away are run before its thread ends; a buffer committed after that runs on
// the committing thread.
// CPU kernel queue shaped like a GPU command queue.
#pragma once

#include "Platform/Gfx/CommandBuffer.h"

#include <memory>
#include <string>
#include <thread>

namespace tessaroy::platform {

class CommandQueueLane;

class CommandQueue {
public:
    static std::shared_ptr<CommandQueue> make();
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    SharedCommandBuffer makeCommandBuffer();

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    CommandQueue() = default;

    std::string label_;
    std::shared_ptr<CommandQueueLane> lane_;
    std::thread thread_;
};

} // namespace tessaroy::platform
