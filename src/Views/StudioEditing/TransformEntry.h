// What the inspector's transform fields show and store: position and scale as they are, rotation
// in degrees (stored in radians, an entry wrapped below one turn). Typed text is read in the
// user's locale; a value that does not parse, is not finite or lies outside its group's range is
// refused with the reason, and the field keeps its previous value. Plain functions; any thread.
#pragma once

#include <QLocale>
#include <QString>

#include <expected>

namespace tessaroy::views {

enum class TransformGroup { position, rotation, scale };

struct TransformEntry {
    static constexpr double positionLimit = 1000; // scene units either way
    static constexpr double smallestScale = 0.01;
    static constexpr double largestScale = 100;

    static double shownValue(TransformGroup group, double stored);
    // Two fraction digits in `locale`.
    static QString shownText(TransformGroup group, double stored, const QLocale& locale);
    static std::expected<double, QString> storedValue(
        TransformGroup group, const QString& text, const QLocale& locale);
};

} // namespace tessaroy::views
