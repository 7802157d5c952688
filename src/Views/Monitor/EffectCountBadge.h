// The number of effects in a monitor's bus chain, white on blue in the monitor's bottom-right
// corner; hidden while the chain is empty. Owned by the monitor; main thread only.
#pragma once

#include <QLabel>

namespace tessaroy::views {

class EffectCountBadge final : public QLabel {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 8;
    static constexpr int insetFromEdges = 4;

    explicit EffectCountBadge(QWidget* parent);

    void setCount(int count);
    // Sets the badge in from the bottom-right corner of its parent.
    void place();
};

} // namespace tessaroy::views
