/*
 * Sends wheel events to a combo box and a slider inside a scrolling column. Without focus the
 * control must keep its value and the column must scroll; with focus the control takes the wheel
 * and the column stays still.
 */
#include "Views/Controls/ScrollColumn.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using tessaroy::views::ScrollColumn;

namespace {

// One notch of the wheel turned towards the user, as over the widget's centre.
void turnWheel(QWidget& widget)
{
    const QPointF centre = QRectF(widget.rect()).center();
    // Qt counts 120 units to a notch, and a negative value scrolls down. The event is delivered
    // synchronously, so its effect can be read straight after the call.
    QWheelEvent wheel(centre, widget.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &wheel);
}

// The 2000 pixels of spacing in an area 200 high guarantee room to scroll.
struct TallColumn {
    TallColumn()
    {
        area.resize(300, 200);
        // Added after the area exists, as panels fill their columns.
        area.column()->addWidget(combo);
        area.column()->addWidget(slider);
        for (int index = 0; index < 3; ++index)
            combo->addItem(QStringLiteral("Choice %1").arg(index));
        slider->setRange(0, 100);
        slider->setValue(50);
        area.column()->addSpacing(2000);
        area.show();
    }

    ScrollColumn area {QMargins(), 0};
    QComboBox* combo = new QComboBox;
    QSlider* slider = new QSlider(Qt::Horizontal);
};

} // namespace

TEST(WheelFocusGuard, AWheelOverAnUnfocusedControlScrollsTheAreaInstead)
{
    TallColumn view;
    for (QWidget* control : {static_cast<QWidget*>(view.combo), static_cast<QWidget*>(view.slider)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // Read afresh for each control, since the first one has already moved the column.
        const int scrolled = view.area.verticalScrollBar()->value();
        turnWheel(*control);
        EXPECT_EQ(view.combo->currentIndex(), 0);
        EXPECT_EQ(view.slider->value(), 50);
        EXPECT_GT(view.area.verticalScrollBar()->value(), scrolled);
        // Strong focus takes in Tab and click but not the wheel, so scrolling past cannot give the
        // control focus.
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);
    }
}

TEST(WheelFocusGuard, AFocusedControlStillTakesTheWheel)
{
    TallColumn view;
    // A widget only has keyboard focus in an active window, so activation must come before
    // setFocus.
    view.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view.area));
    view.combo->setFocus();
    ASSERT_TRUE(view.combo->hasFocus());
    turnWheel(*view.combo);
    EXPECT_EQ(view.combo->currentIndex(), 1);
    EXPECT_EQ(view.area.verticalScrollBar()->value(), 0);
}
