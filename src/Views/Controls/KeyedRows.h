// The rows of a list kept by key from one refresh to the next: a key listed again keeps its row
// widget, given its new values in place; a new key gets a new row; the row of a key no longer listed
// is deleted. A key listed n times keeps its first n rows, in order. The rows stand in the order of the
// keys, from `firstIndex` of the column on. So what the operator and assistive tools read stays where
// it is while the list changes around it, and a refresh of the same list replaces no widget. A refresh
// costs time in proportion to the rows, plus the moves. The column owns the rows; main thread only.
#pragma once

#include <QBoxLayout>
#include <QHash>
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
        // Each key's rows in the order they stood, taken from the front as the key comes again.
        QHash<Key, QList<Row*>> kept;
        kept.reserve(keys_.size());
        for (qsizetype index = 0; index < keys_.size(); ++index)
            kept[keys_[index]].append(rows_[index]);
        QList<Row*> next;
        next.reserve(keys.size());
        for (qsizetype index = 0; index < keys.size(); ++index) {
            const auto found = kept.find(keys[index]);
            if (found != kept.end() && !found->isEmpty()) {
                next.append(found->takeFirst());
                update(*next.back(), index);
            } else {
                next.append(make(index));
            }
        }
        for (const QList<Row*>& gone : std::as_const(kept))
            qDeleteAll(gone);
        bool moved = false;
        for (qsizetype index = 0; index < next.size(); ++index) {
            const int place = firstIndex_ + int(index);
            QLayoutItem* standing = column_.itemAt(place);
            if (standing && standing->widget() == next[index])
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
