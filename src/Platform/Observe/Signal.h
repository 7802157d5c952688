// A list of callbacks that `emit` calls in connection order. Thread-confined: connect, emit and
// disconnect on the one thread that owns the signal (the main thread for published state).
// Slots may connect, disconnect themselves or others, or destroy the signal's owner while it is
// emitting: slots removed during an emission are not called, slots added during it are called
// from the next emission on.
#pragma once

#include "Platform/Observe/Subscription.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#ifdef emit
#error "Signal needs QT_NO_KEYWORDS: Qt's emit macro would hide Signal::emit"
#endif

namespace tessaroy::platform {

template<typename... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal()
    {
        // An emission still running on the shared state stops calling slots of a dead owner.
        for (auto& entry : m_state->entries)
            entry->connected = false;
    }

    [[nodiscard]] Subscription connect(Slot slot) { return add(std::move(slot), nullptr); }

    // The slot is skipped once `context` is destroyed, so a callback never runs on a dead object.
    [[nodiscard]] Subscription connect(QObject* context, Slot slot) { return add(std::move(slot), context); }

    void emit(const Args&... args) const
    {
        // Holding the state keeps it alive if a slot destroys this signal.
        const std::shared_ptr<State> state = m_state;
        ++state->emitDepth;
        struct DepthGuard {
            State& state;
            ~DepthGuard()
            {
                if (--state.emitDepth == 0)
                    state.sweep();
            }
        } guard {*state};
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Entry> entry = state->entries[i];
            if (!entry->connected)
                continue;
            if (entry->hasContext && !entry->context) {
                entry->connected = false;
                continue;
            }
            entry->slot(args...);
        }
    }

    void operator()(const Args&... args) const { emit(args...); }

    std::size_t connectionCount() const
    {
        std::size_t count = 0;
        for (const auto& entry : m_state->entries)
            count += entry->connected && (!entry->hasContext || entry->context) ? 1 : 0;
        return count;
    }

private:
    struct Entry {
        Slot slot;
        QPointer<QObject> context;
        bool hasContext = false;
        bool connected = true;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int emitDepth = 0;

        // Removal waits for the outermost emission, which walks the list by index.
        void sweep()
        {
            std::erase_if(entries, [](const auto& entry) { return !entry->connected; });
        }
    };

    Subscription add(Slot slot, QObject* context)
    {
        auto entry = std::make_shared<Entry>(Entry {std::move(slot), context, context != nullptr, true});
        m_state->entries.push_back(entry);
        return Subscription(
            [weakState = std::weak_ptr<State>(m_state), weakEntry = std::weak_ptr<Entry>(entry)] {
                const auto state = weakState.lock();
                const auto entry = weakEntry.lock();
                if (!state || !entry)
                    return;
                entry->connected = false;
                if (state->emitDepth == 0)
                    state->sweep();
            });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tessaroy::platform
