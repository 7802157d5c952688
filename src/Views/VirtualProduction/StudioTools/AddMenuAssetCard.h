// One card of the add menu's asset grid: the asset's symbol in its colour on a faint disc of that
// colour, and its name (two lines at most). The menu says whether it is highlighted; the pointer
// entering and leaving is reported, and a click (or an assistive tool's press) is the card's tap.
// Main thread only; the catalog entry lives for the process.
#pragma once

#include <QAbstractButton>

#include <functional>

namespace tessaroy::studio {
class StudioAsset;
}

namespace tessaroy::views {

class AddMenuAssetCard final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QSize cardSize {110, 80};

    AddMenuAssetCard(const studio::StudioAsset& asset, std::function<void(bool)> onHover, std::function<void()> onTap,
        QWidget* parent = nullptr);

    const studio::StudioAsset& asset() const { return m_asset; }
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const studio::StudioAsset& m_asset;
    std::function<void(bool)> m_onHover;
    bool m_hovered = false;
};

} // namespace tessaroy::views
