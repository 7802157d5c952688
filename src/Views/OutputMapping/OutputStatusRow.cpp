/*
 * Lays out a label and a value at opposite ends of a line and colours the value by its status.
 * showStatus is the one place where text, colour and accessible name change, so the three stay in
 * step; the label is fixed at construction.
 */
#include "Views/OutputMapping/OutputStatusRow.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace tessaroy::views {

// Being static, this has no widget palette to use and takes the application's. The palette is
// fetched on each call, so a changed theme counts from the next showStatus.
QColor OutputStatusRow::color(StatusType status)
{
    const QPalette palette = QApplication::palette();
    switch (status) {
    case StatusType::success:
        return readableTextColor(TahoeDesign::SystemColors::green, palette);
    case StatusType::warning:
        return readableTextColor(TahoeDesign::SystemColors::orange, palette);
    case StatusType::error:
        return readableTextColor(TahoeDesign::SystemColors::red, palette);
    case StatusType::info:
        return readableTextColor(TahoeDesign::SystemColors::blue, palette);
    // Neutral shares the return after the switch. With no default case, a compiler can warn when a
    // new status is added without a colour.
    case StatusType::neutral:
        break;
    }
    return secondaryTextColor(palette);
}

OutputStatusRow::OutputStatusRow(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    // Every row carries the same object name, so a lookup by name must tell the rows apart by
    // label().
    setObjectName(QStringLiteral("outputStatusRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(label);
    label_->setObjectName(QStringLiteral("outputStatusLabel"));
    value_ = new QLabel;
    value_->setObjectName(QStringLiteral("outputStatusValue"));
    const QFont caption = platform::font(platform::FontRole::caption);
    label_->setFont(caption);
    value_->setFont(caption);
    row->addWidget(label_);
    row->addStretch();
    row->addWidget(value_);
    // Begins with an empty value, so the accessible name is the label followed by a colon until
    // the first status is given.
    showStatus(QString(), StatusType::neutral);
}

void OutputStatusRow::showStatus(const QString& value, StatusType status)
{
    status_ = status;
    value_->setText(value);
    value_->setStyleSheet(colorStyle(color(status)));
    setAccessibleName(label_->text() + QStringLiteral(": ") + value);
}

QString OutputStatusRow::label() const
{
    // Read from the widget itself, so there is no second copy to keep in step; value() does the
    // same.
    return label_->text();
}

QString OutputStatusRow::value() const
{
    return value_->text();
}

} // namespace tessaroy::views
