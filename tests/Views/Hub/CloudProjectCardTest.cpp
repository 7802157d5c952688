/*
 * Drives a cloud project card with a hand-moved clock and synthetic mouse events, and reads the
 * outcome from its child widgets by object name. Small helpers build the project value and turn a
 * missing child into a plain answer, so that the tests can check absence as easily as text. The
 * download state runs on the clock passed to the card, so those steps need no waiting. The hover
 * change runs with the clock standing still and is awaited through the event loop instead.
 */
#include "Views/Hub/CloudProjectCard.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Views/Hub/CardLiftEffect.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;
using test::spinUntil;

namespace {

views::CloudProject cloudProject(qint64 fileSize, bool isShared, QStringList collaborators)
{
    return views::CloudProject(QStringLiteral("Spring Concert"),
        QDateTime::currentDateTimeUtc().addSecs(-7200),
        QUrl(QStringLiteral("https://example.test/thumb.png")), fileSize, isShared, std::move(collaborators));
}

QString text(const QWidget& card, const char* name)
{
    const auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Visibility is asked relative to the card because two of the tests never show it: isVisible() is
// false for children of an unshown window, while isVisibleTo() tells whether the child would
// appear with its card. A missing child counts as not shown.
bool shown(const QWidget& card, const char* name)
{
    const auto* widget = card.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(&card);
}

} // namespace

TEST(CloudProjectCard, ShowsTheSizeBadgesAndCollaboratorsItHas)
{
    platform::ManualClock clock;
    // Sizes count in steps of 1024: 1536 / 1024 gives "1.5 kB" and 3 * 1024 * 1024 gives "3.0 MB".
    // Zero and negative sizes leave the size label out altogether, and so does an empty
    // collaborator list with the people label.
    const struct {
        qint64 fileSize;
        bool isShared;
        QStringList collaborators;
        const char* size;
        const char* people;
    } cases[] = {
        {0, false, {}, "<none>", "<none>"},
        {-5, true, {"Ann"}, "<none>", "1 collaborators"},
        {1536, true, {"Ann", "Bob", "Cy"}, "1.5 kB", "3 collaborators"},
        {3 * 1024 * 1024, false, {}, "3.0 MB", "<none>"},
    };
    for (const auto& c : cases) {
        views::CloudProjectCard card(cloudProject(c.fileSize, c.isShared, c.collaborators), clock);
        EXPECT_EQ(text(card, "cloudProjectTitle"), "Spring Concert");
        EXPECT_EQ(text(card, "cloudProjectCaption"), "Cloud Project");
        EXPECT_EQ(text(card, "cloudFileSize"), c.size) << c.fileSize;
        EXPECT_EQ(text(card, "cloudCollaborators"), c.people) << c.fileSize;
        EXPECT_TRUE(shown(card, "cloudBadge"));
        EXPECT_EQ(shown(card, "sharedBadge"), c.isShared);
    }
    // The thumbnail area and the size capsule lie on the secondary colour at a fifth.
    views::CloudProjectCard card(cloudProject(1536, false, {}), clock);
    // HexArgb keeps the alpha in the text, so the search in the style sheet checks the opacity
    // along with the colour.
    const QString fifth
        = views::TahoeDesign::withOpacity(views::HubLabel::secondaryColour(), 0.2).name(QColor::HexArgb);
    for (const char* name : {"cloudThumbnail", "cloudFileSize"})
        EXPECT_TRUE(card.findChild<QWidget*>(QString::fromLatin1(name))->styleSheet().contains(fifth))
            << name;
}

TEST(CloudProjectCard, AClickWaitsTwoSecondsFromTheFirstClick)
{
    platform::ManualClock clock;
    views::CloudProjectCard card(cloudProject(0, false, {}), clock);
    card.resize(300, 260);
    EXPECT_FALSE(shown(card, "cloudDownloadIndicator"));
    QTest::mouseClick(&card, Qt::LeftButton);
    EXPECT_TRUE(card.isDownloading());
    EXPECT_TRUE(shown(card, "cloudDownloadIndicator"));
    EXPECT_FALSE(shown(card, "cloudProjectCaption"));
    EXPECT_TRUE(shown(card, "cloudDownloadSymbol"));
    EXPECT_TRUE(shown(card, "cloudBadge"));

    // The second click comes at 1 s. The wait still ends at 1 s + 999 ms + 1 ms = 2 s; had the
    // click started it afresh, the card would be downloading until 3 s.
    clock.advance(1s);
    QTest::mouseClick(&card, Qt::LeftButton);
    clock.advance(999ms);
    EXPECT_TRUE(card.isDownloading());
    clock.advance(1ms);
    EXPECT_FALSE(card.isDownloading());
    EXPECT_TRUE(shown(card, "cloudProjectCaption"));
    EXPECT_FALSE(shown(card, "cloudDownloadIndicator"));
    // The clock now stands at 3 s, two seconds after the second click, and that click has left
    // nothing behind that changes the state.
    clock.advance(1s);
    EXPECT_FALSE(card.isDownloading());
}

TEST(CloudProjectCard, ThePointerDeepensTheShadowAndShowsTheBorder)
{
    platform::ManualClock clock;
    views::CloudProjectCard card(cloudProject(0, false, {}), clock);
    card.show();
    const QPointF inside(10, 10);
    // The events go straight to the card, so the test does not depend on where the real pointer
    // is.
    QEnterEvent enter(inside, inside, card.mapToGlobal(inside));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovering());
    ASSERT_TRUE(spinUntil([&] { return card.hoverAmount() == 1.0; }));
    // The effect belongs to the card, and the same pointer is read again after the leave event:
    // the card has to adjust this one effect rather than set another, which would delete it.
    const auto* lift = qobject_cast<views::CardLiftEffect*>(card.graphicsEffect());
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->shadow().radius, 8);
    EXPECT_NEAR(lift->shadow().color.alphaF(), 0.15, 0.01);
    EXPECT_DOUBLE_EQ(lift->scale(), 1.02);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.isHovering());
    ASSERT_TRUE(spinUntil([&] { return card.hoverAmount() == 0.0; }));
    EXPECT_EQ(lift->shadow().radius, 4);
    EXPECT_NEAR(lift->shadow().color.alphaF(), 0.05, 0.01);
    EXPECT_DOUBLE_EQ(lift->scale(), 1.0);
}
