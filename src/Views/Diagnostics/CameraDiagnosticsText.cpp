/*
 * Turns device-layer values into the short texts and colours that the camera diagnostic views
 * show. The functions keep no state; the format text relies on a local helper that turns a pixel
 * format code into a name.
 */
#include "Views/Diagnostics/CameraDiagnosticsText.h"

#include "Platform/Capture/CameraPixelFormat.h"
#include "Views/Style/TahoeDesign.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace tessaroy::views {

namespace {

// The pixel format as a Linux user knows it ("YUYV", "MJPEG"), from its decimal code.
QString diagnosticsPixelFormatName(const std::string& decimalCode)
{
    bool ok = false;
    // Text that is not a decimal number, or one too large for 32 bits, clears ok and is shown as
    // it came instead of as a wrong name.
    const uint code = QString::fromStdString(decimalCode).toUInt(&ok);
    return ok ? QString::fromStdString(platform::CameraPixelFormat::displayName(code))
              : QString::fromStdString(decimalCode);
}

} // namespace

QString frameCountText(int frames)
{
    return frames == 1 ? QStringLiteral("1 frame") : QStringLiteral("%1 frames").arg(frames);
}

QString cameraModelText(const std::string& modelID)
{
    return QStringLiteral("Model: ") + QString::fromStdString(modelID);
}

QString diagnosticsTimeText(const QDateTime& moment)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A long time format ends in a zone mark in many locales: "HH:mm:ss t" becomes "HH:mm:ss". The
    // blanks before the mark go with it, so none trail the time.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return locale.toString(moment.time(), format);
}

QString cameraFormatsText(const std::vector<devices::VideoFormatInfo>& formats)
{
    QStringList described;
    for (const auto& format : formats) {
        QStringList rates;
        // Just the upper end of each range is listed. Four significant digits keep 29.97003 as
        // "29.97", while 30.0 prints as "30".
        for (const auto& range : format.frameRateRanges)
            rates << QString::number(range.maxFrameRate, 'g', 4);
        QString text = QStringLiteral("%1×%2 %3")
                           .arg(qRound(format.dimensions.width))
                           .arg(qRound(format.dimensions.height))
                           .arg(diagnosticsPixelFormatName(format.pixelFormat));
        // A format without rate ranges ends after its pixel format, with no dangling "fps".
        if (!rates.isEmpty())
            text += QLatin1Char(' ') + rates.join(QStringLiteral(", ")) + QStringLiteral(" fps");
        described << text;
    }
    return QStringLiteral("Formats: ")
        + (described.isEmpty() ? QStringLiteral("none reported") : described.join(QStringLiteral("; ")));
}

QColor connectionStatusColour(devices::CameraFeed::ConnectionStatus::Color colour)
{
    using Color = devices::CameraFeed::ConnectionStatus::Color;
    switch (colour) {
    case Color::green:
        return TahoeDesign::SystemColors::green;
    case Color::orange:
        return TahoeDesign::SystemColors::orange;
    case Color::red:
        return TahoeDesign::SystemColors::red;
    case Color::secondary:
        break;
    }
    // Color::secondary lands here through its break, as would a value outside the enumerators.
    return TahoeDesign::Colors::secondaryText;
}

} // namespace tessaroy::views
