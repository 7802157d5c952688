#include "Views/Controls/KeyedRows.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using tessaroy::views::KeyedRows;

namespace {

struct Column {
    QWidget area;
    QVBoxLayout* layout = new QVBoxLayout(&area);
    KeyedRows<QString, QLabel> rows {*layout};
    int made = 0;

    void show(const QStringList& keys)
    {
        rows.show(
            keys,
            [&](qsizetype index) {
                ++made;
                return new QLabel(keys[index]);
            },
            [&](QLabel& row, qsizetype index) { row.setText(keys[index]); });
    }
    QStringList shown() const
    {
        QStringList texts;
        for (int place = 0; place < layout->count(); ++place)
            texts.append(qobject_cast<QLabel*>(layout->itemAt(place)->widget())->text());
        return texts;
    }
};

// A key listed twice, as two equal camera configurations are, keeps both its rows from one refresh to
// the next; rows follow their keys when the order changes, and only new keys make rows.
TEST(KeyedRowsTest, RowsFollowTheirKeysAndARepeatedKeyKeepsEachOfItsRows)
{
    Column column;
    column.show({"a", "b", "b", "c"});
    ASSERT_EQ(column.made, 4);
    const QList<QLabel*> first = column.rows.rows();

    column.show({"a", "b", "b", "c"});
    EXPECT_EQ(column.made, 4);
    EXPECT_EQ(column.rows.rows(), first);

    column.show({"c", "b", "d", "b", "a"});
    EXPECT_EQ(column.made, 5);
    EXPECT_EQ(column.shown(), QStringList({"c", "b", "d", "b", "a"}));
    const QList<QLabel*> moved = column.rows.rows();
    EXPECT_EQ(moved[0], first[3]);
    EXPECT_EQ(moved[1], first[1]);
    EXPECT_EQ(moved[3], first[2]);
    EXPECT_EQ(moved[4], first[0]);

    column.show({"b"});
    EXPECT_EQ(column.rows.rows(), QList<QLabel*>({first[1]}));
    EXPECT_EQ(column.shown(), QStringList({"b"}));
    EXPECT_EQ(column.area.findChildren<QLabel*>().size(), 1);
}

} // namespace
