/*
 * Checks that widgets and menus get accessible names from their visible text and keep them in step
 * with it. For shown widgets the names arrive through the event loop, so the test spins until they
 * appear; a direct call names a tree that was never shown, and menus are expected to be named at
 * once. Names set by hand must stay untouched.
 */
#include "Platform/Ui/AccessibleNames.h"

#include "Support/EventLoop.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using tessaroy::platform::AccessibleNames;

TEST(AccessibleNames, ControlsCarryTheirVisibleTextAndFollowChanges)
{
    AccessibleNames::install();
    // A second install must do no harm, since several callers may ask for it.
    AccessibleNames::install();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("&Go Live"));
    // In button text a doubled ampersand stands for a literal one and a single one marks the
    // shortcut key, so this reads "Record & Stream" while "&Go Live" loses its mark.
    auto* check = new QCheckBox(QStringLiteral("Record && Stream"));
    auto* label = new QLabel(QStringLiteral("<b>No</b> Program"));
    // A label without a buddy shows its ampersand as it is, so stripping it as a shortcut mark
    // would wrongly give "QA".
    auto* plain = new QLabel(QStringLiteral("Q&A"));
    auto* named = new QPushButton(QStringLiteral("x"));
    named->setAccessibleName(QStringLiteral("Close Panel"));
    for (QWidget* widget : {static_cast<QWidget*>(button), static_cast<QWidget*>(check),
             static_cast<QWidget*>(label), static_cast<QWidget*>(plain), static_cast<QWidget*>(named)})
        layout->addWidget(widget);
    window.show();

    // Only the button is waited for. The other widgets are read straight after it, so they have to
    // be named by then as well.
    EXPECT_TRUE(
        tessaroy::test::spinUntil([&] { return button->accessibleName() == QStringLiteral("Go Live"); }));
    EXPECT_EQ(check->accessibleName(), QStringLiteral("Record & Stream"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("No Program"));
    EXPECT_EQ(plain->accessibleName(), QStringLiteral("Q&A"));
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Close Panel"));

    button->setText(QStringLiteral("End Stream"));
    EXPECT_TRUE(
        tessaroy::test::spinUntil([&] { return button->accessibleName() == QStringLiteral("End Stream"); }));
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Close Panel"));
}

TEST(AccessibleNames, EnsureNamesAHiddenTreeAndMenusFollowTheirTitles)
{
    AccessibleNames::install();
    QWidget root;
    auto* button = new QPushButton(QStringLiteral("Retry"), &root);
    // The root is never shown and no loop runs here, so the names must be in place when the call
    // returns.
    AccessibleNames::ensureAccessibleNames(&root);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Retry"));

    QMenuBar bar;
    QMenu* menu = bar.addMenu(QStringLiteral("&File"));
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("File"));
    menu->setTitle(QStringLiteral("&Project"));
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Project"));
}
