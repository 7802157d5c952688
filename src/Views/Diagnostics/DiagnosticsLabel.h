// The text lines of the camera diagnostic views: a label in one of their few text styles, from the
// one font table. Main thread only.
#pragma once

#include "Platform/Ui/FontRole.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace tessaroy::views {

struct DiagnosticsTextStyle {
    platform::FontRole role;
    QFont::Weight weight;
    bool secondary;
};

namespace diagnosticsStyle {
using platform::FontRole;
inline constexpr DiagnosticsTextStyle largeTitle {FontRole::largeTitle, QFont::Bold, false};
inline constexpr DiagnosticsTextStyle title {FontRole::title, QFont::Normal, false};
inline constexpr DiagnosticsTextStyle title2 {FontRole::title2, QFont::Normal, false};
inline constexpr DiagnosticsTextStyle headline {FontRole::headline, QFont::DemiBold, false};
inline constexpr DiagnosticsTextStyle secondaryHeadline {FontRole::headline, QFont::DemiBold, true};
inline constexpr DiagnosticsTextStyle body {FontRole::body, QFont::Normal, false};
inline constexpr DiagnosticsTextStyle subheadline {FontRole::subheadline, QFont::Normal, false};
inline constexpr DiagnosticsTextStyle subheadlineMedium {FontRole::subheadline, QFont::Medium, false};
inline constexpr DiagnosticsTextStyle secondary {FontRole::body, QFont::Normal, true};
inline constexpr DiagnosticsTextStyle secondaryCallout {FontRole::callout, QFont::Normal, true};
inline constexpr DiagnosticsTextStyle caption {FontRole::caption, QFont::Normal, true};
} // namespace diagnosticsStyle

QLabel* diagnosticsLabel(const QString& text, const QString& styleSheet = {});
QLabel* diagnosticsLabel(const QString& text, const DiagnosticsTextStyle& style);
// "color: #rrggbb;"
QString diagnosticsColourStyle(const QColor& colour);

} // namespace tessaroy::views
