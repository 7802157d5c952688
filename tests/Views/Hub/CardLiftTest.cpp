/*
 * Checks how the hub's cards lift under the pointer, in numbers and in pixels. The first test
 * sends enter and leave events to three kinds of card and follows the hover amount into the lift
 * effect's scale and shadow. The second sets the amount directly and compares a reused card's
 * picture with that of a newly built one.
 */
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Hub/CardLiftEffect.h"
#include "Views/Hub/CloudProjectCard.h"
#include "Views/Hub/ProjectCard.h"
#include "Views/NewProject/TemplatePreviewCard.h"

#include <QApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tessaroy;
using test::spinUntil;

namespace {

// Delivers the event straight to the card through sendEvent(), which returns after it is handled.
// The caller can therefore look at the first moment of the motion without a real cursor.
void hover(QWidget& card, bool entering)
{
    if (entering) {
        const QPointF inside(10, 10);
        QEnterEvent enter(inside, inside, card.mapToGlobal(inside));
        QApplication::sendEvent(&card, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&card, &leave);
    }
}

} // namespace

TEST(CardLift, EveryHubCardGrowsTowardsThePointerOverAFifthOfASecond)
{
    platform::ManualClock clock;
    // The factories run inside the loop, after motion has been switched on, and the clock they
    // borrow is declared first so it outlives the cards.
    const struct {
        const char* name;
        std::function<std::unique_ptr<views::HoverCard>()> make;
        double restShadow, liftedShadow;
    } cards[] = {
        {"cloud project",
            [&] {
                return std::make_unique<views::CloudProjectCard>(
                    views::CloudProject(
                        QStringLiteral("Concert"), QDateTime::currentDateTimeUtc(), QUrl(), 0, false, {}),
                    clock);
            },
            4, 8},
        {"recent project",
            [] {
                return std::make_unique<views::ProjectCard>(
                    project::RecentProject(QUuid::createUuid(), QStringLiteral("Late Show"), QUrl()),
                    views::ProjectCallbacks {[](auto&) {}, [](auto&) {}, [](auto&) {}});
            },
            4, 8},
        {"template",
            [] {
                return std::make_unique<views::TemplatePreviewCard>(
                    project::ProjectTemplate::news, [](project::ProjectTemplate) {});
            },
            3, 6},
    };
    views::ViewMotion::setInstant(false);
    for (const auto& entry : cards) {
        SCOPED_TRACE(entry.name);
        auto card = entry.make();
        card->resize(240, 200);
        card->show();
        auto* lift = qobject_cast<views::CardLiftEffect*>(card->graphicsEffect());
        ASSERT_NE(lift, nullptr);
        EXPECT_EQ(lift->scale(), 1.0);
        EXPECT_EQ(lift->shadow().radius, entry.restShadow);

        hover(*card, true);
        // Read before the event loop runs again: an amount already at 1 would mean the card
        // jumped.
        EXPECT_LT(card->hoverAmount(), 1.0) << "the card eases towards the pointer";
        ASSERT_TRUE(spinUntil([&] { return card->hoverAmount() == 1.0; }));
        EXPECT_DOUBLE_EQ(lift->scale(), 1.02);
        EXPECT_EQ(lift->shadow().radius, entry.liftedShadow);
        // The growth is painted, not laid out: at 1.02 the card looks 244.8 wide, yet its
        // neighbours must not move.
        EXPECT_EQ(card->size(), QSize(240, 200)) << "the layout size stays";

        hover(*card, false);
        EXPECT_GT(card->hoverAmount(), 0.0);
        ASSERT_TRUE(spinUntil([&] { return card->hoverAmount() == 0.0; }));
        EXPECT_EQ(lift->scale(), 1.0);
    }
    views::ViewMotion::setInstant(std::nullopt);
}

TEST(CardLift, ALiftedCardPaintsItsShadowForItsSizeAndAmountNow)
{
    // Fixed id and title, so two cards differ in size and amount alone. The offset of 30 leaves
    // room in the frame for the shadow.
    const auto makeCard = [](QWidget& frame, QSize size, double amount) {
        auto* card = new views::ProjectCard(
            project::RecentProject(
                QUuid::fromString(QStringLiteral("{5b1c5f0e-3a3b-4d43-9d4e-2c8c7d0e2a11}")),
                QStringLiteral("Late Show"), QUrl()),
            views::ProjectCallbacks {[](auto&) {}, [](auto&) {}, [](auto&) {}}, &frame);
        card->setGeometry(QRect(QPoint(30, 30), size));
        qobject_cast<views::CardLiftEffect*>(card->graphicsEffect())->setAmount(amount);
        return card;
    };
    const auto picture = [](QWidget& frame) { return frame.grab().toImage(); };
    QWidget changed;
    changed.resize(320, 280);
    views::ProjectCard* card = makeCard(changed, QSize(240, 200), 1.0);
    changed.show();
    // Painted once at the first size, so a shadow kept from this picture would show up as a
    // difference later.
    picture(changed);

    const struct {
        QSize size;
        double amount;
    } steps[] = {{{200, 160}, 1.0}, {{200, 160}, 0.0}, {{240, 200}, 0.5}};
    // The card carries its state from step to step: first the size changes alone, then the amount
    // alone, then both.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.amount);
        card->resize(step.size);
        qobject_cast<views::CardLiftEffect*>(card->graphicsEffect())->setAmount(step.amount);
        QWidget fresh;
        fresh.resize(changed.size());
        makeCard(fresh, step.size, step.amount);
        fresh.show();
        EXPECT_EQ(picture(changed), picture(fresh));
    }
}
