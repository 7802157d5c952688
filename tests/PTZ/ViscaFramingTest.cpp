/*
 * Checks how VISCA messages are wrapped for the network and recovered from it. An eight-byte
 * header holds a two-byte type, a two-byte payload length and a four-byte sequence number. A
 * datagram must match its length field exactly, whereas a stream is buffered and cut by that
 * field, however the bytes arrive.
 */
#include "PTZ/ViscaIpPacket.h"
#include "PTZ/ViscaSequenceCounter.h"
#include "PTZ/ViscaStreamFramer.h"
#include "ViscaHex.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaroy::ptz {
namespace {

using test::hex;

TEST(ViscaFramingTest, HeaderCarriesLengthAndSequenceBigEndian)
{
    const QByteArray command = hex("810106010c0c0303ff");
    // The nine command bytes give the length 0009, between the type 0100 and the sequence
    // 00000001.
    EXPECT_EQ(ViscaIpPacket::wrap(command, 1), hex("0100000900000001") + command);
    EXPECT_EQ(ViscaIpPacket::wrap(hex("81090612ff"), 0x01020304, ViscaIpPacket::inquiryType).left(8),
        hex("0110000501020304"));
}

TEST(ViscaFramingTest, SequenceStartsAtOneAndSkipsZeroWhenExhausted)
{
    ViscaSequenceCounter counter;
    EXPECT_EQ(counter.lastSent(), 0u);
    EXPECT_EQ(counter.next(), 1u);
    EXPECT_EQ(counter.next(), 2u);

    // Starting one below the maximum puts the wrap two calls away: 0xFFFFFFFF is still handed out,
    // then 1, because 0 is the value of a counter that has sent nothing.
    ViscaSequenceCounter exhausted(std::numeric_limits<std::uint32_t>::max() - 1);
    EXPECT_EQ(exhausted.next(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(exhausted.next(), 1u);
}

TEST(ViscaFramingTest, DatagramsAreReadOnlyWhenTheirLengthFieldHolds)
{
    const struct {
        const char* bytes;
        bool accepted;
    } cases[] = {
        {"0111000300000007"
         "9041ff",
            true},
        {"01110003000000", false}, // shorter than a header
        {"0111000000000007", false}, // exactly a header, no message
        {"0111000400000007"
         "9041ff",
            false}, // announces more than it carries
        {"0111000200000007"
         "9041ff",
            false}, // announces less than it carries
        {"0111ffff00000007"
         "9041ff",
            false}, // oversized announcement
    };
    for (const auto& entry : cases) {
        const auto packet = ViscaIpPacket::parse(hex(entry.bytes));
        EXPECT_EQ(packet.has_value(), entry.accepted) << entry.bytes;
        if (packet) {
            EXPECT_EQ(packet->payloadType, 0x0111);
            EXPECT_EQ(packet->sequenceNumber, 7u);
            EXPECT_EQ(packet->payload, hex("9041ff"));
        }
    }
}

TEST(ViscaFramingTest, StreamIsCutByTheLengthFieldWhateverThePieces)
{
    const QByteArray stream = hex("0111000300000005"
                                  "9041ff"
                                  "0111000b00000006"
                                  "90500f0607000004"
                                  "0b00ff");
    // The stream is 30 bytes, 8 + 3 and 8 + 11, so the sizes run from single bytes, which split
    // both headers, to one piece holding both packets. A fresh framer per size keeps leftovers of
    // one run out of the next.
    for (qsizetype piece = 1; piece <= stream.size(); ++piece) {
        ViscaStreamFramer framer;
        QList<ViscaIpPacket> packets;
        for (qsizetype offset = 0; offset < stream.size(); offset += piece)
            packets
                += framer
                       .append(QByteArrayView(stream).sliced(offset, std::min(piece, stream.size() - offset)))
                       .value();
        // The count is asserted first because the lines below index both packets.
        ASSERT_EQ(packets.size(), 2) << "pieces of " << piece;
        EXPECT_EQ(packets[0].payload, hex("9041ff"));
        EXPECT_EQ(packets[1].sequenceNumber, 6u);
        EXPECT_EQ(packets[1].payload, hex("90500f06070000040b00ff"));
        EXPECT_EQ(framer.bufferedSize(), 0);
    }
}

TEST(ViscaFramingTest, StreamThatCannotBeFramedIsRefused)
{
    ViscaStreamFramer framer;
    EXPECT_EQ(framer.append(hex("0111000000000001")).error(), ViscaStreamFramer::Fault::invalidLength);
    ViscaStreamFramer flooded;
    // Length 0x1000 is refused from the header alone, without waiting for 4096 bytes to be
    // buffered.
    EXPECT_EQ(flooded.append(hex("0111100000000001")).error(), ViscaStreamFramer::Fault::invalidLength);
}

} // namespace
} // namespace tessaroy::ptz
