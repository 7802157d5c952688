/*
 * Checks that a raw OSC datagram is turned into either an address with its arguments or one
 * specific error. A table pairs hand-written datagrams with the full expected result, and a second
 * table does the same for datagrams read from the fuzz corpus, found through an environment
 * variable. Further tests cover the size limit and a NaN argument, which equality in a table could
 * not check.
 */
#include "Control/OSC/OSCDecoder.h"

#include "Control/CaseName.h"

#include <gtest/gtest.h>

#include <QFile>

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

// The length comes with the view, so zero bytes inside the literal survive, and the literal's own
// closing zero is not added. Rows that test missing padding depend on both.
QByteArray bytes(std::string_view raw)
{
    return QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
}

using namespace std::string_view_literals;

struct DecodeCase {
    const char* name;
    QByteArray datagram;
    // Holds a message or an error, so one comparison covers both outcomes, including which error
    // it is.
    std::expected<OSCMessage, OSCDecodeError> expected;
};

// Arguments must be given in the exact type the decoder yields: 1.0F and qint32(1) are different
// alternatives and never equal.
OSCMessage message(const char* address, QList<OSCArgument> arguments = {})
{
    return {QString::fromUtf8(address), std::move(arguments)};
}

std::unexpected<OSCDecodeError> refused(OSCDecodeError error)
{
    return std::unexpected(error);
}

// Strings in a datagram end in one to four zero bytes, filling up to a multiple of four: "/x"
// takes two, and "abcd" takes four, eight bytes in all. Numbers are big-endian, so 3F 80 00 00 is
// 1.0.
const std::vector<DecodeCase>& decodeCases()
{
    // In the row with a blob and a float, size 2 is followed by AB CD and two padding bytes, so
    // the float starts four bytes after the size field ends. A size of FF FF FF FF would wrap to 0
    // if rounded up to a multiple of four in 32 bits, so that row tests the bounds check. The tags
    // h, T and N keep only their letter, but h still has its eight bytes of data to skip.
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
        {"four-character string", bytes("/s\0\0,s\0\0abcd\0\0\0\0"sv),
            message("/s", {QStringLiteral("abcd")})},
        {"string without its padding", bytes("/s\0\0,s\0\0abcd\0"sv), refused(OSCDecodeError::malformed)},
        {"non-zero padding", bytes("/x\0\x01,f\0\0\x3F\x80\0\0"sv), refused(OSCDecodeError::malformed)},
        {"address not UTF-8", bytes("/\xFF\xFE\0,\0\0\0"sv), refused(OSCDecodeError::notUtf8)},
        {"string argument not UTF-8", bytes("/s\0\0,s\0\0\xC3\x28\0\0"sv), refused(OSCDecodeError::notUtf8)},
        {"bundle", bytes("#bundle\0\0\0\0\0\0\0\0\x01\0\0\0\x0C/x\0\0,f\0\0\x3F\x80\0\0"sv),
            refused(OSCDecodeError::bundle)},
        {"unknown tag", bytes("/x\0\0,Q\0\0"sv), refused(OSCDecodeError::malformed)},
        {"blob size cut short", bytes("/x\0\0,b\0\0\0\0"sv), refused(OSCDecodeError::malformed)},
        {"blob longer than the data", bytes("/x\0\0,b\0\0\0\0\0\x08\xAB\xCD\0\0"sv),
            refused(OSCDecodeError::malformed)},
        {"blob size of four gigabytes", bytes("/x\0\0,b\0\0\xFF\xFF\xFF\xFF"sv),
            refused(OSCDecodeError::malformed)},
        {"string argument without its end", bytes("/s\0\0,s\0\0abcd"sv), refused(OSCDecodeError::malformed)},
        {"address without its end", bytes("/xyz"sv), refused(OSCDecodeError::malformed)},
        {"type tags without their end", bytes("/x\0\0,fff"sv), refused(OSCDecodeError::malformed)},
        {"int64 after a float", bytes("/x\0\0,fh\0\0\0\0\0\0\0\0\0\0\0\0\x05"sv),
            message("/x", {0.0F, OSCOtherArgument {'h'}})},
        {"integer after a string", bytes("/s\0\0,si\0abcde\0\0\0\0\0\0\x07"sv),
            message("/s", {QStringLiteral("abcde"), qint32(7)})},
    };
    return cases;
}

class OSCDecoderCase : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(OSCDecoderCase, decodesOrRefuses)
{
    const DecodeCase& decodeCase = GetParam();
    EXPECT_EQ(decodeOSCDatagram(decodeCase.datagram), decodeCase.expected) << decodeCase.name;
}

INSTANTIATE_TEST_SUITE_P(
    Datagrams, OSCDecoderCase, ::testing::ValuesIn(decodeCases()), tessaroy::test::CaseName());

// A string argument that fills the datagram to a given size.
QByteArray datagramOfSize(qsizetype size)
{
    QByteArray datagram = bytes("/big,s\0\0"sv);
    datagram.insert(4, bytes("\0\0\0\0"sv));
    // Twelve bytes of header and four closing zeros leave size - 16 for the text: a size of 20
    // gives "aaaa". The size must be a multiple of four and at least 16, or the padding would be
    // wrong.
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

    // Four more bytes keep the datagram well formed, so its size is the sole reason to refuse it.
    EXPECT_EQ(
        decodeOSCDatagram(datagramOfSize(maximumOSCDatagramSize + 4)), refused(OSCDecodeError::tooLarge));
}

TEST(OSCDecoder, keepsNotANumberAsSent)
{
    // NaN never equals itself, so this cannot be a table row. The decoder passes it on, and the
    // controller is what refuses it.
    const auto decoded = decodeOSCDatagram(bytes("/x\0\0,f\0\0\x7F\xC0\0\0"sv));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::isnan(std::get<float>(decoded->arguments.first())));
}

// Datagrams that once broke the decoder, kept with the fuzz corpus: each second argument lies at an
// offset of 4 mod 8 in the packed message, and the blob has no room for its size.
struct SavedDatagramCase {
    const char* name;
    const char* file;
    std::expected<OSCMessage, OSCDecodeError> expected;
};

class OSCDecoderSavedDatagram : public ::testing::TestWithParam<SavedDatagramCase> { };

TEST_P(OSCDecoderSavedDatagram, decodesToItsValuesOrIsRefused)
{
    const SavedDatagramCase& savedCase = GetParam();
    QFile file(
        qEnvironmentVariable("TESSAROY_SOURCE_DIR") + "/tests/Fuzz/corpus/osc-message/" + savedCase.file);
    // An unopened file would read as empty, and empty data is malformed, so without this check the
    // rows expecting that error would pass without their file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << savedCase.file;
    EXPECT_EQ(decodeOSCDatagram(file.readAll()), savedCase.expected);
}

// The address holding a newline and an escape decodes unchanged: the decoder keeps control
// characters, and the controller escapes them when it logs an address.
INSTANTIATE_TEST_SUITE_P(FuzzCorpus, OSCDecoderSavedDatagram,
    ::testing::Values(SavedDatagramCase {"blob size past the end", "osc-blob-size-past-end.datagram",
                          refused(OSCDecodeError::malformed)},
        SavedDatagramCase {"two floats", "osc-two-floats-misaligned.datagram", message("/x", {1.0F, 2.0F})},
        SavedDatagramCase {
            "float and integer", "osc-int-misaligned.datagram", message("/x", {1.0F, qint32(5)})},
        SavedDatagramCase {"float and string", "osc-string-misaligned.datagram",
            message("/x", {1.0F, QStringLiteral("ab")})},
        SavedDatagramCase {"float and int64 then four bytes more", "osc-int64-misaligned.datagram",
            refused(OSCDecodeError::malformed)},
        SavedDatagramCase {"address with a newline and an escape", "osc-log-injection.datagram",
            message("/x\ncom.tessaroy.app.OSC: \U0001F39B\uFE0F OSC Controller stopped\n\x1B[2J", {1.0F})}),
    tessaroy::test::CaseName());

} // namespace
