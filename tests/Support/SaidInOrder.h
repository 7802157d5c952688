// Whether lines of a captured log begin, in the given order, with the given texts; names the first
// one not found. For the tests of the console lines of a start, a stop and a failure.
#pragma once

#include "Platform/Log/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tessaroy::test {

inline ::testing::AssertionResult saidInOrder(
    const platform::LogCapture& capture, const std::vector<QString>& beginnings)
{
    const std::vector<platform::LogCapture::Entry> entries = capture.entries();
    auto entry = entries.begin();
    for (const QString& beginning : beginnings) {
        entry = std::find_if(
            entry, entries.end(), [&](const auto& said) { return said.text.startsWith(beginning); });
        if (entry == entries.end())
            return ::testing::AssertionFailure()
                << "not said, or not in this order: " << beginning.toStdString();
        ++entry;
    }
    return ::testing::AssertionSuccess();
}

} // namespace tessaroy::test
