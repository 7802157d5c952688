/*
 * Turns a decode error into one line of text, such as "Missing key at layers[2].name: not found",
 * leaving out an empty key path or detail.
 */
#include "Platform/Json/JsonDecodeError.h"

namespace tessaroy::platform {

namespace {

const char* fixedText(JsonDecodeError::Kind kind)
{
    switch (kind) {
    case JsonDecodeError::Kind::missingKey:
        return "Missing key";
    case JsonDecodeError::Kind::wrongType:
        return "Wrong type";
    case JsonDecodeError::Kind::corruptData:
        return "Corrupt data";
    case JsonDecodeError::Kind::tooManyEntries:
        return "Too many entries";
    case JsonDecodeError::Kind::cancelled:
        return "Cancelled";
    }
    // Reached only by a value that is none of the enumerators; without a default label, compilers
    // can still warn about an enumerator the switch lacks.
    return "Corrupt data";
}

} // namespace

QString JsonDecodeError::description() const
{
    QString text = QString::fromLatin1(fixedText(kind));
    if (!keyPath.empty())
        text += QStringLiteral(" at ") + QString::fromStdString(keyPath);
    if (!detail.empty())
        text += QStringLiteral(": ") + QString::fromStdString(detail);
    return text;
}

} // namespace tessaroy::platform
