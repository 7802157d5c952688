/*
 * Drives the pixel card for a mapping's position, size, scale and opacity through its own widgets
 * and checks the result in the shared manager, then in the card. Input runs from a widget to the
 * manager's current mapping, which stores position and size as fractions of the canvas, and comes
 * back to the widgets as pixels or percentages. Manager state is read straight after an input,
 * while texts and field values are read after the event loop has run. Several tests set the size
 * or the aspect lock first, because both decide which values the manager will accept.
 */
#include "Views/OutputMapping/AdvancedXYWHControls.h"

#include "OutputMappingEditorFixture.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/OutputMapping/ScrubbableValueField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using tessaroy::output::MappingParameter;
using tessaroy::output::OutputMapping;
using tessaroy::views::AdvancedXYWHControls;

namespace {

// The fixture base supplies the manager that the card edits and the posted counter that some tests
// reset before an action. Both type overloads go through the real label and editor, so they
// exercise parsing and limits as well as the final setter.
class AdvancedXYWHControlsTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    // As the operator types: a double click on the value, the number, Return.
    void type(AdvancedXYWHControls& card, MappingParameter parameter, const QString& text)
    {
        tessaroy::views::ScrubbableValueField* field = card.field(parameter);
        QTest::mouseDClick(field->label(), Qt::LeftButton);
        field->editor()->setText(text);
        // Setting the text alone commits nothing in these tests; Return ends the edit. The events
        // are then processed so that the card has caught up before a caller reads it.
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void type(AdvancedXYWHControls& card, MappingParameter parameter, double pixels)
    {
        // QString::number keeps six significant digits by default, enough for the whole pixel
        // values used here: 0.25 * 1080 is typed as 270.
        type(card, parameter, QString::number(pixels));
    }
};

TEST_F(AdvancedXYWHControlsTest, PixelFieldsRoundTripThroughTheManager)
{
    AdvancedXYWHControls card(*manager);
    EXPECT_EQ(card.field(MappingParameter::width)->label()->text(), QStringLiteral("1920px"));
    EXPECT_EQ(card.field(MappingParameter::height)->label()->text(), QStringLiteral("1080px"));
    // A new mapping starts with its aspect ratio locked. Unlocking it lets width and height be
    // typed independently, so 960 by 270 can stand although it is not the starting shape.
    manager->toggleAspectRatioLock();
    struct Case {
        MappingParameter parameter;
        double pixels;
        double normalised;
    };
    // The pixels are divided by the canvas side: 960 / 1920 = 0.5 and 270 / 1080 = 0.25. The sizes
    // come before the positions on purpose. A box that fills the canvas has no room to move,
    // whereas one of 0.5 by 0.25 can take x at 0.25 and y at 0.1.
    const Case cases[] = {
        {MappingParameter::width, 960, 0.5},
        {MappingParameter::height, 270, 0.25},
        {MappingParameter::positionX, 480, 0.25},
        {MappingParameter::positionY, 108, 0.1},
    };
    for (const Case& c : cases) {
        type(card, c.parameter, c.pixels);
        const auto& mapping = manager->currentMapping.get();
        const double value = c.parameter == MappingParameter::width ? mapping.size.width()
            : c.parameter == MappingParameter::height               ? mapping.size.height()
            : c.parameter == MappingParameter::positionX            ? mapping.position.x()
                                                                    : mapping.position.y();
        EXPECT_NEAR(value, c.normalised, 1e-9) << tessaroy::output::displayName(c.parameter).toStdString();
        // The way back is compared exactly, so converting to a fraction and back must not leave
        // the field a hair off the number typed.
        EXPECT_EQ(card.field(c.parameter)->value(), c.pixels);
    }
    // W and H are before scale.
    manager->setScale(2);
    QApplication::processEvents();
    // At scale 2 the drawn box is twice as wide, yet the field stays at 960px because it shows the
    // stored size of 0.5 * 1920.
    EXPECT_EQ(card.field(MappingParameter::width)->label()->text(), QStringLiteral("960px"));
    // Changed elsewhere, shown here.
    manager->setScale(1);
    manager->setPosition({0.5, 0.5});
    QApplication::processEvents();
    // With a width of 0.5 the box just fits at x = 0.5, so the position is kept as given and reads
    // 0.5 * 1920 = 960.
    EXPECT_EQ(card.field(MappingParameter::positionX)->value(), 960);
}

TEST_F(AdvancedXYWHControlsTest, TypedSizesAreKeptWithinTheCanvas)
{
    AdvancedXYWHControls card(*manager);
    manager->toggleAspectRatioLock();
    // 0 becomes the field's 1 px, which the manager raises to its smallest box.
    type(card, MappingParameter::width, 0);
    EXPECT_DOUBLE_EQ(
        manager->currentMapping->size.width(), tessaroy::output::OutputMappingManager::minimumSize);
    // Height is first moved away from its starting 1.0. Otherwise the next check would pass even
    // if typing 5000 did nothing.
    type(card, MappingParameter::height, 0.25 * 1080);
    // 5000 / 1080 is about 4.6 canvases, which is held at one whole canvas.
    type(card, MappingParameter::height, 5000);
    EXPECT_DOUBLE_EQ(manager->currentMapping->size.height(), 1.0);
    // The edits above may have raised the counter, so it is cleared to watch the next one alone.
    posted = 0;
    // The unit belongs to the label and not to the input: text that is not a plain number is
    // dropped without a change being posted.
    type(card, MappingParameter::width, QStringLiteral("12px"));
    EXPECT_EQ(posted, 0);
}

// The card explains a position held at an edge in the panel's words (the same table of cases), and
// the value shown is the one the note names.
TEST_F(AdvancedXYWHControlsTest, ATypedPositionTheScreenCannotHoldIsExplainedAsThePanelDoes)
{
    AdvancedXYWHControls card(*manager);
    for (const TypedPosition& each : typedPositions()) {
        // The size goes in before the position is typed, since the room left depends on it: a box
        // of size s can start no further along than 1 - s.
        manager->setSize(QSizeF(each.size, each.size));
        const MappingParameter parameter = each.x ? MappingParameter::positionX : MappingParameter::positionY;
        type(card, parameter, QString::fromLatin1(each.typed));
        EXPECT_EQ(card.positionNote()->text(), each.said) << each.typed;
        // The card is never shown here, so isVisible would be false for any child. isVisibleTo
        // asks whether the note would appear once the card does, which ties its visibility to
        // having something to say.
        EXPECT_EQ(card.positionNote()->isVisibleTo(&card), !each.said.isEmpty()) << each.typed;
        EXPECT_EQ(card.field(parameter)->value(), each.held) << each.typed;
    }
}

TEST_F(AdvancedXYWHControlsTest, TheAspectLockAndTheButtonsGoThroughTheManager)
{
    AdvancedXYWHControls card(*manager);
    EXPECT_EQ(card.aspectLock()->toolTip(), QStringLiteral("Lock aspect ratio"));
    EXPECT_EQ(card.aspectLock()->property("symbolName").toString(), QStringLiteral("link"));
    // A copy taken before the click, so that unlocking can be shown to leave the size as it was.
    const OutputMapping before = manager->currentMapping;
    posted = 0;
    // click() runs its handlers before it returns, so the manager can be checked at once. The
    // button's checked state and symbol are read after the events are processed.
    card.aspectLock()->click();
    EXPECT_FALSE(manager->currentMapping->aspectRatioLocked);
    EXPECT_EQ(manager->currentMapping->size, before.size);
    EXPECT_EQ(posted, 1);
    QApplication::processEvents();
    EXPECT_FALSE(card.aspectLock()->isChecked());
    EXPECT_EQ(card.aspectLock()->property("symbolName").toString(), QStringLiteral("link.slash"));

    std::vector<OutputMapping> moved;
    // Records the mapping passed with each signal. The slider moves below must add nothing to this
    // list, which is why its final size is two and not four.
    QObject::connect(&card, &AdvancedXYWHControls::movedByButton,
        [&](const OutputMapping& from) { moved.push_back(from); });
    // Moves the scale away from 1 so that the Fit button has something to undo; the opacity move
    // below does the same for Reset.
    card.scaleSlider()->moveTo(0.5);
    EXPECT_DOUBLE_EQ(manager->currentMapping->scale, 0.5);
    card.findChild<QPushButton*>(QStringLiteral("transformFitButton"))->click();
    EXPECT_DOUBLE_EQ(manager->currentMapping->scale, 1);
    card.opacitySlider()->moveTo(0.25);
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 0.25f);
    card.findChild<QPushButton*>(QStringLiteral("transformResetButton"))->click();
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 1);
    // Each button tells the views where the mapping jumped from.
    ASSERT_EQ(moved.size(), 2u);
    // The signal carries the mapping from before the jump: scale 0.5 ahead of Fit, opacity 0.25
    // ahead of Reset.
    EXPECT_DOUBLE_EQ(moved[0].scale, 0.5);
    EXPECT_FLOAT_EQ(moved[1].opacity, 0.25f);
}

TEST_F(AdvancedXYWHControlsTest, ReadOutsShowTheWholePercentAndTheScaleSliderStopsAtThree)
{
    AdvancedXYWHControls card(*manager);
    EXPECT_EQ(card.scaleSlider()->maximum(), 3.0);
    // Percentages are cut down, not rounded, so 0.999 reads 99%. Cutting must still allow for
    // binary fractions: 0.29 * 100 comes out as 28.999999999999996 in double, and the read-out has
    // to say 29%. The last row goes past the slider's own limit.
    const struct {
        double scale;
        float opacity;
        const char* scaleRead;
        const char* opacityRead;
    } cases[] {
        {1, 1, "100%", "100%"},
        {1.234, 0.999f, "123%", "99%"},
        {0.29, 0.29f, "29%", "29%"},
        {4, 0, "400%", "0%"},
    };
    for (const auto& each : cases) {
        manager->setScale(each.scale);
        manager->setOpacity(each.opacity);
        QApplication::processEvents();
        EXPECT_EQ(card.scaleSlider()->readoutText(), QString::fromLatin1(each.scaleRead)) << each.scale;
        EXPECT_EQ(card.opacitySlider()->readoutText(), QString::fromLatin1(each.opacityRead)) << each.opacity;
    }
    // Scale is still 4 from the last row. The handle rests at its end while the read-out goes on
    // giving the true 400%.
    EXPECT_EQ(card.scaleSlider()->slider()->value(), card.scaleSlider()->slider()->maximum());
}

TEST_F(AdvancedXYWHControlsTest, ShiftTurnsPrecisionModeOnWhileHeldAndTheToggleSaysWhich)
{
    AdvancedXYWHControls card(*manager);
    EXPECT_EQ(card.precision()->text(), QStringLiteral("NORM"));
    EXPECT_EQ(card.precision()->toolTip(), QStringLiteral("Toggle precision mode (Shift key)"));
    // The event is sent straight to the card, so the test needs neither a shown window nor
    // keyboard focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&card, &press);
    EXPECT_TRUE(manager->precisionMode);
    // Precision mode works by lowering this factor, which multiplies the distance of a scrub.
    EXPECT_EQ(manager->scrubSensitivity.get(), 0.2);
    QApplication::processEvents();
    EXPECT_EQ(card.precision()->text(), QStringLiteral("PREC"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&card, &release);
    EXPECT_FALSE(manager->precisionMode);
    QApplication::processEvents();
    EXPECT_EQ(card.precision()->text(), QStringLiteral("NORM"));

    // Unlike the key, a click leaves precision on with nothing held down.
    card.precision()->click();
    EXPECT_TRUE(manager->precisionMode);
    QApplication::processEvents();
    EXPECT_EQ(card.precision()->text(), QStringLiteral("PREC"));
}

TEST_F(AdvancedXYWHControlsTest, AHintNamesThePixelFieldUnderThePointerUntilItLeaves)
{
    AdvancedXYWHControls card(*manager);
    card.show();
    auto* hint = card.findChild<QWidget*>(QStringLiteral("transformHoverHint"));
    ASSERT_TRUE(hint);
    // Gives the hint's texts, or an empty list while it is hidden, so one comparison covers both
    // visibility and wording.
    const auto shown = [&] {
        QStringList texts;
        if (hint->isVisibleTo(&card))
            for (const QLabel* label : hint->findChildren<QLabel*>())
                texts << label->text();
        return texts;
    };
    EXPECT_TRUE(shown().isEmpty());
    const auto send = [](QObject* target, QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(target, &event);
    };
    send(card.field(MappingParameter::positionX), QEvent::Enter);
    EXPECT_EQ(shown(),
        (QStringList {QStringLiteral("Hover to scrub Position X"), QStringLiteral("Shift = Precision")}));
    // Over the field's own value, still the field.
    send(card.field(MappingParameter::positionX)->label(), QEvent::Enter);
    // Height is entered before position X has been left, the order that the late Leave below
    // depends on.
    send(card.field(MappingParameter::height), QEvent::Enter);
    // value(0) yields an empty string if the hint is hidden, so a failure is reported instead of
    // reading past the end of the list.
    EXPECT_EQ(shown().value(0), QStringLiteral("Hover to scrub Height"));
    // This Leave arrives after the pointer has already entered height. Clearing the hint on any
    // Leave would blank it here; it may go only when the field it names is left.
    send(card.field(MappingParameter::positionX), QEvent::Leave);
    EXPECT_FALSE(shown().isEmpty()) << "leaving a field the pointer is no longer on changes nothing";
    send(card.field(MappingParameter::height), QEvent::Leave);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AdvancedXYWHControlsTest, DraggingTheValueScrubsOnePixelPerPointAndAFifthWithShift)
{
    AdvancedXYWHControls card(*manager);
    QLabel* value = card.field(MappingParameter::positionX)->label();
    // Half a canvas wide and placed at 0, the box has room to move right. At full width the
    // position would be held at 0 and the drag would show nothing.
    manager->updateMapping(OutputMapping(QPointF(0, 0), QSizeF(0.5, 0.5), 0, 1));
    QApplication::processEvents();
    const auto send = [&](QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The fourth argument is the button that caused the event and the fifth the buttons still
        // down, which is why a release passes none.
        QMouseEvent event(type, QPointF(x, 5), value->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(value, &event);
    };
    send(QEvent::MouseButtonPress, 10);
    EXPECT_TRUE(manager->isScrubbingX);
    EXPECT_EQ(manager->scrubStartValue.get(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(card.field(MappingParameter::positionX)->isActive());
    // From 10 to 106 is 96 points, so 96 pixels at the normal rate: 96 / 1920 = 0.05.
    send(QEvent::MouseMove, 106);
    EXPECT_NEAR(manager->currentMapping->position.x(), 96.0 / 1920, 1e-12);
    // The pointer has not moved, yet the value falls to 96 * 0.2 = 19.2 pixels. The distance is
    // therefore taken from the press and rescaled as a whole, not added up move by move.
    send(QEvent::MouseMove, 106, Qt::ShiftModifier);
    EXPECT_NEAR(manager->currentMapping->position.x(), 96.0 * 0.2 / 1920, 1e-12);
    // Shift is no longer held at the release, but the value stays at 19.2: letting go ends the
    // scrub without working it out again at the full rate.
    send(QEvent::MouseButtonRelease, 106);
    EXPECT_FALSE(manager->isScrubbingX);
    QApplication::processEvents();
    EXPECT_FALSE(card.field(MappingParameter::positionX)->isActive());
    EXPECT_NEAR(card.field(MappingParameter::positionX)->value(), 96.0 * 0.2, 1e-9);
}

} // namespace
