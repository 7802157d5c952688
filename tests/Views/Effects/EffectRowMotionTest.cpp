// The effect rows and parameter cards with motion on, as on a real display: a row added later comes in
// and one removed shrinks away after it has left the list, a parameter section slides in and out, and
// the keyer's controls come and go at once.
#include "Production/SwitcherRig.h"
#include "Views/FakeScreenColorSampler.h"

#include "Effects/ChromaKeyEffect.h"
#include "Effects/EffectsLibrary.h"
#include "Views/Controls/TransitionEffect.h"
#include "Views/Controls/ViewMotion.h"
#include "Views/Effects/ChromaKeyControlsView.h"
#include "Views/Effects/EffectListItemView.h"
#include "Views/Effects/EffectParameterPanel.h"
#include "Views/Effects/EffectParameterSection.h"
#include "Views/Effects/EffectsChainListView.h"

#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaroy;

namespace {

struct EffectRowMotion : ::testing::Test {
    void SetUp() override { views::ViewMotion::setInstant(false); }
    void TearDown() override { views::ViewMotion::setInstant(std::nullopt); }

    static bool moving(QWidget* widget)
    {
        return qobject_cast<views::TransitionEffect*>(widget->graphicsEffect());
    }

    test::SwitcherRig rig;
    test::FakeScreenColorSampler sampler;
};

TEST_F(EffectRowMotion, RowsAndSectionsComeAndGo)
{
    const effects::SharedEffectChain chain = rig.effects->getPreviewEffectChain();
    chain->addEffect(effects::EffectsLibrary::createEffect(QStringLiteral("Pixelate")));
    views::EffectsChainListView list(chain, views::EffectOutputType::preview, sampler);
    list.show();
    views::EffectListItemView* first = list.rows().at(0);
    EXPECT_FALSE(moving(first));

    chain->addEffect(
        effects::EffectsLibrary::createEffect(QString::fromLatin1(effects::ChromaKeyEffect::displayName)));
    ASSERT_EQ(list.rows().size(), 2u);
    views::EffectListItemView* keyRow = list.rows().at(1);
    EXPECT_TRUE(moving(keyRow));
    EXPECT_TRUE(test::spinUntil([&] { return !moving(keyRow); }));

    first->setExpanded(true);
    auto* section = first->findChild<views::EffectParameterSection*>();
    ASSERT_TRUE(section);
    EXPECT_TRUE(moving(section));
    first->setExpanded(false);
    // Still there while it slides away, then gone.
    const QPointer<views::EffectParameterSection> leaving = section;
    EXPECT_TRUE(leaving);
    EXPECT_FALSE(leaving->isEnabled());
    EXPECT_TRUE(test::spinUntil([&] { return !leaving; }));

    keyRow->setExpanded(true);
    auto* keyer = keyRow->findChild<views::ChromaKeyControlsView*>();
    ASSERT_TRUE(keyer);
    EXPECT_FALSE(moving(keyer->parentWidget()));

    // Out of the list at once; the widget shrinks away, out of reach.
    const QPointer<views::EffectListItemView> removed = first;
    chain->removeEffect(0);
    ASSERT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.rows().at(0), keyRow);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->isEnabled());
    EXPECT_TRUE(moving(removed));
    EXPECT_TRUE(test::spinUntil([&] { return !removed; }));
}

TEST_F(EffectRowMotion, ACardsSectionSlidesAsItCollapsesAndExpands)
{
    views::EffectParameterPanel card(
        effects::EffectsLibrary::createEffect(QStringLiteral("Gaussian Blur")), sampler);
    card.show();
    // Built expanded, still.
    ASSERT_TRUE(card.section());
    EXPECT_FALSE(moving(card.section()));

    const QPointer<views::EffectParameterSection> leaving = card.section();
    card.headerButton()->click();
    EXPECT_FALSE(card.isExpanded());
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(leaving->isEnabled());
    EXPECT_TRUE(moving(leaving));
    EXPECT_TRUE(test::spinUntil([&] { return !leaving; }));

    card.headerButton()->click();
    ASSERT_TRUE(card.section());
    EXPECT_TRUE(moving(card.section()));
    EXPECT_TRUE(test::spinUntil([&] { return !moving(card.section()); }));

    views::EffectParameterPanel keyCard(
        effects::EffectsLibrary::createEffect(QString::fromLatin1(effects::ChromaKeyEffect::displayName)),
        sampler);
    keyCard.show();
    const QPointer<views::EffectParameterSection> keyer = keyCard.section();
    keyCard.headerButton()->click();
    // Gone at once: hidden, and deleted on the next turn.
    ASSERT_TRUE(keyer);
    EXPECT_TRUE(keyer->isHidden());
    EXPECT_FALSE(moving(keyer));
    keyCard.headerButton()->click();
    ASSERT_TRUE(keyCard.section());
    EXPECT_FALSE(moving(keyCard.section()));
}

} // namespace
