// The editor of one text overlay: its header, placement, text, colour and shadow. Main thread only.
#pragma once

#include "Effects/TextOverlayEffect.h"

#include <QWidget>

#include <functional>

namespace tessaroy::views {

class OverlayTextRow final : public QWidget {
    Q_OBJECT
public:
    OverlayTextRow(effects::TextOverlayEffect& text, std::function<void()> remove, QWidget* parent = nullptr);
};

} // namespace tessaroy::views
