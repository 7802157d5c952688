/*
 * Builds the banner's widgets once, in the constructor; later updates change texts and visibility.
 * Data goes one way: when the service's availableUpdate changes, follow() copies it into the
 * labels and shows or hides the banner. The buttons act on the service, the expanded state or the
 * notes window and leave the labels alone; "Later", for instance, clears the published update, and
 * the banner disappears through follow(). The helper functions return widgets without a parent,
 * and the layouts they are put in give them one.
 */
#include "Views/Shell/AppUpdateNotificationView.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/RevealMotion.h"
#include "Views/Shell/AppUpdatePolicy.h"
#include "Views/Shell/ReleaseNotesView.h"
#include "Views/Style/TahoeDesign.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tessaroy::views {

namespace {

const QColor bannerPurple = QColor::fromRgbF(0.4f, 0.2f, 0.8f);
const QColor gradientMiddle = QColor::fromRgbF(0.5f, 0.3f, 0.9f);
const QColor gradientEnd = QColor::fromRgbF(0.6f, 0.4f, 1.0f);
// "Details" and "Show Less" open and close the details on this spring.
constexpr AnimationCurve detailsSpring {AnimationCurve::Kind::spring, 0.3, 0.825};
constexpr int excerptLines = 3;

// The notes' first lines at `width`, the last one ending in "…" when more follows.
QString excerpt(const QString& notes, const QFont& font, int width)
{
    // Without a width there is nothing to wrap to, so the notes pass uncut until a resize brings
    // one.
    if (width <= 0)
        return notes;
    const QFontMetrics metrics(font);
    const QStringList paragraphs = notes.split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        const QString& paragraph = paragraphs[index];
        // Where each of the paragraph's wrapped lines starts.
        QList<int> starts {0};
        // An empty paragraph keeps the single start at 0 and so takes up one blank line of the
        // three.
        if (!paragraph.isEmpty()) {
            starts.clear();
            QTextLayout layout(paragraph, font);
            QTextOption option;
            // Breaks inside a word when the word alone is wider than the label, as a long link can
            // be.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width settles how much text this line takes, and with that where the next
                // createLine() starts.
                line.setLineWidth(width);
                starts << line.textStart();
            }
            layout.endLayout();
        }
        for (qsizetype line = 0; line < starts.size(); ++line) {
            // True once two lines are collected. With notes of four lines, "A", an empty one, "B"
            // and "C", the "A" and the blank line are taken as they are; "B" becomes the third
            // line and, as "C" follows, reads "B…".
            const bool lastShown = lines.size() + 1 == excerptLines;
            const int end = line + 1 < starts.size() ? starts[line + 1] : int(paragraph.size());
            if (!lastShown) {
                lines << paragraph.mid(starts[line], end - starts[line]).trimmed();
                continue;
            }
            // The last line shown takes the rest of its paragraph, cut to the width.
            const QString rest = paragraph.mid(starts[line]).trimmed();
            QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (shown == rest && index + 1 < paragraphs.size()) {
                // Whole, but more paragraphs follow.
                const QString marked = rest + QChar(0x2026);
                // Where the mark does not fit, elidedText() drops letters to make room, so the
                // line still ends in a single "…".
                shown = metrics.horizontalAdvance(marked) <= width
                    ? marked
                    : metrics.elidedText(marked + QChar(0x2026), Qt::ElideRight, width);
            }
            lines << shown;
            return lines.join(QLatin1Char('\n'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The notes cut to three lines at the label's width, ending in "…" when there is more.
class NotesExcerptLabel final : public QLabel {
public:
    // Keeps the full notes, because the cut depends on a width that can change later; text() holds
    // just the excerpt.
    void setNotes(const QString& notes)
    {
        m_notes = notes;
        relayout();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        relayout();
    }

private:
    void relayout()
    {
        const QString shown = excerpt(m_notes, font(), contentsRect().width());
        // A new text asks for a new layout, so it is set only when the cut came out different.
        if (shown != text())
            setText(shown);
    }

    QString m_notes;
};

QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    // Has the style sheet's background painted on a bare QWidget; an alpha of 51 out of 255 is 20
    // % white.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 51);"));
    return line;
}

// The symbol in white with a soft white glow around it.
QPixmap glowingSymbol(std::string_view name, int side, qreal ratio)
{
    // Also the margin around the symbol: no copy below moves further than this, so the glow is not
    // clipped at the canvas edge. A side of 32 gives a canvas of 40.
    constexpr int glowRadius = 4;
    QImage symbol = platform::SymbolIcon::icon(name)
                        .pixmap(QSize(side, side), ratio)
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // SourceIn keeps the symbol's alpha and replaces its colour. The block ends this painter
        // before the image is used as a source below.
        QPainter tint(&symbol);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(symbol.rect(), Qt::white);
    }
    const int canvasSide = side + 2 * glowRadius;
    QPixmap canvas(QSize(canvasSide, canvasSide) * ratio);
    // From here the painter works in logical units while the pixmap holds `ratio` times as many
    // pixels each way, which keeps the symbol sharp on dense screens.
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place(glowRadius, glowRadius, side, side);
    // White at 0.3 in all, spread over copies around the symbol: a blur without a filter.
    constexpr int copies = 16;
    // That is 0.3 × 4 / 16 = 0.075 for each copy; where copies overlap, the white adds up.
    painter.setOpacity(0.3 * 4 / copies);
    for (int copy = 0; copy < copies; ++copy) {
        const double angle = 2 * std::numbers::pi * copy / copies;
        // Odd copies go out by 4 and even ones by 2, which makes two rings of eight, the copies in
        // a ring 45° apart.
        const double reach = glowRadius * (copy % 2 ? 1.0 : 0.5);
        painter.drawImage(place.translated(reach * std::cos(angle), reach * std::sin(angle)), symbol);
    }
    painter.setOpacity(1);
    painter.drawImage(place, symbol);
    return canvas;
}

QLabel* whiteLabel(const QString& text, const QFont& font, double opacity, const char* objectName = nullptr)
{
    auto* label = new QLabel(text);
    // The version and build come from the web service; as plain text, markup in them is shown and
    // not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1);").arg(qRound(opacity * 255)));
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QPushButton* button(const QString& text, const char* objectName)
{
    auto* control = new QPushButton(text);
    control->setObjectName(QString::fromLatin1(objectName));
    return control;
}

// Sets `value` to the lower label while building the column, so follow() can fill it later through
// the member passed in.
QWidget* fact(const QString& label, QLabel*& value, const char* objectName)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(whiteLabel(label, platform::font(platform::FontRole::caption), 0.7));
    value = whiteLabel({}, platform::font(platform::FontRole::subheadline, QFont::Medium), 1.0, objectName);
    layout->addWidget(value);
    return column;
}

} // namespace

AppUpdateNotificationView::AppUpdateNotificationView(AppUpdateService& updateService, QWidget* parent)
    : QWidget(parent)
    , m_updateService(updateService)
{
    setObjectName(QStringLiteral("appUpdateNotification"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(16);
    auto* icon = new QLabel;
    icon->setFixedSize(50, 50);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(glowingSymbol("arrow.down.circle.fill", 32, icon->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 51); border-radius: 25px;"));
    header->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(whiteLabel(
        tr("Update Available"), platform::font(platform::FontRole::headline, QFont::DemiBold), 1.0, "title"));
    m_critical = new QLabel(tr("CRITICAL"));
    m_critical->setObjectName(QStringLiteral("critical"));
    m_critical->setFont(platform::font(platform::FontRole::caption2, QFont::Bold));
    const QColor red = TahoeDesign::SystemColors::red;
    m_critical->setStyleSheet(
        QStringLiteral("color: %1; background: rgba(%2, %3, %4, 51); border-radius: 4px; padding: 2px 6px;")
            .arg(red.name())
            .arg(red.red())
            .arg(red.green())
            .arg(red.blue()));
    titleLine->addWidget(m_critical);
    titleLine->addStretch();
    texts->addLayout(titleLine);
    m_versionLine = whiteLabel({}, platform::font(platform::FontRole::subheadline), 0.9, "versionLine");
    texts->addWidget(m_versionLine);
    header->addLayout(texts, 1);

    auto* later = button(tr("Later"), "later");
    m_details = button(tr("Details"), "details");
    auto* download = button(QString::fromUtf8(AppUpdatePolicy::actionTitle), "download");
    download->setIcon(platform::SymbolIcon::tinted(
        "arrow.down.circle.fill", download->iconSize(), bannerPurple, download->devicePixelRatioF()));
    download->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(bannerPurple.name()));
    download->setDefault(true);
    header->addWidget(later);
    header->addWidget(m_details);
    header->addWidget(download);
    stack->addLayout(header);

    // One container for everything "Details" reveals, so a single RevealMotion can show and hide
    // it as a whole.
    m_detailsSection = new QWidget;
    m_detailsSection->setObjectName(QStringLiteral("detailsSection"));
    auto* section = new QVBoxLayout(m_detailsSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);
    section->addWidget(divider());
    auto* details = new QVBoxLayout;
    details->setContentsMargins(16, 16, 16, 16);
    details->setSpacing(12);
    section->addLayout(details);
    auto* facts = new QHBoxLayout;
    facts->addWidget(fact(tr("Version"), m_version, "factVersion"));
    facts->addStretch();
    facts->addWidget(fact(tr("Build"), m_build, "factBuild"));
    facts->addStretch();
    facts->addWidget(fact(tr("Released"), m_released, "factReleased"));
    details->addLayout(facts);
    details->addWidget(divider());
    details->addWidget(whiteLabel(
        tr("What's New"), platform::font(platform::FontRole::subheadline, QFont::DemiBold), 1.0, "whatsNew"));
    // follow() casts this member back to NotesExcerptLabel, so no other kind of label may be put
    // here.
    m_notesExcerpt = new NotesExcerptLabel;
    m_notesExcerpt->setObjectName(QStringLiteral("notesExcerpt"));
    m_notesExcerpt->setTextFormat(Qt::PlainText);
    m_notesExcerpt->setFont(platform::font(platform::FontRole::caption));
    m_notesExcerpt->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1);").arg(qRound(0.85 * 255)));
    // Word wrap lets the layout make the label narrower than its text; without it the longest line
    // would set the minimum width.
    m_notesExcerpt->setWordWrap(true);
    m_notesExcerpt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details->addWidget(m_notesExcerpt);
    auto* fullNotes = button(tr("View Full Release Notes"), "viewFullReleaseNotes");
    fullNotes->setFlat(true);
    fullNotes->setFont(platform::font(platform::FontRole::caption));
    fullNotes->setStyleSheet(QStringLiteral("color: white;"));
    details->addWidget(fullNotes, 0, Qt::AlignLeft);
    auto* showLess = button(tr("Show Less"), "showLess");
    showLess->setFlat(true);
    const QFont caption = platform::font(platform::FontRole::caption);
    showLess->setFont(caption);
    const QColor showLessInk = TahoeDesign::withOpacity(Qt::white, 0.8);
    showLess->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1);").arg(showLessInk.alpha()));
    // pixelSize() is -1 for a font sized in points, so the caption font must be sized in pixels.
    const QSize chevron(caption.pixelSize(), caption.pixelSize());
    showLess->setIconSize(chevron);
    showLess->setIcon(
        platform::SymbolIcon::tinted("chevron.up", chevron, showLessInk, showLess->devicePixelRatioF()));
    details->addWidget(showLess);
    stack->addWidget(m_detailsSection);
    m_detailsMotion = new RevealMotion(m_detailsSection, TransitionEffect::Kind::fromTopEdge, detailsSpring);

    // The card's purple shadow falls outside the banner, on what lies below it.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(TahoeDesign::withOpacity(bannerPurple, 0.4));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 6);
    setGraphicsEffect(shadow);

    // The choice is not stored: the next check that finds a newer build publishes it, and the
    // banner returns.
    connect(later, &QPushButton::clicked, this, [this] { m_updateService.availableUpdate = std::nullopt; });
    connect(m_details, &QPushButton::clicked, this, [this] { setExpanded(true); });
    connect(showLess, &QPushButton::clicked, this, [this] { setExpanded(false); });
    connect(download, &QPushButton::clicked, this, [this] { m_updateService.openDownloadPage(); });
    connect(fullNotes, &QPushButton::clicked, this, &AppUpdateNotificationView::showReleaseNotes);

    m_subscriptions += updateService.availableUpdate.didChange.connect(
        this, [this](const std::optional<AppUpdate>& update) { follow(update); });
    // Both calls need the labels and m_detailsMotion built above. follow() catches up with an
    // update published before the banner existed, and hides the banner if there is none.
    setExpanded(false);
    follow(updateService.availableUpdate.get());
}

void AppUpdateNotificationView::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    // "Details" goes while the section is open; "Show Less", inside the section, is the way back.
    m_details->setVisible(!expanded);
    m_detailsMotion->setShown(expanded);
}

void AppUpdateNotificationView::follow(const std::optional<AppUpdate>& update)
{
    setVisible(update.has_value());
    if (!update) {
        // The full notes must not stay open for an update that is gone. WA_DeleteOnClose deletes
        // the window after reject(), and the QPointer goes null. The labels keep their old texts,
        // unseen while the banner is hidden.
        if (m_releaseNotes)
            m_releaseNotes->reject();
        return;
    }
    m_critical->setVisible(update->isCritical);
    m_versionLine->setText(tr("Version %1 is ready to download").arg(update->version));
    m_version->setText(update->version);
    m_build->setText(update->buildNumber);
    m_released->setText(ReleaseNotesView::dateText(update->releaseDate));
    // The label's class is local to this source file, so the member is a plain QLabel and needs
    // the cast. setText() would show the notes uncut.
    static_cast<NotesExcerptLabel*>(m_notesExcerpt)->setNotes(update->releaseNotes);
}

void AppUpdateNotificationView::showReleaseNotes()
{
    const auto& update = m_updateService.availableUpdate.get();
    // One window at a time: the QPointer is null again once an earlier window is deleted, and the
    // button then opens a new one.
    if (!update || m_releaseNotes)
        return;
    m_releaseNotes = new ReleaseNotesView(*update, this);
    m_releaseNotes->setAttribute(Qt::WA_DeleteOnClose);
    m_releaseNotes->open();
}

void AppUpdateNotificationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1 px outline lies wholly inside the widget; on the edge itself its
    // outer half would be cut off.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0.0, bannerPurple);
    gradient.setColorAt(0.5, gradientMiddle);
    gradient.setColorAt(1.0, gradientEnd);
    painter.setBrush(gradient);
    painter.setPen(QPen(TahoeDesign::withOpacity(Qt::white, 0.2), 1));
    painter.drawRoundedRect(card, 12, 12);
}

} // namespace tessaroy::views
