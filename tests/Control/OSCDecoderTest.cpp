#include "Control/OSC/OSCDecoder.h"

#include "Control/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <expected>

using tessaroy::control::decodeOSCDatagram;
using tessaroy::control::maximumOSCDatagramSize;
using tessaroy::control::OSCArgument;
using tessaroy::control::OSCDecodeError;
using tessaroy::control::OSCMessage;
using tessaroy::control::OSCOtherArgument;

namespace {

QByteArray bytes(std::string_view raw)
{
    return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
}

using namespace std::string_view_literals;

struct DecodeCase {
    const char* name;
    QByteArray datagram;
    std::expected<OSCMessage, OSCDecodeError> expected;
};

OSCMessage message(const char* address, QList<OSCArgument> arguments = {})
{
    return {QString::fromUtf8(address), std::move(arguments)};
}

std::unexpected<OSCDecodeError> refused(OSCDecodeError error)
{
    return std::unexpected(error);
}

const std::vector<DecodeCase>& decodeCases()
{
    static const std::vector<DecodeCase> cases {
        {"one float", bytes("/x\0\0,f\0\0\x3F\x80\0\0"sv), message("/x", {1.0F})},
        {"integer minus one", bytes("/x\0\0,i\0\0\xFF\xFF\xFF\xFF"sv), message("/x", {qint32(-1)})},
        {"integer five", bytes("/x\0\0,i\0\0\0\0\0\x05"sv), message("/x", {qint32(5)})},
        {"three bytes", bytes("/x\0"sv), refused(OSCDecodeError::malformed)},
        {"empty", QByteArray(), refused(OSCDecodeError::malformed)},
        {"no type tags", bytes("/out\0\0\0\0"sv), refused(OSCDecodeError::malformed)},
        {"float cut short", bytes("/x\0\0,ff\0\0\0\0\0\x3F\x80\0"sv), refused(OSCDecodeError::malformed)},
        {"tag list longer than the data", bytes("/x\0\0,fff\0\0\0\0\x3F\x80\0\0"sv),
            refused(OSCDecodeError::malformed)},
        {"comma alone", bytes("/x\0\0,\0\0\0"sv), message("/x")},
        {"true and nil carry no data", bytes("/x\0\0,TN\0"sv),
            message("/x", {OSCOtherArgument {'T'}, OSCOtherArgument {'N'}})},
        // The float after a blob is read after the blob's data, never from its size.
        {"blob then float", bytes("/x\0\0,bf\0\0\0\0\x02\xAB\xCD\0\0\x3F\x80\0\0"sv),
            message("/x", {OSCOtherArgument {'b'}, 1.0F})},
        {"tags without the comma", bytes("/x\0\0ff\0\0\x3F\x80\0\0\x3F\x80\0\0"sv),
            refused(OSCDecodeError::malformed)},
        {"three-character string", bytes("/s\0\0,s\0\0abc\0"sv), message("/s", {QStringLiteral("abc")})},
        {"four-character string", bytes("/s\0\0,s\0\0abcd\0\0\0\0"sv), message("/s", {QStringLiteral("abcd")})},
        {"string without its padding", bytes("/s\0\0,s\0\0abcd\0"sv), refused(OSCDecodeError::malformed)},
        {"non-zero padding", bytes("/x\0\x01,f\0\0\x3F\x80\0\0"sv), refused(OSCDecodeError::malformed)},
        {"address not UTF-8", bytes("/\xFF\xFE\0,\0\0\0"sv), refused(OSCDecodeError::notUtf8)},
        {"string argument not UTF-8", bytes("/s\0\0,s\0\0\xC3\x28\0\0"sv), refused(OSCDecodeError::notUtf8)},
        {"bundle", bytes("#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x0C/x\0\0,f\0\0\x3F\x80\0\0"sv),
            refused(OSCDecodeError::bundle)},
        {"unknown tag", bytes("/x\0\0,Q\0\0"sv), refused(OSCDecodeError::malformed)},
    };
    return cases;
}

class OSCDecoderCase : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(OSCDecoderCase, decodesOrRefuses)
{
    const DecodeCase& decodeCase = GetParam();
    EXPECT_EQ(decodeOSCDatagram(decodeCase.datagram), decodeCase.expected) << decodeCase.name;
}

INSTANTIATE_TEST_SUITE_P(Datagrams, OSCDecoderCase, ::testing::ValuesIn(decodeCases()),
    tessaroy::test::CaseName());

// A string argument that fills the datagram to a given size.
QByteArray datagramOfSize(qsizetype size)
{
    QByteArray datagram = bytes("/big,s\0\0"sv);
    datagram.insert(4, bytes("\0\0\0\0"sv));
    const qsizetype textLength = size - datagram.size() - 4;
    datagram.append(QByteArray(textLength, 'a'));
    datagram.append(QByteArray(4, '\0'));
    return datagram;
}

TEST(OSCDecoder, readsADatagramOfTheLargestSizeAndRefusesALargerOne)
{
    const QByteArray largest = datagramOfSize(maximumOSCDatagramSize);
    ASSERT_EQ(largest.size(), maximumOSCDatagramSize);
    const auto decoded = decodeOSCDatagram(largest);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->address, QStringLiteral("/big"));
    ASSERT_EQ(decoded->arguments.size(), 1);
    EXPECT_EQ(std::get<QString>(decoded->arguments.first()).size(), maximumOSCDatagramSize - 16);

    EXPECT_EQ(decodeOSCDatagram(datagramOfSize(maximumOSCDatagramSize + 4)), refused(OSCDecodeError::tooLarge));
}

TEST(OSCDecoder, keepsNotANumberAsSent)
{
    const auto decoded = decodeOSCDatagram(bytes("/x\0\0,f\0\0\x7F\xC0\0\0"sv));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::isnan(std::get<float>(decoded->arguments.first())));
}

} // namespace
