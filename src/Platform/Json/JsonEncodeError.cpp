/*
 * Builds the text of an encode error, such as "Number is not finite (NaN) at layers[0].opacity";
 * an empty value or key path drops its part.
 */
#include "Platform/Json/JsonEncodeError.h"

namespace tessaroy::platform {

QString JsonEncodeError::description() const
{
    QString text = kind == Kind::nonFiniteNumber ? QStringLiteral("Number is not finite")
                                                 : QStringLiteral("Text is not UTF-8");
    if (!value.empty())
        text += QStringLiteral(" (") + QString::fromStdString(value) + u')';
    if (!keyPath.empty())
        text += QStringLiteral(" at ") + QString::fromStdString(keyPath);
    return text;
}

} // namespace tessaroy::platform
