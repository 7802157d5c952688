// The rows of a list kept by key from one refresh to the next: a key listed again keeps its row
// widget, given its new values in place; a new key gets a new row; the row of a key no longer listed
// is deleted. The rows stand in the order of the keys, from `firstIndex` of the column on. So what
// the operator and assistive tools read stays where it is while the list changes around it, and a
// refresh of the same list replaces no widget. The column owns the rows; main thread only.
#pragma once

#include <QBoxLayout>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

namespace tessaroy::views {

template<typename Key, typename Row>
class KeyedRows {
public:
    explicit KeyedRows(QBoxLayout& column, int firstIndex = 0)
        : column_(column)
        , firstIndex_(firstIndex)
    {
    }

    // `make(index)` builds the row of `keys[index]` when its key has none, `update(row, index)` gives the
    // row it had its new values.
    void show(const QList<Key>& keys, const std::function<Row*(qsizetype)>& make,
        const std::function<void(Row&, qsizetype)>& update)
    {
        QList<Row*> next;
        next.reserve(keys.size());
        for (qsizetype index = 0; index < keys.size(); ++index) {
            const qsizetype before = keys_.indexOf(keys[index]);
            if (before >= 0 && rows_[before]) {
                next.append(std::exchange(rows_[before], nullptr));
                update(*next.back(), index);
            } else {
                next.append(make(index));
            }
        }
        qDeleteAll(rows_);
        bool moved = false;
        for (qsizetype index = 0; index < next.size(); ++index) {
            const int place = firstIndex_ + int(index);
            if (column_.indexOf(next[index]) == place)
                continue;
            column_.removeWidget(next[index]);
            column_.insertWidget(place, next[index]);
            moved = true;
        }
        // Assistive tools read a widget's children in the order they were made: raised in turn, the
        // rows are read in the order they are shown.
        if (moved)
            for (Row* row : next)
                row->raise();
        keys_ = keys;
        rows_ = std::move(next);
    }

    const QList<Row*>& rows() const { return rows_; }

private:
    QBoxLayout& column_;
    const int firstIndex_;
    QList<Key> keys_;
    QList<Row*> rows_;
};

} // namespace tessaroy::views
