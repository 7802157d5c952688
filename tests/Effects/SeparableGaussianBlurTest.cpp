#include "Effects/SeparableGaussianBlur.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <random>

using tessaroy::effects::SeparableGaussianBlur;

namespace {

// Noise, hard edges and flat areas, at a size that leaves partial vectors, strips and blocks of rows.
// Opaque pictures take a path of their own (three channels, alpha kept); one translucent pixel near the
// top sends the rows around it back to four, and those below it return to three.
enum class Alpha { noise, opaque, oneTranslucentPixel };

cv::Mat testPicture(int width, int height, Alpha alpha)
{
    cv::Mat picture(height, width, CV_8UC4);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = picture.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            const bool noise = y < height / 3;
            const bool bright = ((x / 9) + (y / 7)) % 2 == 0;
            for (int c = 0; c < 4; ++c)
                row[4 * x + c] = noise ? std::uint8_t(random()) : bright ? 255 : std::uint8_t(c * 20);
            if (alpha != Alpha::noise)
                row[4 * x + 3] = 255;
        }
    }
    if (alpha == Alpha::oneTranslucentPixel)
        picture.at<cv::Vec4b>(height / 10, width / 2)[3] = 90;
    return picture;
}

} // namespace

// Against the exact convolution with the kernel OpenCV takes for 8-bit images (cv::GaussianBlur's own
// fixed point strays up to 1.8 steps from it at sigma 5).
TEST(SeparableGaussianBlur, StaysWithinOneStepOfOpenCvsKernel)
{
    for (const Alpha alpha : {Alpha::noise, Alpha::opaque, Alpha::oneTranslucentPixel}) {
        SCOPED_TRACE(int(alpha));
        const cv::Mat input = testPicture(203, 100, alpha);
        cv::Mat inputValues;
        input.convertTo(inputValues, CV_64FC4);
        for (const double sigma : {0.3, 1.0, 2.5, 5.0, 12.7, 50.0}) {
            SCOPED_TRACE(sigma);
            const cv::Mat kernel = cv::getGaussianKernel(cvRound(sigma * 3 * 2 + 1) | 1, sigma, CV_64F);
            cv::Mat exact;
            cv::sepFilter2D(
                inputValues, exact, CV_64F, kernel, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
            cv::Mat ours(input.size(), CV_8UC4);
            SeparableGaussianBlur(sigma).apply(input, ours);
            cv::Mat oursValues;
            ours.convertTo(oursValues, CV_64FC4);
            EXPECT_LE(cv::norm(oursValues, exact, cv::NORM_INF), 1.0);
            if (alpha == Alpha::opaque) {
                cv::Mat oursAlpha;
                cv::extractChannel(ours, oursAlpha, 3);
                EXPECT_EQ(cv::countNonZero(oursAlpha != 255), 0);
            }
        }
    }
}

// A flat picture stays exactly flat, up to radii where the rounding of a hundred taps and more may add
// up to the one step allowed.
TEST(SeparableGaussianBlur, KeepsFlatPicturesFlat)
{
    for (const cv::Scalar& colour : {cv::Scalar(0, 128, 200, 255), cv::Scalar(40, 90, 120, 160)}) {
        const cv::Mat flat(19, 23, CV_8UC4, colour);
        for (const double sigma : {0.3, 1.0, 2.5, 5.0, 12.7}) {
            SCOPED_TRACE(sigma);
            cv::Mat blurredFlat(flat.size(), CV_8UC4);
            SeparableGaussianBlur(sigma).apply(flat, blurredFlat);
            EXPECT_EQ(cv::norm(blurredFlat, flat, cv::NORM_INF), 0.0);
        }
    }
}
