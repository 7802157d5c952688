// The open input streams of an actor's sources, one per source id, each with the cancellation of the
// loop that reads it. Every stream keeps the table's channel policy. Opening an id closes its previous stream
// first; closing finishes the stream (values already queued stay readable) and cancels its loop. Owned by one
// engine and touched only on its executor.
#pragma once

#include "Platform/Runtime/CancellationSource.h"
#include "Platform/Runtime/Channel.h"

#include <QString>

#include <map>
#include <memory>

namespace tessaroy::audio {

template<class Input>
class SourceStreamTable {
public:
    using Stream = std::shared_ptr<platform::Channel<Input>>;

    explicit SourceStreamTable(platform::ChannelPolicy policy = platform::ChannelPolicy::fifo)
        : policy_(policy)
    {
    }

    struct Opened {
        Stream input;
        platform::CancellationToken cancellation;
    };

    Opened open(const QString& sourceID)
    {
        close(sourceID);
        Entry& entry = entries_[sourceID];
        entry.input = std::make_shared<platform::Channel<Input>>(policy_);
        return {entry.input, entry.cancellation.token()};
    }

    void close(const QString& sourceID)
    {
        const auto entry = entries_.find(sourceID);
        if (entry == entries_.end())
            return;
        entry->second.input->finish();
        entry->second.cancellation.cancel();
        entries_.erase(entry);
    }

    void closeAll()
    {
        while (!entries_.empty())
            close(entries_.begin()->first);
    }

    // Null when the source is not open.
    Stream input(const QString& sourceID) const
    {
        const auto entry = entries_.find(sourceID);
        return entry == entries_.end() ? nullptr : entry->second.input;
    }

    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        Stream input;
        platform::CancellationSource cancellation;
    };

    const platform::ChannelPolicy policy_;
    std::map<QString, Entry> entries_;
};

} // namespace tessaroy::audio
