// The "Effects" tab of the sources panel: "Effects & Filters" over a scrolling two-column grid of
// the ten built-in effects, in the library's order, each a tile to drag onto a monitor.
// Owned by the sources panel; main thread only.
#pragma once

#include "Effects/EffectsLibrary.h"

#include <QWidget>

namespace tessaroy::views {

class EffectsSourceView : public QWidget {
    Q_OBJECT
public:
    explicit EffectsSourceView(QWidget* parent = nullptr);

private:
    effects::EffectsLibrary m_library;
};

} // namespace tessaroy::views
