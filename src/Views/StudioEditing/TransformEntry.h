// What the inspector's transform fields show and store: position and scale as they are, rotation
// in degrees (stored in radians, an entry wrapped below one turn). Typed text is read in the
// user's locale; a value that does not parse, is not finite or lies outside its group's range is
// refused with the reason, and the field keeps its previous value. The ranges are the stage's own
// (StudioBounds), which a stored set is held to as well. Plain functions; any thread.
#pragma once

#include <QLocale>
#include <QString>

#include <expected>

namespace tessaroy::views {

enum class TransformGroup { position, rotation, scale };

struct TransformEntry {
    static double shownValue(TransformGroup group, double stored);
    // Two fraction digits in `locale`.
    static QString shownText(TransformGroup group, double stored, const QLocale& locale);
    static std::expected<double, QString> storedValue(
        TransformGroup group, const QString& text, const QLocale& locale);
};

} // namespace tessaroy::views
