/*
 * Checks how the slider turns floating-point values into knob positions and read-out text. Setting
 * a value from code only shows it, while moving the knob clamps, rounds to the step and reports;
 * the signal spies tell the two apart.
 */
#include "Views/Controls/FloatSlider.h"

#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <gtest/gtest.h>

#include <limits>

using tessaroy::views::FloatSlider;

namespace {

// The user's locale for one test.
struct LocaleScope {
    // The default locale belongs to the whole process, so the destructor puts the C locale back
    // even when an assertion ends the test early.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(FloatSlider, ReadsOutWithAFullStopInEveryLocale)
{
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    FloatSlider slider(0, 2);
    slider.setReadout("%.2fx", 40);
    slider.setValue(1.5);
    EXPECT_EQ(slider.readoutText(), QStringLiteral("1.50x"));
    EXPECT_EQ(FloatSlider::format("%.1f", -180), QStringLiteral("-180.0"));
}

TEST(FloatSlider, ClampsAndStepsWhatTheKnobReports)
{
    FloatSlider stepped(2, 50, 1);
    QSignalSpy reported(&stepped, &FloatSlider::valueChanged);
    stepped.moveTo(7.4);
    EXPECT_DOUBLE_EQ(stepped.value(), 7.0);
    stepped.moveTo(75);
    EXPECT_DOUBLE_EQ(stepped.value(), 50.0);
    // The knob counts steps from the lower end, so position 3 means 2 + 3 x 1 = 5.
    stepped.slider()->setValue(3);
    EXPECT_DOUBLE_EQ(stepped.value(), 5.0);
    ASSERT_EQ(reported.size(), 3);
    EXPECT_DOUBLE_EQ(reported.at(0).at(0).toDouble(), 7.0);

    // A value outside the range is shown at the nearer end but kept for the read-out; showing reports
    // nothing.
    FloatSlider width(0.05, 1);
    width.setReadout("%.2f", 40);
    QSignalSpy widthReported(&width, &FloatSlider::valueChanged);
    width.setValue(1.5);
    EXPECT_EQ(width.slider()->value(), width.slider()->maximum());
    EXPECT_EQ(width.readoutText(), QStringLiteral("1.50"));
    EXPECT_TRUE(widthReported.isEmpty());
    width.moveTo(0.01);
    EXPECT_DOUBLE_EQ(width.value(), 0.05);

    // A range without width has one possible value, so 9 ends at 3.
    FloatSlider fixed(3, 3);
    fixed.moveTo(9);
    EXPECT_DOUBLE_EQ(fixed.value(), 3.0);

    // A value no record can hold (a layer's opacity, say) moves nothing and reports nothing.
    FloatSlider opacity(0, 1);
    // Moved before the spy is attached, so this first report is not counted.
    opacity.moveTo(0.4);
    QSignalSpy opacityReported(&opacity, &FloatSlider::valueChanged);
    for (const double refused : {std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Infinity is refused like NaN and not clamped to an end, unlike the finite 75 above.
        opacity.moveTo(refused);
        EXPECT_DOUBLE_EQ(opacity.value(), 0.4) << refused;
    }
    EXPECT_TRUE(opacityReported.isEmpty());
}
