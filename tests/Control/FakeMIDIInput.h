// MIDI sources named by the test; bytes sent through it arrive as from the connected one.
#pragma once

#include "Control/MIDI/MIDIInput.h"

namespace tessaroy::test {

// Stands in for a MIDI port list and a connection. The State belongs to the test, which must keep
// it alive longer than this object, and lets it set sources and read the connection after the
// input has been handed to a controller. A refused connect() leaves the earlier connection in
// place, so a test can tell whether the controller let go of it. send() works without any
// connection.
class FakeMIDIInput final : public control::MIDIInput {
public:
    struct State {
        std::optional<QString> unavailable;
        QStringList sources;
        QStringList refused;
        QString connected;
    };

    explicit FakeMIDIInput(State& state)
        : state_(state)
    {
    }

    std::optional<QString> unavailableReason() const override { return state_.unavailable; }
    QStringList sourceNames() override { return state_.sources; }
    std::expected<void, QString> connect(const QString& sourceName) override
    {
        if (state_.refused.contains(sourceName) || !state_.sources.contains(sourceName))
            return std::unexpected(QStringLiteral("refused"));
        state_.connected = sourceName;
        return {};
    }
    void disconnect() override { state_.connected.clear(); }

    void send(const QByteArray& bytes) { received(bytes); }

private:
    State& state_;
};

} // namespace tessaroy::test
