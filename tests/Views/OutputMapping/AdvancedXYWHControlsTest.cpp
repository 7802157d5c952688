#include "Views/OutputMapping/AdvancedXYWHControls.h"

#include "OutputMappingEditorFixture.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/OutputMapping/ScrubbableValueField.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using tessaroy::output::MappingParameter;
using tessaroy::output::OutputMapping;
using tessaroy::views::AdvancedXYWHControls;

namespace {

class AdvancedXYWHControlsTest : public tessaroy::test::OutputMappingEditorFixture {
protected:
    void type(AdvancedXYWHControls& card, MappingParameter parameter, double pixels)
    {
        QDoubleSpinBox* field = card.field(parameter)->spinBox();
        field->setValue(pixels);
        Q_EMIT field->editingFinished();
        QApplication::processEvents();
    }
};

TEST_F(AdvancedXYWHControlsTest, PixelFieldsRoundTripThroughTheManager)
{
    AdvancedXYWHControls card(*manager);
    manager->toggleAspectRatioLock();
    struct Case {
        MappingParameter parameter;
        double pixels;
        double normalised;
    };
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
        EXPECT_EQ(card.field(c.parameter)->value(), c.pixels);
    }
    // Changed elsewhere, shown here.
    manager->setPosition({0.5, 0.5});
    QApplication::processEvents();
    EXPECT_EQ(card.field(MappingParameter::positionX)->value(), 960);
}

TEST_F(AdvancedXYWHControlsTest, ATypedZeroSizeIsRefused)
{
    AdvancedXYWHControls card(*manager);
    posted = 0;
    type(card, MappingParameter::width, 0);
    type(card, MappingParameter::height, -5);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(manager->currentMapping->size, QSizeF(1, 1));
    EXPECT_EQ(card.field(MappingParameter::width)->value(), 1920);
}

TEST_F(AdvancedXYWHControlsTest, TheAspectLockAndTheButtonsGoThroughTheManager)
{
    AdvancedXYWHControls card(*manager);
    posted = 0;
    card.aspectLock()->click();
    EXPECT_FALSE(manager->currentMapping->aspectRatioLocked);
    EXPECT_EQ(posted, 1);
    QApplication::processEvents();
    EXPECT_FALSE(card.aspectLock()->isChecked());

    card.scaleSlider()->moveTo(0.5);
    EXPECT_DOUBLE_EQ(manager->currentMapping->scale, 0.5);
    card.findChild<QPushButton*>(QStringLiteral("transformFitButton"))->click();
    EXPECT_DOUBLE_EQ(manager->currentMapping->scale, 1);
    card.opacitySlider()->moveTo(0.25);
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 0.25f);
    card.findChild<QPushButton*>(QStringLiteral("transformResetButton"))->click();
    EXPECT_FLOAT_EQ(manager->currentMapping->opacity, 1);
}

TEST_F(AdvancedXYWHControlsTest, ShiftTurnsPrecisionModeOnWhileHeld)
{
    AdvancedXYWHControls card(*manager);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&card, &press);
    EXPECT_TRUE(manager->precisionMode);
    EXPECT_EQ(manager->scrubSensitivity.get(), 0.2);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&card, &release);
    EXPECT_FALSE(manager->precisionMode);

    card.precision()->click();
    EXPECT_TRUE(manager->precisionMode);
}

TEST_F(AdvancedXYWHControlsTest, DraggingACaptionScrubsOnePixelPerPointAndAFifthWithShift)
{
    AdvancedXYWHControls card(*manager);
    QLabel* caption = card.field(MappingParameter::positionX)->caption();
    manager->updateMapping(OutputMapping(QPointF(0, 0), QSizeF(0.5, 0.5), 0, 1));
    const auto send = [&](QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(x, 5), caption->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(caption, &event);
    };
    send(QEvent::MouseButtonPress, 10);
    EXPECT_TRUE(manager->isScrubbingX);
    EXPECT_EQ(manager->scrubStartValue.get(), 0);
    send(QEvent::MouseMove, 106);
    EXPECT_NEAR(manager->currentMapping->position.x(), 96.0 / 1920, 1e-12);
    send(QEvent::MouseMove, 106, Qt::ShiftModifier);
    EXPECT_NEAR(manager->currentMapping->position.x(), 96.0 * 0.2 / 1920, 1e-12);
    send(QEvent::MouseButtonRelease, 106);
    EXPECT_FALSE(manager->isScrubbingX);
    QApplication::processEvents();
    EXPECT_EQ(card.field(MappingParameter::positionX)->value(), std::round(96.0 * 0.2));
}

} // namespace
