#include "Control/OSC/OSCDecoder.h"

#include <QStringDecoder>
#include <QtEndian>

#include <lo/lo_lowlevel.h>

#include <cstring>
#include <memory>
#include <optional>

namespace tessaroy::control {

namespace {

struct MessageFree {
    void operator()(lo_message message) const { lo_message_free(message); }
};

std::optional<QString> utf8Text(const char* text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(QByteArrayView(text, qstrlen(text)));
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// The length of the zero-terminated, zero-padded text at `offset`, padding included, if it ends
// inside the datagram.
std::optional<qsizetype> paddedTextSize(QByteArrayView datagram, qsizetype offset)
{
    const qsizetype end = datagram.sliced(offset).indexOf('\0');
    if (end < 0)
        return std::nullopt;
    return (end / 4 + 1) * 4;
}

// Walks the address, the type tags and each argument's size within the datagram, so that liblo
// only sees messages whose every length it reads lies inside the data: its blob check reads the
// 4-byte size without looking whether 4 bytes are left.
bool argumentsFitTheDatagram(QByteArrayView datagram)
{
    const std::optional<qsizetype> addressSize = paddedTextSize(datagram, 0);
    if (!addressSize || *addressSize >= datagram.size() || datagram[*addressSize] != ',')
        return false;
    const qsizetype tagsOffset = *addressSize;
    const std::optional<qsizetype> tagsSize = paddedTextSize(datagram, tagsOffset);
    if (!tagsSize || tagsOffset + *tagsSize > datagram.size())
        return false;
    const QByteArrayView tags(datagram.data() + tagsOffset + 1, qstrlen(datagram.data() + tagsOffset + 1));
    qsizetype offset = tagsOffset + *tagsSize;
    for (const char tag : tags) {
        const qsizetype left = datagram.size() - offset;
        qsizetype size = 0;
        switch (tag) {
        case LO_TRUE:
        case LO_FALSE:
        case LO_NIL:
        case LO_INFINITUM:
            break;
        case LO_INT32:
        case LO_FLOAT:
        case LO_CHAR:
        case LO_MIDI:
            size = 4;
            break;
        case LO_INT64:
        case LO_TIMETAG:
        case LO_DOUBLE:
            size = 8;
            break;
        case LO_STRING:
        case LO_SYMBOL: {
            if (left <= 0)
                return false;
            const std::optional<qsizetype> textSize = paddedTextSize(datagram, offset);
            if (!textSize)
                return false;
            size = *textSize;
            break;
        }
        case LO_BLOB: {
            if (left < 4)
                return false;
            const quint32 dataSize = qFromBigEndian<quint32>(datagram.data() + offset);
            if (dataSize > quint32(left - 4))
                return false;
            size = 4 + (qsizetype(dataSize) + 3) / 4 * 4;
            break;
        }
        default:
            return false;
        }
        if (size > left)
            return false;
        offset += size;
    }
    return true;
}

// liblo's argument pointers point into its packed copy of the message, where a value lies at any
// multiple of 4: each value is copied out, never read through an lo_arg.
template<typename Value>
Value argumentValue(const lo_arg* argument)
{
    Value value {};
    std::memcpy(&value, static_cast<const void*>(argument), sizeof value);
    return value;
}

} // namespace

std::expected<OSCMessage, OSCDecodeError> decodeOSCDatagram(QByteArrayView datagram)
{
    if (datagram.size() > maximumOSCDatagramSize)
        return std::unexpected(OSCDecodeError::tooLarge);
    if (datagram.startsWith(QByteArrayView("#bundle", 8)))
        return std::unexpected(OSCDecodeError::bundle);
    if (!argumentsFitTheDatagram(datagram))
        return std::unexpected(OSCDecodeError::malformed);
    // liblo takes a writable pointer and turns the values to host order in its own copy.
    QByteArray bytes = datagram.toByteArray();
    int result = 0;
    const std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree> message(
        lo_message_deserialise(bytes.data(), static_cast<size_t>(bytes.size()), &result));
    if (!message)
        return std::unexpected(OSCDecodeError::malformed);

    // A message that liblo accepted starts with its zero-terminated address.
    std::optional<QString> address = utf8Text(bytes.constData());
    if (!address)
        return std::unexpected(OSCDecodeError::notUtf8);
    OSCMessage decoded {*address, {}};
    const char* types = lo_message_get_types(message.get());
    lo_arg** values = lo_message_get_argv(message.get());
    const int count = lo_message_get_argc(message.get());
    for (int index = 0; index < count; ++index) {
        // Tags without data (true, false, nil, impulse) have no value.
        const lo_arg* value = values[index];
        switch (types[index]) {
        case LO_FLOAT:
            decoded.arguments.append(argumentValue<float>(value));
            break;
        case LO_INT32:
            decoded.arguments.append(argumentValue<qint32>(value));
            break;
        case LO_STRING: {
            std::optional<QString> text = utf8Text(reinterpret_cast<const char*>(value));
            if (!text)
                return std::unexpected(OSCDecodeError::notUtf8);
            decoded.arguments.append(*text);
            break;
        }
        default:
            decoded.arguments.append(OSCOtherArgument {types[index]});
            break;
        }
    }
    return decoded;
}

} // namespace tessaroy::control
