// A layout of equal columns that fill the width: as many columns of at least the minimum width
// as fit beside their gaps (always at least one), sharing what is left equally; items fill
// each row from the leading edge. The hub's recent projects, the template gallery and the
// template picker lay out their cards with it. Owned by its widget; main thread only.
#pragma once

#include <QLayout>
#include <QList>

namespace tessaroy::views {

class AdaptiveGridLayout final : public QLayout {
public:
    AdaptiveGridLayout(int minimumColumnWidth, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The largest n with n * minimum + (n - 1) * spacing <= width, and at least 1.
    static int columnCount(int availableWidth, int minimumColumnWidth, int columnSpacing);
    int columnCount() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` when `apply`; returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    int m_minimumColumnWidth;
    int m_columnSpacing;
    int m_rowSpacing;
    QList<QLayoutItem*> m_items;
};

} // namespace tessaroy::views
