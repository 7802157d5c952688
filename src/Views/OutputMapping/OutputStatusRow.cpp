#include "Views/OutputMapping/OutputStatusRow.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace tessaroy::views {

QColor OutputStatusRow::color(StatusType status)
{
    const QPalette palette = QApplication::palette();
    switch (status) {
    case StatusType::success:
        return readableTextColor(QColor(0x30, 0xd1, 0x58), palette);
    case StatusType::warning:
        return readableTextColor(QColor(0xff, 0x9f, 0x0a), palette);
    case StatusType::error:
        return readableTextColor(QColor(0xff, 0x45, 0x3a), palette);
    case StatusType::info:
        return readableTextColor(QColor(0x0a, 0x84, 0xff), palette);
    case StatusType::neutral:
        break;
    }
    return secondaryTextColor(palette);
}

OutputStatusRow::OutputStatusRow(const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputStatusRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(label);
    value_ = new QLabel;
    value_->setObjectName(QStringLiteral("outputStatusValue"));
    row->addWidget(label_);
    row->addStretch();
    row->addWidget(value_);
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
    return label_->text();
}

QString OutputStatusRow::value() const
{
    return value_->text();
}

} // namespace tessaroy::views
