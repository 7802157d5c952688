#include "Views/Diagnostics/CameraDiagnosticsText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace tessaroy::views {

namespace {

// The four characters of a pixel-format code ("yuvs"), or the code itself when it is none.
QString diagnosticsFourCharacterCode(const std::string& decimalCode)
{
    bool ok = false;
    const uint code = QString::fromStdString(decimalCode).toUInt(&ok);
    if (!ok)
        return QString::fromStdString(decimalCode);
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char character = char((code >> shift) & 0xff);
        if (character < ' ' || character > '~')
            return QString::fromStdString(decimalCode);
        text += QLatin1Char(character);
    }
    return text.trimmed();
}

} // namespace

QString diagnosticsTimeText(const QDateTime& moment)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return locale.toString(moment.time(), format);
}

QString cameraFormatsText(const std::vector<devices::VideoFormatInfo>& formats)
{
    QStringList described;
    for (const auto& format : formats) {
        QStringList rates;
        for (const auto& range : format.frameRateRanges)
            rates << QString::number(range.maxFrameRate, 'g', 4);
        QString text = QStringLiteral("%1×%2 %3")
                           .arg(qRound(format.dimensions.width))
                           .arg(qRound(format.dimensions.height))
                           .arg(diagnosticsFourCharacterCode(format.pixelFormat));
        if (!rates.isEmpty())
            text += QLatin1Char(' ') + rates.join(QStringLiteral(", ")) + QStringLiteral(" fps");
        described << text;
    }
    return QStringLiteral("Formats: ")
        + (described.isEmpty() ? QStringLiteral("none reported") : described.join(QStringLiteral("; ")));
}

QString connectionStatusColour(devices::CameraFeed::ConnectionStatus::Color colour)
{
    using Color = devices::CameraFeed::ConnectionStatus::Color;
    switch (colour) {
    case Color::green:
        return QStringLiteral("green");
    case Color::orange:
        return QStringLiteral("orange");
    case Color::red:
        return QStringLiteral("red");
    case Color::secondary:
        break;
    }
    return QStringLiteral("gray");
}

} // namespace tessaroy::views
