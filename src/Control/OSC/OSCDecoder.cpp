#include "Control/OSC/OSCDecoder.h"

#include <QStringDecoder>

#include <lo/lo_lowlevel.h>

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

} // namespace

std::expected<OSCMessage, OSCDecodeError> decodeOSCDatagram(QByteArrayView datagram)
{
    if (datagram.size() > maximumOSCDatagramSize)
        return std::unexpected(OSCDecodeError::tooLarge);
    if (datagram.startsWith(QByteArrayView("#bundle", 8)))
        return std::unexpected(OSCDecodeError::bundle);
    // liblo takes a writable pointer but only reads through it.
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
        case LO_FLOAT: decoded.arguments.append(value->f); break;
        case LO_INT32: decoded.arguments.append(static_cast<qint32>(value->i)); break;
        case LO_STRING: {
            std::optional<QString> text = utf8Text(&value->s);
            if (!text)
                return std::unexpected(OSCDecodeError::notUtf8);
            decoded.arguments.append(*text);
            break;
        }
        default: decoded.arguments.append(OSCOtherArgument {types[index]}); break;
        }
    }
    return decoded;
}

} // namespace tessaroy::control
