/*
 * Builds the whole dialog in its constructor from one AppUpdate: a header with version, build and
 * "Close" that stays in place, and below it a scroll area with the date, the warning if there is
 * one, and the notes. The update is read only during construction, so the dialog keeps no
 * reference to it and shows no later change. Its strings reach the screen through plainLabel.
 */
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

// The plain format stops Qt from detecting markup in the text and rendering it as rich text, which
// matters for strings that come from the update. The label has no parent yet; the layout it is
// added to gives it one. With a null objectName no name is set.
QLabel* plainLabel(const QString& text, const QFont& font, const char* objectName = nullptr)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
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

// Converts to local time before dropping the time of day, so the day is the user's own: 23:30 UTC
// on 4 March reads as 5 March at UTC+1.
QString ReleaseNotesView::dateText(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime().date(), QLocale::LongFormat);
}

ReleaseNotesView::ReleaseNotesView(const AppUpdate& update, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("releaseNotes"));
    setFixedSize(600, 500);
    // Must follow setFixedSize, which also resizes the dialog: size() is 600 by 500 from here on.
    WindowGeometry::adopt(*this, QStringLiteral("releaseNotes"), size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QFont title = platform::font(platform::FontRole::title2);
    title.setWeight(QFont::Bold);
    titles->addWidget(plainLabel(QStringLiteral("Version ") + update.version, title, "version"));
    QLabel* build = plainLabel(QStringLiteral("Build ") + update.buildNumber,
        platform::font(platform::FontRole::subheadline), "build");
    build->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(build);
    header->addLayout(titles);
    header->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("close"));
    // Escape ends in reject as well, so both ways of closing give the same result code.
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
    calendar->setObjectName(QStringLiteral("calendar"));
    const QFont subheadline = platform::font(platform::FontRole::subheadline);
    // The icons are squares with the side of the text beside them. pixelSize() is -1 for a font
    // sized in points, so this relies on the role's font being sized in pixels.
    const QSize calendarSize(subheadline.pixelSize(), subheadline.pixelSize());
    calendar->setPixmap(platform::SymbolIcon::tinted(
        "calendar", calendarSize, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    dateRow->addWidget(calendar);
    QLabel* released
        = plainLabel(QStringLiteral("Released ") + dateText(update.releaseDate), subheadline, "released");
    released->setForegroundRole(QPalette::PlaceholderText);
    dateRow->addWidget(released);
    dateRow->addStretch();
    body->addLayout(dateRow);
    if (update.isCritical) {
        auto* warning = new QFrame;
        warning->setObjectName(QStringLiteral("criticalWarning"));
        // The #criticalWarning selector keeps the background on this frame; a bare declaration
        // would also apply to the labels inside it. HexArgb writes the alpha into the colour name,
        // without which the tint would be solid red.
        warning->setStyleSheet(
            QStringLiteral("#criticalWarning { background: %1; border-radius: 8px; }")
                .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::red, 0.1).name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(warning);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* symbol = new QLabel;
        symbol->setObjectName(QStringLiteral("criticalSymbol"));
        symbol->setPixmap(platform::SymbolIcon::tinted("exclamationmark.triangle.fill", calendarSize,
            TahoeDesign::SystemColors::red, devicePixelRatioF()));
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QFont headingFont = subheadline;
        headingFont.setWeight(QFont::DemiBold);
        QLabel* heading = plainLabel(QStringLiteral("Critical Update"), headingFont, "criticalHeading");
        // Changes a copy of the heading's own palette, so its other colours stay as they were.
        QPalette red = heading->palette();
        red.setColor(QPalette::WindowText, TahoeDesign::SystemColors::red);
        heading->setPalette(red);
        texts->addWidget(heading);
        QLabel* explanation = plainLabel(QString::fromUtf8(criticalUpdateText),
            platform::font(platform::FontRole::caption), "criticalText");
        explanation->setForegroundRole(QPalette::PlaceholderText);
        explanation->setWordWrap(true);
        texts->addWidget(explanation);
        row->addLayout(texts, 1);
        body->addWidget(warning);
    }
    body->addWidget(notesDivider());
    body->addWidget(
        plainLabel(QStringLiteral("Release Notes"), platform::font(platform::FontRole::headline)));
    QLabel* notes
        = plainLabel(update.releaseNotes, platform::font(platform::FontRole::body), "releaseNotesText");
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(notes);
    // Takes up the spare height when the notes are short, so the rows stay together at the top.
    body->addStretch();

    auto* scroll = new QScrollArea;
    // Makes the content follow the viewport's width, which gives the word-wrapped labels a width
    // to wrap to; long notes then grow downwards and scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // The stretch of 1 gives the scroll area the height the header leaves.
    column->addWidget(scroll, 1);
}

} // namespace tessaroy::views
