/*
 * Checks the exact bytes sent to a VISCA camera and how its replies are read back. hexList turns a
 * row's hex text into the messages that the shared command set must produce. The reply tests run
 * the other way, from received bytes to a message kind, to raw position words and then to
 * fractions. Both directions share their limits, so 0x0990 is full pan in a command and in an
 * answer.
 */
#include "PTZ/ViscaCommandSet.h"
#include "PTZ/ViscaReply.h"
#include "PTZ/ViscaScaling.h"
#include "ViscaHex.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaroy::ptz {
namespace {

using director::PTZPosition;
using test::hex;

QList<QByteArray> hexList(std::initializer_list<const char*> texts)
{
    QList<QByteArray> list;
    for (const char* text : texts)
        list.append(hex(text));
    return list;
}

// Built without an address, it speaks to camera 1, hence the leading 81 in its messages.
const ViscaCommandSet commands;

// A position word travels as four bytes with one hex digit in each, negatives in two's complement.
// In the first row pan 0.5 is half of 0x0990, so 0x04C8 goes out as 00 04 0c 08; tilt -0.5 is half
// of -350, so -175 or 0xFF51 goes out as 0f 0f 05 01. Speed 0.5 of 24 gives 0c.
TEST(ViscaCommandSetTest, MessagesOfEveryOperation)
{
    // The last two bytes before the FF of a pan-tilt drive are directions: 01 for left or up, 02
    // for right or down, 03 for an axis at rest. A zoom drive byte joins a direction digit to a
    // speed: 0.5 of 7 is 3.5 and is sent as 3, giving 23.
    const struct {
        const char* what;
        QList<QByteArray> sent;
        QList<QByteArray> expected;
    } cases[] = {
        {"moveTo(0.5, -0.5, 0.25) at 0.5", commands.moveTo({0.5f, -0.5f, 0.25f}, 0.5f).value(),
            hexList({"810106020c0c00040c080f0f0501ff", "8101044701000000ff"})},
        {"moveTo clamps (2, 1, -1) at 0", commands.moveTo({2, 1, -1}, 0).value(),
            hexList({"8101060201010009090000040b00ff", "8101044700000000ff"})},
        {"moveTo at full speed", commands.moveTo({0, 0, 1}, 1).value(),
            hexList({"8101060218180000000000000000ff", "8101044704000000ff"})},
        {"speed 0.04 still moves", commands.moveTo({0, 0, 0}, 0.04f).value(),
            hexList({"8101060201010000000000000000ff", "8101044700000000ff"})},
        {"continuous pan right", commands.startContinuousMove(0.5f, 0, 0).value(),
            hexList({"810106010c000203ff"})},
        {"continuous tilt up", commands.startContinuousMove(0, 1, 0).value(),
            hexList({"8101060100180301ff"})},
        {"continuous tilt down", commands.startContinuousMove(0, -0.5f, 0).value(),
            hexList({"81010601000c0302ff"})},
        {"continuous zoom tele", commands.startContinuousMove(0, 0, 0.5f).value(),
            hexList({"8101060100000303ff", "8101040723ff"})},
        {"continuous zoom wide", commands.startContinuousMove(0, 0, -1).value(),
            hexList({"8101060100000303ff", "8101040737ff"})},
        {"zoom 0.01 sends no zoom", commands.startContinuousMove(0, 0, 0.01f).value(),
            hexList({"8101060100000303ff"})},
        {"relative left", {commands.moveRelative(-0.3f, 0, 1).value()}, hexList({"8101060118180103ff"})},
        {"relative up", {commands.moveRelative(0, 0.2f, 0.5f).value()}, hexList({"810106010c0c0301ff"})},
        {"stop", commands.stopMovement(), hexList({"8101060100000303ff", "8101040700ff"})},
        {"recall 0", {commands.presetRecall(0).value()}, hexList({"8101043f0200ff"})},
        {"recall 255", {commands.presetRecall(255).value()}, hexList({"8101043f02ffff"})},
        {"store 3", {commands.presetSet(3).value()}, hexList({"8101043f0103ff"})},
        {"pan-tilt inquiry", {commands.panTiltPositionInquiry()}, hexList({"81090612ff"})},
        {"zoom inquiry", {commands.zoomPositionInquiry()}, hexList({"81090447ff"})},
        {"camera address 2", {ViscaCommandSet(2).zoomPositionInquiry()}, hexList({"82090447ff"})},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.sent, entry.expected) << entry.what;
}

// Finite values out of range are clamped, but NaN and infinity are refused, since a NaN passes
// through comparisons without being limited. A preset number has one byte, so 255 is the last that
// fits.
TEST(ViscaCommandSetTest, RefusesWhatCannotBeSent)
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const auto invalid = PTZError::invalidPosition();
    EXPECT_EQ(commands.presetRecall(256).error(), invalid);
    EXPECT_EQ(commands.presetSet(-1).error(), invalid);
    EXPECT_EQ(commands.moveTo({notANumber, 0, 0}, 0.5f).error(), invalid);
    EXPECT_EQ(commands.moveTo({0, 0, 0}, infinity).error(), invalid);
    EXPECT_EQ(commands.startContinuousMove(0, -infinity, 0).error(), invalid);
    EXPECT_EQ(commands.moveRelative(0, 0, notANumber).error(), invalid);
}

TEST(ViscaCommandSetTest, ScalingStaysInTheCameraRanges)
{
    // Tilt is asymmetric: -1 maps to 0xFEA2, which is -350, while 1 maps to 0x04B0, which is 1200,
    // so the two signs need different factors.
    EXPECT_EQ(ViscaScaling::panValue(-1), 0xF670);
    // The clamp has to come before the conversion to an integer, because converting a float this
    // large to an int is undefined.
    EXPECT_EQ(ViscaScaling::panValue(1e30f), 0x0990);
    EXPECT_EQ(ViscaScaling::tiltValue(-1), 0xFEA2);
    EXPECT_EQ(ViscaScaling::tiltValue(5), 0x04B0);
    EXPECT_EQ(ViscaScaling::zoomValue(2), 0x4000);
    EXPECT_EQ(ViscaScaling::speedByte(-3), 1);
    EXPECT_EQ(ViscaScaling::speedByte(1e30f), 24);
    EXPECT_EQ(ViscaScaling::zoomDriveSpeed(-1e30f), 7);
}

TEST(ViscaReplyTest, KindsOfCameraMessages)
{
    // The first byte names the sender, 90 for camera 1 and a0 for camera 2. The last row has the
    // eleven bytes of a pan-tilt answer but an FF in the middle, so a check of length and ending
    // alone would accept it.
    const struct {
        const char* bytes;
        ViscaReply::Kind kind;
    } cases[] = {
        {"9041ff", ViscaReply::Kind::acknowledgement},
        {"9052ff", ViscaReply::Kind::completion},
        {"905004000000ff", ViscaReply::Kind::inquiryAnswer},
        {"906002ff", ViscaReply::Kind::error},
        {"9041", ViscaReply::Kind::unrecognised},
        {"1041ff", ViscaReply::Kind::unrecognised},
        {"904100ff", ViscaReply::Kind::unrecognised},
        {"9070ff", ViscaReply::Kind::unrecognised},
        {"", ViscaReply::Kind::unrecognised},
        // Another camera's reply, and two messages run together.
        {"a041ff", ViscaReply::Kind::unrecognised},
        {"a05004000000ff", ViscaReply::Kind::unrecognised},
        {"9041ff9052ff", ViscaReply::Kind::unrecognised},
        {"9050000fff0000000000ff", ViscaReply::Kind::unrecognised},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ViscaReply::kind(hex(entry.bytes), 1), entry.kind) << entry.bytes;
    EXPECT_EQ(ViscaReply::kind(hex("a041ff"), 2), ViscaReply::Kind::acknowledgement);
    EXPECT_EQ(ViscaReply::errorText(hex("906041ff")), "Command not executable");
}

TEST(ViscaReplyTest, DecodesInquiryAnswers)
{
    const auto panTilt = ViscaReply::panTiltValues(hex("90500f06070000040b00ff")).value();
    EXPECT_FLOAT_EQ(ViscaScaling::panFromValue(panTilt.pan), -1);
    EXPECT_FLOAT_EQ(ViscaScaling::tiltFromValue(panTilt.tilt), 1);
    // Only the low nibble of each byte counts.
    const auto halfDown = ViscaReply::panTiltValues(hex("9050f0f0f0f0fffff5f1ff")).value();
    // The low digits f, f, 5 and 1 form 0xFF51, or -175, which is half of the 350 steps on the
    // negative side.
    EXPECT_FLOAT_EQ(ViscaScaling::tiltFromValue(halfDown.tilt), -0.5f);
    EXPECT_EQ(halfDown.pan, 0);
    EXPECT_FLOAT_EQ(ViscaScaling::zoomFromValue(ViscaReply::zoomValue(hex("905004000000ff")).value()), 1);
    // Whatever the camera reports, positions stay in range.
    EXPECT_FLOAT_EQ(ViscaScaling::tiltFromValue(0x0960), 1);
    EXPECT_FLOAT_EQ(ViscaScaling::tiltFromValue(0xF000), -1);
    EXPECT_FLOAT_EQ(ViscaScaling::panFromValue(0x1320), 1);
    EXPECT_FLOAT_EQ(ViscaScaling::panFromValue(0x8000), -1);
    // Zoom words are unsigned; read as signed, 0xFFFF would be -1 and land at the wrong end.
    EXPECT_FLOAT_EQ(ViscaScaling::zoomFromValue(0xFFFF), 1);

    EXPECT_EQ(ViscaReply::panTiltValues(hex("90500000000000000000")).error().description(),
        "Communication error: Invalid position response");
    EXPECT_EQ(ViscaReply::zoomValue(hex("9050000000")).error().description(),
        "Communication error: Invalid zoom response");
    // Neither answer is read as the other.
    EXPECT_FALSE(ViscaReply::zoomValue(hex("90500f06070000040b00ff")));
    // A complete answer followed by one more byte is refused, so the length must match exactly.
    EXPECT_FALSE(ViscaReply::panTiltValues(hex("90500f06070000040b00ff00")));
}

} // namespace
} // namespace tessaroy::ptz
