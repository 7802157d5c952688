/*
 * Checks the order in which a Published property announces a change and what can be read at each
 * step. On a change the owner's objectWillChange fires first, then the property's willChange, then
 * the value is stored and didChange fires. The slots read the property back while they run, which
 * shows whether the old or the new value is in place.
 */
#include "Platform/Observe/Published.h"
#include "Platform/Observe/ObservableObject.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

using namespace tessaroy::platform;

namespace {

struct Switcher : ObservableObject {
    // Passing this links the property to its owner, whose objectWillChange then fires on its
    // changes too.
    Published<QString> programSource {this, QStringLiteral("camera 1")};
};

} // namespace

TEST(PublishedTest, AnnouncesBeforeStoringThenReportsTheStoredValue)
{
    // An assignment, and an exchange that also hands back the value it replaced.
    for (const bool exchanged : {false, true}) {
        Switcher switcher;
        std::vector<QString> events;
        // The connection lasts only as long as the returned object, so each one is kept in a local
        // although its name is not used again.
        auto onObject = switcher.objectWillChange.connect(
            [&] { events.push_back(QStringLiteral("object sees ") + switcher.programSource.get()); });
        auto onWill = switcher.programSource.willChange.connect([&](const QString& next) {
            events.push_back(
                QStringLiteral("will: ") + switcher.programSource.get() + QStringLiteral(" -> ") + next);
        });
        auto onDid = switcher.programSource.didChange.connect([&](const QString& now) {
            events.push_back(
                QStringLiteral("did: ") + now + QStringLiteral("/") + switcher.programSource.get());
        });

        if (exchanged)
            EXPECT_EQ(switcher.programSource.exchange(QStringLiteral("media")), QStringLiteral("camera 1"));
        else
            switcher.programSource = QStringLiteral("media");

        EXPECT_EQ(events,
            (std::vector<QString> {QStringLiteral("object sees camera 1"),
                QStringLiteral("will: camera 1 -> media"), QStringLiteral("did: media/media")}));
        // Reads the value through the conversion to a const reference instead of get().
        EXPECT_EQ(static_cast<const QString&>(switcher.programSource), QStringLiteral("media"));
    }
}

TEST(PublishedTest, AReleaseHandsTheValueOutUnannounced)
{
    Switcher switcher;
    int changes = 0;
    auto onObject = switcher.objectWillChange.connect([&] { ++changes; });
    auto onDid = switcher.programSource.didChange.connect([&](const QString&) { ++changes; });

    // Unlike exchange(), this takes the value out without firing a signal, so observers are not
    // told that the property is now empty.
    EXPECT_EQ(switcher.programSource.release(), QStringLiteral("camera 1"));

    EXPECT_TRUE(switcher.programSource.get().isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST(PublishedTest, AnnouncesEveryAssignmentEvenOfAnEqualValue)
{
    Switcher switcher;
    // Has no owner, so only its own signals can report a change.
    Published<int> standalone {3};
    int objectChanges = 0;
    int standaloneChanges = 0;
    auto onObject = switcher.objectWillChange.connect([&] { ++objectChanges; });
    auto onStandalone = standalone.willChange.connect([&](int) { ++standaloneChanges; });

    // The property already holds this text. Values are not compared, so the two calls count as two
    // changes, and observers that care must compare for themselves.
    switcher.programSource.set(QStringLiteral("camera 1"));
    switcher.programSource.set(QStringLiteral("camera 1"));
    standalone = 3;

    EXPECT_EQ(objectChanges, 2);
    EXPECT_EQ(standaloneChanges, 1);
    EXPECT_EQ(standalone.get(), 3);
}
