// The cells of the multiview in rows of equal flexible columns, one column for every full 200 of
// width (at least one), 8 apart and 8 in from the edges; each cell keeps 16:9 at its column's width.
// The grid owns the cells it is given. Owned by its drawer's scroll area; main thread only.
#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace tessaroy::views {

class MultiviewGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 200;
    static int columnCount(int width) { return std::max(1, width / columnWidth); }

    explicit MultiviewGrid(QWidget* parent = nullptr);

    // Replaces the cells, in this order; the ones replaced are deleted.
    void setCells(std::vector<QWidget*> cells);
    const std::vector<QWidget*>& cells() const { return cells_; }
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QGridLayout* layout_;
    std::vector<QWidget*> cells_;
    int columns_ = 1;
};

} // namespace tessaroy::views
