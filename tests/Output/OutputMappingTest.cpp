/*
 * Pins down the geometry, equality and JSON form of an output mapping, whose position and size are
 * fractions of the canvas with y running downwards. The geometry tests build a mapping, mostly
 * through a small helper, call one operation on it and compare the fields or mapped points with
 * numbers worked out by hand. The snapping and sizing tests run tables of cases, with a fresh
 * mapping for each case so that no result leaks into the next. The JSON test goes both ways, then
 * damages a good document one piece at a time.
 */
#include "Output/OutputMapping.h"

#include <gtest/gtest.h>

#include <QVector4D>

using tessaroy::output::OutputMapping;

namespace {

OutputMapping box(QPointF position, QSizeF size, double scale = 1)
{
    return OutputMapping(position, size, 0, scale);
}

} // namespace

TEST(OutputMappingTest, DefaultIsTheWholeCanvas)
{
    const OutputMapping mapping;
    EXPECT_EQ(mapping.scaledSize(), QSizeF(1, 1));
    EXPECT_EQ(mapping.bounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(mapping.center(), QPointF(0.5, 0.5));
    EXPECT_TRUE(mapping.transformMatrix().isIdentity());
}

TEST(OutputMappingTest, SnapsToEdgesAndCentreLines)
{
    struct Case {
        double threshold;
        QPointF position;
        QSizeF size;
        QPointF expected;
    };
    // In the fourth case the steps build on each other: left puts x at 0, right moves it to 1 -
    // 0.95 = 0.05, and the centre line then gives 0.5 - 0.475 = 0.025. Another order would end at
    // another x.
    const Case cases[] = {
        {0.05, {0.3, 0.6}, {0.2, 0.2}, {0.3, 0.6}},
        {0.05, {0.03, 0.6}, {0.2, 0.2}, {0, 0.6}},
        // A distance equal to the threshold does not snap.
        {0.05, {0.05, 0.6}, {0.2, 0.2}, {0.05, 0.6}},
        // Left, then right, then the centre line: the centre wins.
        {0.1, {0.02, 0.6}, {0.95, 0.2}, {0.025, 0.6}},
        // Near the top edge and nowhere near the horizontal centre line.
        {0.1, {0.7, 0.05}, {0.2, 0.2}, {0.7, 0}},
    };
    for (const Case& c : cases) {
        OutputMapping mapping = box(c.position, c.size);
        // The threshold is in the same units as the canvas, here 1 by 1, so 0.05 is a twentieth of
        // its width or height.
        mapping.snapToEdges({1, 1}, c.threshold);
        EXPECT_NEAR(mapping.position.x(), c.expected.x(), 1e-12) << c.position.x();
        EXPECT_NEAR(mapping.position.y(), c.expected.y(), 1e-12) << c.position.y();
        EXPECT_EQ(mapping.size, c.size);
    }
}

TEST(OutputMappingTest, SizeKeepsTheLockedRatio)
{
    struct Case {
        bool maintain;
        bool locked;
        QSizeF requested;
        QSizeF expected;
    };
    // The box starts at 0.5 by 0.25, a ratio of 2. A request of 0.8 by 0.8 keeps the width and
    // gives 0.8 / 2 = 0.4 for the height; 0.8 by 0.3 is too wide, so the height leads and the
    // width becomes 0.6. Either flag being off takes the request as it is.
    const Case cases[] = {
        {true, true, {0.8, 0.8}, {0.8, 0.4}},
        {true, true, {0.8, 0.3}, {0.6, 0.3}},
        {false, true, {0.8, 0.3}, {0.8, 0.3}},
        {true, false, {0.8, 0.3}, {0.8, 0.3}},
    };
    for (const Case& c : cases) {
        OutputMapping mapping = box({0, 0}, {0.5, 0.25});
        mapping.aspectRatioLocked = c.locked;
        mapping.setSize(c.requested, c.maintain);
        EXPECT_NEAR(mapping.size.width(), c.expected.width(), 1e-12);
        EXPECT_NEAR(mapping.size.height(), c.expected.height(), 1e-12);
    }
    // A size without a ratio takes the request instead of a NaN.
    OutputMapping flat = box({0, 0}, {0, 0});
    flat.setSize({0.4, 0.3}, true);
    EXPECT_EQ(flat.size, QSizeF(0.4, 0.3));
}

TEST(OutputMappingTest, FitAndCentre)
{
    OutputMapping mapping = box({0.2, 0.3}, {0.5, 0.5}, 2);
    mapping.rotation = 30;
    mapping.opacity = 0.5f;
    // Fitting resets the placement, scale and rotation but leaves the opacity, which is not part
    // of the geometry.
    mapping.fitToScreen();
    EXPECT_EQ(mapping.position, QPointF(0, 0));
    EXPECT_EQ(mapping.size, QSizeF(1, 1));
    EXPECT_EQ(mapping.scale, 1);
    EXPECT_EQ(mapping.rotation, 0);
    EXPECT_EQ(mapping.opacity, 0.5f);

    OutputMapping centred = box({0, 0}, {0.5, 0.5}, 0.5);
    // Centring goes by the scaled size: 0.5 * 0.5 = 0.25, which leaves (1 - 0.25) / 2 = 0.375 on
    // each side. The unscaled size would give 0.25.
    centred.centerOutput({1, 1});
    EXPECT_EQ(centred.position, QPointF(0.375, 0.375));
}

TEST(OutputMappingTest, MatrixPlacesTheUnitSquareOnTheBoxTurnedAboutItsCentre)
{
    // Scale grows the box from its top-left corner: the far corner lands at 0.1 + 0.5 * 2 = 1.1
    // and 0.2 + 0.25 * 2 = 0.7. It may lie outside the canvas.
    const OutputMapping scaled = box({0.1, 0.2}, {0.5, 0.25}, 2);
    const QVector4D corner = scaled.transformMatrix().map(QVector4D(1, 1, 0, 1));
    EXPECT_NEAR(corner.x(), 1.1, 1e-6);
    EXPECT_NEAR(corner.y(), 0.7, 1e-6);

    // A quarter turn clockwise on a y-down canvas, about the centre of a box off the canvas centre:
    // its top-right corner goes to the bottom-right.
    OutputMapping turned = box({0.1, 0.1}, {0.2, 0.2});
    turned.rotation = 90;
    const QVector4D topRight = turned.transformMatrix().map(QVector4D(1, 0, 0, 1));
    EXPECT_NEAR(topRight.x(), 0.3, 1e-6);
    EXPECT_NEAR(topRight.y(), 0.3, 1e-6);
    const QVector4D middle = turned.transformMatrix().map(QVector4D(0.5, 0.5, 0, 1));
    EXPECT_NEAR(middle.x(), 0.2, 1e-6);
    EXPECT_NEAR(middle.y(), 0.2, 1e-6);
}

TEST(OutputMappingTest, EqualityTakesEveryFieldIncludingTheResolution)
{
    OutputMapping other;
    other.outputResolution = {1280, 720};
    EXPECT_NE(OutputMapping(), other);
    EXPECT_EQ(OutputMapping(), OutputMapping());
}

TEST(OutputMappingTest, JsonCarriesSevenRequiredKeys)
{
    const nlohmann::json json = tessaroy::platform::toJson(OutputMapping());
    EXPECT_EQ(json, nlohmann::json::parse(R"({"position":[0,0],"size":[1,1],"rotation":0,"scale":1,
        "aspectRatioLocked":true,"opacity":1,"outputResolution":[1920,1080]})"));

    OutputMapping mapping = box({0.25, 0.5}, {0.33, 1}, 0.8);
    mapping.rotation = 12.5f;
    mapping.opacity = 0.3f;
    auto decoded = tessaroy::platform::fromJson<OutputMapping>(tessaroy::platform::toJson(mapping));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, mapping);

    // Each pass erases one key from a new copy, so a refusal can only come from that key; none of
    // them falls back to a default.
    for (const char* key :
        {"position", "size", "rotation", "scale", "aspectRatioLocked", "opacity", "outputResolution"}) {
        nlohmann::json missing = json;
        missing.erase(key);
        EXPECT_FALSE(tessaroy::platform::fromJson<OutputMapping>(missing)) << key;
    }
    nlohmann::json shortArray = json;
    shortArray["size"] = nlohmann::json::array({1});
    EXPECT_FALSE(tessaroy::platform::fromJson<OutputMapping>(shortArray));

    OutputMapping infinite;
    // JSON has no way to write infinity, so encoding has to report failure instead of producing a
    // document.
    infinite.scale = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(tessaroy::platform::encodeAsJson(infinite));
}
