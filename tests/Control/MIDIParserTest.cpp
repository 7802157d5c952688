/*
 * Checks that raw MIDI bytes become the expected list of control changes and notes, and that other
 * traffic yields nothing. Each table row carries its bytes as hex and the exact messages they must
 * give, and one parameterized test compares the two, naming the row on failure. A separate test
 * pushes a long run of messages through a single status byte.
 */
#include "Control/MIDI/MIDIParser.h"

#include "Control/CaseName.h"

#include <gtest/gtest.h>

using tessaroy::control::MIDIMessage;
using tessaroy::control::parseMIDIBytes;
using MessageKind = MIDIMessage::Kind;

namespace {

struct ParseCase {
    const char* name;
    QByteArray bytes;
    QList<MIDIMessage> expected;
};

class MIDIParserCase : public ::testing::TestWithParam<ParseCase> { };

TEST_P(MIDIParserCase, readsEveryControlChangeAndNote)
{
    EXPECT_EQ(parseMIDIBytes(GetParam().bytes), GetParam().expected) << GetParam().name;
}

// The expected values are the hex bytes in decimal: BF0764 has the channel nibble F, so 15, then
// controller 7 and value 0x64 = 100. A note-on with velocity 0 must come out as noteOff, and a
// note-off loses its velocity, so 853C40 gives 0 and not 64.
INSTANTIATE_TEST_SUITE_P(Bytes, MIDIParserCase,
    ::testing::Values(ParseCase {"control change", QByteArray::fromHex("B00764"), {{MessageKind::controlChange, 0, 7, 100}}},
        ParseCase {"channel 16", QByteArray::fromHex("BF0764"), {{MessageKind::controlChange, 15, 7, 100}}},
        ParseCase {"note on", QByteArray::fromHex("903C40"), {{MessageKind::noteOn, 0, 60, 64}}},
        ParseCase {"note on without velocity", QByteArray::fromHex("903C00"), {{MessageKind::noteOff, 0, 60, 0}}},
        ParseCase {"note off", QByteArray::fromHex("853C40"), {{MessageKind::noteOff, 5, 60, 0}}},
        ParseCase {"program change alone", QByteArray::fromHex("C005"), {}},
        ParseCase {"clock alone", QByteArray::fromHex("F8"), {}},
        ParseCase {"other channel messages", QByteArray::fromHex("C005A03C10D040E00040"), {}},
        ParseCase {"running status", QByteArray::fromHex("B007640A40"),
            {{MessageKind::controlChange, 0, 7, 100}, {MessageKind::controlChange, 0, 10, 64}}},
        ParseCase {"two messages", QByteArray::fromHex("B00764903C40"),
            {{MessageKind::controlChange, 0, 7, 100}, {MessageKind::noteOn, 0, 60, 64}}},
        ParseCase {"clock inside a message", QByteArray::fromHex("B007F864"), {{MessageKind::controlChange, 0, 7, 100}}},
        ParseCase {"program change then running notes", QByteArray::fromHex("C005903C404000"),
            {{MessageKind::noteOn, 0, 60, 64}, {MessageKind::noteOff, 0, 64, 0}}},
        ParseCase {"data without a status", QByteArray::fromHex("07640A"), {}},
        ParseCase {"status cuts short a message", QByteArray::fromHex("B080FF"), {}},
        ParseCase {"system exclusive ends running status", QByteArray::fromHex("B00764F07D01F70A40"),
            {{MessageKind::controlChange, 0, 7, 100}}},
        ParseCase {"incomplete", QByteArray::fromHex("B007"), {}}),
    tessaroy::test::CaseName());

TEST(MIDIParser, readsALongRunOfMessages)
{
    QByteArray bytes = QByteArray::fromHex("B0");
    // The one status byte above serves all 200 pairs. The remainder keeps each value in 0 to 127,
    // since a byte of 128 or more would be read as a status.
    for (int value = 0; value < 200; ++value)
        bytes.append(QByteArray::fromHex("07") + char(value % 128));
    EXPECT_EQ(parseMIDIBytes(bytes).size(), 200);
}

} // namespace
