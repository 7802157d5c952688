// One source's sound as the director hears it: a meter of ten segments lit below its loudness,
// with a "SPEAKING" badge under it while the analysis reports speech. Nothing for a source without
// an audio state. A value; main thread.
#pragma once

#include "Director/Model/AudioState.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace tessaroy::views {

class AudioLevelOverlay {
public:
    AudioLevelOverlay(QHash<QString, director::AudioState> audioStates, QString sourceID);

    // Empty without a state for the source.
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    static QColor levelColor(int index, float level);
    QSizeF badgeSize() const;

    std::optional<director::AudioState> state_;
};

} // namespace tessaroy::views
