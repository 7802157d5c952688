// An output mapping manager on a presets file of its own and a private notification centre, for the
// editor's tests; snapping off unless a test turns it on, and windows at their default places.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Platform/Settings/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaroy::test {

class OutputMappingEditorFixture : public ::testing::Test {
protected:
    OutputMappingEditorFixture()
        : manager(std::move(*output::OutputMappingManager::make(platform::Device::systemDefault(),
            folder.filePath(QStringLiteral("presets.json")), notifications)))
    {
        manager->snapToEdges = false;
        platform::UserDefaults::standard().remove(QStringLiteral("windowGeometry"));
        observer = notifications.addObserver(output::OutputMappingManager::didChangeNotification,
            [this](const platform::Notification&) { ++posted; });
    }

    QTemporaryDir folder;
    platform::NotificationCenter notifications;
    std::unique_ptr<output::OutputMappingManager> manager;
    platform::Subscription observer;
    int posted = 0;
};

} // namespace tessaroy::test
