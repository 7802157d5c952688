/*
 * Drives a scrubbable number field with synthetic mouse and key events and checks both what it
 * shows and what it reports to its owner. A helper struct wires the field's callbacks to two
 * lists, one of written values and one of drag starts and ends. Each test acts on the label or the
 * editor, then compares the lists and the label's text.
 */
#include "Views/OutputMapping/ScrubbableValueField.h"

#include "Platform/Ui/FontRole.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using tessaroy::views::ScrubbableValueField;

namespace {

// A field over 0 to 100 that records what it tells its owner.
struct RecordedField {
    // The callbacks capture this, so a copied or moved instance would still report into the old
    // one. The two vectors are built after the field, which is why the first value is set only in
    // the body. Setting it reports nothing: the first test finds a single 12.6, and that one comes
    // from the press.
    RecordedField()
        : field(QStringLiteral("Width"), 0, 100, QStringLiteral("px"), Qt::blue,
            {[this](double value) { written.push_back(value); }, [this] { calls.push_back("start"); },
                [this] { calls.push_back("end"); }})
    {
        field.setValue(12.6);
        field.show();
    }

    void send(QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The position is in the label's own coordinates, with the global one matched to it. A
        // release carries no held button, since Qt reports the state after the event. sendEvent
        // runs the handler before it returns, so callers can check at once.
        QMouseEvent event(type, QPointF(x, 5), field.label()->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(field.label(), &event);
    }

    void openEditor() { QTest::mouseDClick(field.label(), Qt::LeftButton); }

    ScrubbableValueField field;
    std::vector<double> written;
    std::vector<std::string> calls;
};

TEST(ScrubbableValueField, ShowsTheValueWithItsSuffixAndScrubsFromTheDragsStart)
{
    RecordedField recorded;
    EXPECT_EQ(recorded.field.label()->text(), QStringLiteral("13px"));

    // A press alone writes the value it starts from, once, clamped.
    // Active at the owner's word it keeps its size; its own drag shrinks it.
    recorded.field.setActive(true);
    EXPECT_EQ(recorded.field.labelScale(), 1);
    recorded.send(QEvent::MouseButtonPress, 10);
    EXPECT_TRUE(recorded.field.isDragging());
    EXPECT_DOUBLE_EQ(recorded.field.labelScale(), ScrubbableValueField::draggedScale);
    recorded.send(QEvent::MouseButtonRelease, 10);
    EXPECT_EQ(recorded.field.labelScale(), 1);
    EXPECT_EQ(recorded.calls, (std::vector<std::string> {"start", "end"}));
    EXPECT_EQ(recorded.written, std::vector<double> {12.6});
    EXPECT_FALSE(recorded.field.isDragging());

    recorded.written.clear();
    recorded.send(QEvent::MouseButtonPress, 10);
    recorded.send(QEvent::MouseMove, 60);
    // Shift part-way rescales the whole travel since the press.
    recorded.send(QEvent::MouseMove, 60, Qt::ShiftModifier);
    recorded.send(QEvent::MouseMove, -200);
    recorded.send(QEvent::MouseMove, 0);
    recorded.send(QEvent::MouseMove, 200);
    recorded.send(QEvent::MouseButtonRelease, 200);
    // One pixel is one unit, counted from the value at the press at x 10: x 60 gives 12.6 + 50 =
    // 62.6, and Shift takes a fifth of the travel, 22.6. x -200 is clamped to 0, yet x 0 then
    // gives 12.6 - 10 = 2.6, because the travel does not restart from the clamped value. The
    // release adds no seventh entry.
    const std::vector<double> expected {12.6, 62.6, 22.6, 0, 2.6, 100};
    ASSERT_EQ(recorded.written.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(recorded.written[index], expected[index], 1e-9) << index;
    EXPECT_EQ(recorded.field.label()->text(), QStringLiteral("100px"));
}

TEST(ScrubbableValueField, ADoubleClickEditsAndOnlyReturnWithANumberWrites)
{
    struct Case {
        const char* typed;
        bool escape;
        std::optional<double> written;
    };
    // The whole text has to be a number: a suffix, a blank on either side or a decimal comma makes
    // Return write nothing. Numbers out of range are clamped, infinities too, and nan ends at 100.
    const Case cases[] {
        {"13", false, 13},
        {"40.5", false, 40.5},
        {"1e1", false, 10},
        {"250", false, 100},
        {"-3", false, 0},
        {"inf", false, 100},
        {"-inf", false, 0},
        {"nan", false, 100},
        {"12px", false, std::nullopt},
        {"", false, std::nullopt},
        {" 13", false, std::nullopt},
        {"13 ", false, std::nullopt},
        {"13,5", false, std::nullopt},
        {"50", true, std::nullopt},
    };
    for (const Case& each : cases) {
        RecordedField recorded;
        recorded.openEditor();
        ASSERT_TRUE(recorded.field.isEditing()) << each.typed;
        EXPECT_EQ(recorded.field.editor()->text(), QStringLiteral("13")) << each.typed;
        EXPECT_TRUE(recorded.field.label()->isHidden());
        // Drops whatever opening the editor recorded, so the lists hold only what the typed text
        // causes.
        recorded.written.clear();
        recorded.calls.clear();
        recorded.field.editor()->setText(QString::fromLatin1(each.typed));
        QTest::keyClick(recorded.field.editor(), each.escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(recorded.field.isEditing()) << each.typed;
        EXPECT_FALSE(recorded.field.label()->isHidden());
        EXPECT_TRUE(recorded.calls.empty()) << each.typed;
        if (each.written) {
            ASSERT_EQ(recorded.written.size(), 1u) << each.typed;
            EXPECT_DOUBLE_EQ(recorded.written.front(), *each.written) << each.typed;
        } else {
            EXPECT_TRUE(recorded.written.empty()) << each.typed;
            EXPECT_EQ(recorded.field.label()->text(), QStringLiteral("13px")) << each.typed;
        }
    }
}

TEST(ScrubbableValueField, TheOwnersFlagHighlightsIt)
{
    RecordedField recorded;
    recorded.field.setActive(true);
    EXPECT_TRUE(recorded.field.label()->styleSheet().contains(QColor(Qt::blue).name()));
    EXPECT_FALSE(recorded.field.isDragging());
    recorded.field.setActive(false);
    EXPECT_FALSE(recorded.field.label()->styleSheet().contains(QColor(Qt::blue).name()));
    // Caption monospaced, in a 60-point frame padded 8 across; the typing field is as wide as the frame.
    EXPECT_EQ(recorded.field.label()->font().pixelSize(),
        tessaroy::platform::font(tessaroy::platform::FontRole::caption).pixelSize());
    EXPECT_EQ(recorded.field.label()->minimumWidth(), 60 + 16);
    // The editor is looked up without a double click, so it has to exist as a child before any
    // editing starts.
    EXPECT_EQ(recorded.field.findChild<QLineEdit*>(QStringLiteral("scrubEditor"))->width(), 60);
}

} // namespace
