// Key grabs kept in a list; a test presses a combination and it reaches the controller when grabbed.
#pragma once

#include "Control/Hotkeys/KeyGrabber.h"

#include <QList>

namespace tessaroy::test {

class FakeKeyGrabber final : public control::KeyGrabber {
public:
    struct State {
        std::optional<QString> unavailable;
        QList<control::KeyCombination> refused;
        QList<control::KeyCombination> grabbed;
        int grabCalls = 0;
    };

    explicit FakeKeyGrabber(State& state)
        : state_(state)
    {
    }

    std::optional<QString> unavailableReason() const override { return state_.unavailable; }
    std::expected<void, QString> grab(control::KeyCombination combination) override
    {
        ++state_.grabCalls;
        if (state_.refused.contains(combination))
            return std::unexpected(QStringLiteral("another program holds this combination"));
        state_.grabbed.append(combination);
        return {};
    }
    void ungrabAll() override { state_.grabbed.clear(); }

    // True when the press was grabbed, so no application would see it.
    bool press(control::KeyCombination combination)
    {
        if (!state_.grabbed.contains(combination))
            return false;
        pressed(combination);
        return true;
    }

private:
    State& state_;
};

} // namespace tessaroy::test
