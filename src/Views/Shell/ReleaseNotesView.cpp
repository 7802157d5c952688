#include "Views/Shell/ReleaseNotesView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

const char* const criticalUpdateText
    = "This update contains important security fixes and should be installed as soon as possible.";

QLabel* plainLabel(const QString& text, platform::FontRole role, const char* objectName = nullptr)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::font(role));
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QFrame* notesDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

QString ReleaseNotesView::dateText(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime().date(), QLocale::LongFormat);
}

ReleaseNotesView::ReleaseNotesView(const AppUpdate& update, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("releaseNotes"));
    setFixedSize(600, 500);
    WindowGeometry::adopt(*this, QStringLiteral("releaseNotes"), size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel* version = plainLabel(QStringLiteral("Version ") + update.version, platform::FontRole::title2);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    titles->addWidget(version);
    titles->addWidget(
        plainLabel(QStringLiteral("Build ") + update.buildNumber, platform::FontRole::subheadline));
    header->addLayout(titles);
    header->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(notesDivider());

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    auto* calendar = new QLabel;
    calendar->setPixmap(platform::SymbolIcon::icon("calendar").pixmap(16, 16));
    dateRow->addWidget(calendar);
    dateRow->addWidget(plainLabel(QStringLiteral("Released ") + dateText(update.releaseDate),
        platform::FontRole::subheadline, "released"));
    dateRow->addStretch();
    body->addLayout(dateRow);
    if (update.isCritical) {
        auto* warning = new QFrame;
        warning->setObjectName(QStringLiteral("criticalWarning"));
        warning->setStyleSheet(
            QStringLiteral("#criticalWarning { background: rgba(255, 59, 48, 26); border-radius: 8px; }"));
        auto* row = new QHBoxLayout(warning);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* symbol = new QLabel;
        symbol->setPixmap(platform::SymbolIcon::icon("exclamationmark.triangle.fill").pixmap(18, 18));
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(plainLabel(QStringLiteral("Critical Update"), platform::FontRole::subheadline));
        QLabel* explanation = plainLabel(QString::fromUtf8(criticalUpdateText), platform::FontRole::caption);
        explanation->setWordWrap(true);
        texts->addWidget(explanation);
        row->addLayout(texts, 1);
        body->addWidget(warning);
    }
    body->addWidget(notesDivider());
    body->addWidget(plainLabel(QStringLiteral("Release Notes"), platform::FontRole::headline));
    QLabel* notes = plainLabel(update.releaseNotes, platform::FontRole::body, "releaseNotesText");
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(notes);
    body->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

} // namespace tessaroy::views
