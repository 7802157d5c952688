// The screen for the eyedroppers: each pick is held until the test answers it with a colour, a cancel
// or an error, as the desktop would after the user clicked.
#pragma once

#include "Platform/Ui/ScreenColorSampler.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <vector>

namespace tessaroy::test {

class FakeScreenColorSampler final : public platform::ScreenColorSampler {
public:
    bool available = true;

    bool isAvailable() const override { return available; }
    void pickColor(QObject* context, Completion completion) override
    {
        pending.push_back({context, std::move(completion)});
    }

    // Answers the oldest pick.
    void answer(Result result)
    {
        ASSERT_FALSE(pending.empty());
        auto pick = std::move(pending.front());
        pending.erase(pending.begin());
        if (pick.context)
            pick.completion(std::move(result));
    }

    struct Pick {
        QPointer<QObject> context;
        Completion completion;
    };
    std::vector<Pick> pending;
};

} // namespace tessaroy::test
