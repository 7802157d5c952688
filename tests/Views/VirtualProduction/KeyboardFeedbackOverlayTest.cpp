// The key message card: where it stands in its host, how it looks in the message's colour, and its
// way in and out.
#include "Views/VirtualProduction/KeyboardFeedbackOverlay.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace tessaroy;
using namespace tessaroy::views;

namespace {

// Puts a message card in a shown 900 by 600 host and drives it through the feedback controller, as
// a key press would. The tests set a message or clear the visible flag, then spin the event loop
// until the card has followed. They read its geometry, its presence between 0 and 1, and the
// pixels of a grab.
struct CardStage : ::testing::Test {
    QWidget host;
    KeyboardFeedbackController feedback;
    // Declared after the host and the controller because members are initialised in order and the
    // card takes both.
    KeyboardFeedbackOverlay* card = new KeyboardFeedbackOverlay(feedback, &host);

    CardStage()
    {
        host.resize(900, 600);
        host.show();
    }

    bool fullyIn() const { return card->isVisible() && card->presence() == 1; }
};

TEST_F(CardStage, ItStandsInTheTopRightCornerAndFollowsTheHostsWidth)
{
    feedback.showFeedback(
        QStringLiteral("G - Grab/Move (press X/Y/Z to constrain axis)"), ScreenColors::green);
    ASSERT_TRUE(test::spinUntil([&] { return card->isVisible(); }));
    const auto insets = [&] {
        const QRect placed = card->cardGeometry();
        // The gap on the right, then the one on top: a card 400 wide at x 480 in the 900 wide host
        // leaves 20.
        return std::pair(host.width() - (placed.x() + placed.width()), placed.y());
    };
    EXPECT_EQ(insets(), std::pair(20, 20));
    EXPECT_EQ(card->accessibleName(), "G - Grab/Move (press X/Y/Z to constrain axis)");
    const int longWidth = card->cardGeometry().width();

    host.resize(1300, 700);
    EXPECT_EQ(insets(), std::pair(20, 20)) << "it keeps to the corner as the host grows";

    feedback.showFeedback(QStringLiteral(""), ScreenColors::white);
    ASSERT_TRUE(test::spinUntil([&] { return card->accessibleName().isEmpty(); }));
    EXPECT_LT(card->cardGeometry().width(), longWidth) << "an empty message leaves the symbol alone";
    EXPECT_EQ(insets(), std::pair(20, 20));
}

TEST_F(CardStage, ItsOutlineAndGlowTakeTheMessagesColour)
{
    feedback.showFeedback(QStringLiteral("X - Constrained to X-axis (Red)"), ScreenColors::red, 60);
    ASSERT_TRUE(test::spinUntil([&] { return fullyIn(); }));
    const QImage drawn = card->grab().toImage();
    const int glow = KeyboardFeedbackOverlay::glowRadius;
    const int middle = drawn.height() / 2;
    // The widget is wider than the card by the glow on each side, so this column is the first of
    // the outline and smaller ones lie in the glow.
    const QColor outline = drawn.pixelColor(glow, middle);
    EXPECT_GT(outline.red(), 180) << "the 2 px outline";
    EXPECT_LT(outline.green(), 120);
    const QColor halo = drawn.pixelColor(glow - 3, middle);
    EXPECT_GT(halo.alpha(), 0) << "a glow beyond the card";
    EXPECT_LT(halo.alpha(), 160) << "soft, not solid";
    // Four pixels below the card's top edge, which is past the 2 px outline but still above the
    // text.
    const QColor fill = drawn.pixelColor(drawn.width() / 2, glow + 4);
    EXPECT_LT(fill.red() + fill.green() + fill.blue(), 60) << "a dark card";
    EXPECT_GT(fill.alpha(), 200);
}

TEST_F(CardStage, ItGrowsInFromNinetyPercentAndShrinksOutBeforeItGoes)
{
    feedback.showFeedback(QStringLiteral("R - Rotate"), ScreenColors::orange, 60);
    ASSERT_TRUE(test::spinUntil([&] { return card->isVisible(); }));
    EXPECT_LT(card->presence(), 1) << "it comes in, not at once";
    ASSERT_TRUE(test::spinUntil([&] { return fullyIn(); }));

    feedback.isVisible = false;
    // Waiting for the presence to drop first catches the card on its way out, while it is still
    // visible.
    ASSERT_TRUE(test::spinUntil([&] { return card->presence() < 1; }));
    EXPECT_TRUE(card->isVisible()) << "still there while it shrinks and fades";
    ASSERT_TRUE(test::spinUntil([&] { return !card->isVisible(); }));
    EXPECT_EQ(card->presence(), 0);

    feedback.showFeedback(QStringLiteral("V - Select Tool"), ScreenColors::white, 60);
    EXPECT_TRUE(test::spinUntil([&] { return fullyIn(); })) << "a new message brings it back";
}

} // namespace
