// An output mapping manager on a presets file of its own and a private notification centre, for the
// editor's tests; snapping off unless a test turns it on, and windows at their default places.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Platform/Settings/UserDefaults.h"
#include "Support/PresetSaves.h"
#include "Support/PresetSavesFinished.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tessaroy::test {

class OutputMappingEditorFixture : public ::testing::Test {
protected:
    OutputMappingEditorFixture()
        : manager(std::move(*output::OutputMappingManager::make(platform::Device::systemDefault(),
            folder.filePath(QStringLiteral("presets.json")), notifications)))
    {
        // The built-in presets a first start writes are in the file before a test looks.
        waitForPresetSaves(*manager);
        manager->snapToEdges = false;
        platform::UserDefaults::standard().remove(QStringLiteral("windowGeometry"));
        observer = notifications.addObserver(output::OutputMappingManager::didChangeNotification,
            [this](const platform::Notification&) { ++posted; });
    }

    // Positions typed into the card or the panel at a box size of 1 or 0.5 on the 1920 by 1080 canvas,
    // the note each leaves and the pixel value then in force.
    struct TypedPosition {
        double size;
        bool x;
        const char* typed;
        QString said;
        double held;
    };
    static std::vector<TypedPosition> typedPositions()
    {
        return {
            {1.0, true, "200",
                "X 200 is off the screen: at this size the output fills the screen, so X stays 0.", 0},
            {1.0, false, "0", "", 0},
            {0.5, false, "900", "Y 900 is off the screen: at this size Y runs from 0 to 540, so it is 540.",
                540},
            {0.5, true, "-20", "X -20 is off the screen: at this size X runs from 0 to 960, so it is 0.", 0},
            {0.5, true, "100", "", 100},
        };
    }

    QTemporaryDir folder;
    PresetSavesFinished savesFinished;
    platform::NotificationCenter notifications;
    std::unique_ptr<output::OutputMappingManager> manager;
    platform::Subscription observer;
    int posted = 0;
};

} // namespace tessaroy::test
