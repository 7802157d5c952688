/*
 * Builds the whole card in the constructor from the values it is handed and never updates it
 * afterwards; new values need a new card. The completed flag is settled first and then picks the
 * symbol, the title, the lower half of the layout and the colours of paintEvent(). The static
 * helpers turn raw numbers into text and hold no state. The buttons act through callbacks: closing
 * is left to the caller's function, while the two file buttons ask the service for the URL when
 * they are clicked.
 */
#include "Views/Main/FinalizationHUDView.h"

#include "Platform/Files/FileManagerReveal.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/TahoeDesign.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

QLabel* captionLabel(
    const QString& text, bool secondary, platform::FontRole role = platform::FontRole::caption)
{
    auto* label = new QLabel(text);
    // File names and status texts come from outside; as plain text, a name such as "<b>take</b>"
    // shows its characters instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::font(role));
    if (secondary) {
        QPalette palette = label->palette();
        // The secondary look borrows the placeholder colour from the label's own palette, so it
        // follows the theme in force when the card is built.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

QPushButton* cardButton(const char* symbol, const QString& text, const QColor& colour)
{
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setFont(platform::font(platform::FontRole::caption));
    // The symbol in the button's colour, as tall as its text.
    const int side = button->fontMetrics().height();
    button->setIconSize(QSize(side, side));
    // The header's symbols pass the widget's device pixel ratio as the last argument; here it is a
    // fixed 2.
    button->setIcon(QIcon(platform::SymbolIcon::tinted(symbol, button->iconSize(), colour, 2)));
    button->setCursor(Qt::PointingHandCursor);
    // The text takes the full colour and the background a tenth of it. HexArgb is needed for the
    // background because the plain name() drops the alpha and would give an opaque fill.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 6px; "
                       "padding: 6px 10px; }")
            .arg(colour.name(), TahoeDesign::withOpacity(colour, 0.1).name(QColor::HexArgb)));
    return button;
}

} // namespace

// Both conditions must hold: progress 1.0 with another status still counts as finishing, and so
// does "Completed" at 0.99. The comparison is case-sensitive, and a NaN progress yields false.
bool FinalizationHUDView::isCompleted(double progress, const QString& status)
{
    return progress >= 1.0 && status == QLatin1String("Completed");
}

QString FinalizationHUDView::percentageText(double progress)
{
    // Truncation keeps 0.999 at 99%, so 100% does not appear early; it can also drop a point to
    // binary rounding, as 0.29 * 100 is just under 29 and reads 28%. There is no clamp, so 1.2
    // reads 120% although the bar stops at full.
    const double percent = std::isfinite(progress) ? std::trunc(progress * 100.0) : 0.0;
    return QString::number(qint64(percent)) + u'%';
}

QString FinalizationHUDView::formatFileSize(qint64 bytes)
{
    const QLocale locale;
    // The unit is chosen before rounding: 1,000,000,000 bytes read 1.00 GB, but one byte less
    // still takes the MB branch and rounds up to 1000.0 MB, with the separators of the default
    // locale. Sizes under 50,000 bytes read 0.0 MB.
    if (bytes >= 1'000'000'000)
        return locale.toString(double(bytes) / 1e9, 'f', 2) + QStringLiteral(" GB");
    return locale.toString(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB");
}

FinalizationHUDView::FinalizationHUDView(double progress, QString status, std::optional<QString> filename,
    std::function<void()> onClose, production::RecordingServiceInterface& recordingService, QWidget* parent)
    : QWidget(parent)
    , m_completed(isCompleted(progress, status))
{
    setObjectName(QStringLiteral("finalizationHUD"));
    setMaximumWidth(360);
    // The overlay uses this minimum as the floor for the card's width in a narrow host.
    setMinimumWidth(280);
    auto* column = new QVBoxLayout(this);
    // Measured from the widget's edge, not the painted one: paintEvent() insets the body by 4, and
    // by 6 at the bottom, so the contents sit 10 inside the border and 8 above its lower edge.
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* symbol = new QLabel;
    symbol->setPixmap(
        platform::SymbolIcon::tinted(m_completed ? "checkmark.circle.fill" : "arrow.down.circle",
            QSize(18, 18), m_completed ? TahoeDesign::SystemColors::green : TahoeDesign::SystemColors::blue,
            devicePixelRatioF()));
    header->addWidget(symbol);
    auto* title = new QLabel(m_completed ? tr("Recording Complete") : tr("Finalizing Recording"));
    title->setObjectName(QStringLiteral("finalizationTitle"));
    title->setFont(platform::font(platform::FontRole::headline));
    header->addWidget(title);
    header->addStretch();
    auto* close = new QPushButton;
    close->setIconSize(QSize(12, 12));
    close->setIcon(QIcon(platform::SymbolIcon::tinted(
        "xmark", close->iconSize(), palette().color(QPalette::PlaceholderText), devicePixelRatioF())));
    close->setObjectName(QStringLiteral("finalizationCloseButton"));
    close->setFlat(true);
    close->setToolTip(tr("Hide"));
    close->setAccessibleName(tr("Hide"));
    // The card does not hide itself; it depends on the callback for that. The check matters
    // because calling an empty std::function throws.
    connect(close, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    // Without a name the whole row is left out, and with it the file size.
    if (filename) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* name = captionLabel(*filename, false);
        name->setObjectName(QStringLiteral("finalizationFileName"));
        // Ignoring the label's wished width keeps a long name from widening the card; the name is
        // cut off at the space the row has left.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
        // A size of 0 or less leaves the name alone in the row. A size that arrives later shows
        // because the overlay rebuilds the card on that change.
        if (m_completed && recordingService.completedFileSize.get() > 0) {
            row->addWidget(captionLabel(tr("•"), true, platform::FontRole::caption2));
            auto* size = captionLabel(formatFileSize(recordingService.completedFileSize), true);
            size->setObjectName(QStringLiteral("finalizationFileSize"));
            row->addWidget(size);
        }
        column->addLayout(row);
    }

    if (!m_completed) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("finalizationProgress"));
        bar->setRange(0, 1000);
        // A thousand steps move the bar finely: 0.4567 gives 456. The finite check comes first
        // because clamping NaN leaves it NaN, and converting that to int is undefined.
        bar->setValue(std::isfinite(progress) ? int(std::clamp(progress, 0.0, 1.0) * 1000) : 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        column->addWidget(bar);
        auto* row = new QHBoxLayout;
        auto* statusLabel = captionLabel(status, true);
        statusLabel->setObjectName(QStringLiteral("finalizationStatus"));
        row->addWidget(statusLabel);
        row->addStretch();
        auto* percent = captionLabel(percentageText(progress), true);
        percent->setObjectName(QStringLiteral("finalizationPercent"));
        row->addWidget(percent);
        column->addLayout(row);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // The file manager stands in for Finder here.
        auto* reveal = cardButton("folder", tr("Show in Folder"), TahoeDesign::SystemColors::blue);
        reveal->setObjectName(QStringLiteral("revealRecordingButton"));
        auto* open = cardButton("play.circle", tr("Open"), TahoeDesign::SystemColors::green);
        open->setObjectName(QStringLiteral("openRecordingButton"));
        // The handlers keep the service and not the URL, so they follow a URL that changes after
        // the card was built and do nothing when there is none.
        auto* service = &recordingService;
        connect(reveal, &QPushButton::clicked, this, [service] {
            if (const auto& url = service->outputURL.get())
                platform::revealInFileManager({url->toLocalFile()});
        });
        connect(open, &QPushButton::clicked, this, [service] {
            if (const auto& url = service->outputURL.get())
                QDesktopServices::openUrl(*url);
        });
        row->addWidget(reveal);
        row->addWidget(open);
        row->addStretch();
        column->addLayout(row);
    }
}

void FinalizationHUDView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves a rim for the shadow, since a widget cannot paint outside its own
    // rectangle: a widget of 360 by 120 gets a body of 352 by 110.
    const QRectF card = QRectF(rect()).adjusted(4, 4, -4, -6);
    // Painted first, so that the opaque body drawn last covers whatever part of the shadow falls
    // inside it.
    paintShadow(painter, card, 12,
        m_completed ? TahoeDesign::ShadowStyle {TahoeDesign::withOpacity(Qt::black, 0.15), 12, 0, 4}
                    : TahoeDesign::ShadowStyle {TahoeDesign::withOpacity(Qt::black, 0.2), 8, 0, 2});
    painter.setPen(QPen(m_completed ? TahoeDesign::withOpacity(TahoeDesign::SystemColors::green, 0.3)
                                    : TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.2),
        1));
    // Opaque: nothing behind the card shows through its texts.
    painter.setBrush(palette().window());
    painter.drawRoundedRect(card, 12, 12);
}

} // namespace tessaroy::views
