/*
 * Builds a cloud project's tile from layered Qt widgets and paints the card's background and hover
 * border beneath them. The texts and badges are set once from the project copy the card holds;
 * only the caption and the busy indicator change afterwards. A click sets the downloading flag,
 * showDownloading turns it into visibility, and a timer from the scheduler clears it again. Hover
 * steps only ask for a repaint, which reads the current hover amount.
 */
#include "Views/Hub/CloudProjectCard.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Hub/ProjectDetailTexts.h"
#include "Views/Hub/RelativeDateLabel.h"
#include "Views/Hub/WidescreenFrame.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

constexpr double cornerRadius = 12;

// A symbol in white on an accent circle.
QLabel* badge(const char* objectName, std::string_view symbolName)
{
    constexpr int symbolPixels = 12;
    QPixmap symbol = platform::SymbolIcon::icon(symbolName).pixmap(symbolPixels, symbolPixels);
    QPainter tint(&symbol);
    // SourceIn keeps the alpha of the symbol already drawn and replaces its colour, so the fill
    // whitens the shape and leaves the surroundings clear.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(symbol.rect(), Qt::white);
    // Painting must end before the pixmap is handed to the label, while no painter is still active
    // on it.
    tint.end();
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    label->setPixmap(symbol);
    label->setAlignment(Qt::AlignCenter);
    // A square of 12 + 8 = 20 px with the radius of 10 px set below comes out as a circle.
    label->setFixedSize(symbolPixels + 8, symbolPixels + 8);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                             .arg(TahoeDesign::Colors::accent.name())
                             .arg((symbolPixels + 8) / 2));
    return label;
}

} // namespace

CloudProjectCard::CloudProjectCard(CloudProject project, platform::Scheduler& scheduler, QWidget* parent)
    : HoverCard(parent)
    , m_project(std::move(project))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("cloudProjectCard"));
    setAccessibleName(m_project.title);
    setCursor(Qt::PointingHandCursor);
    // Shadow: blur 4 and 5 % black at rest, 8 and 15 % under the pointer.
    liftOnHover({TahoeDesign::withOpacity(Qt::black, 0.05), 4, 0, 0},
        {TahoeDesign::withOpacity(Qt::black, 0.15), 8, 0, 0});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(makeThumbnailArea());
    column->addLayout(makeInfoColumn());
    // Must follow makeThumbnailArea, which creates the caption and the indicator that this call
    // shows or hides.
    showDownloading();
}

QWidget* CloudProjectCard::makeThumbnailArea()
{
    auto* area = new WidescreenFrame;
    area->setObjectName(QStringLiteral("cloudThumbnail"));
    area->setStyleSheet(
        QStringLiteral("QFrame#cloudThumbnail { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(HubLabel::secondaryColour(), 0.2).name(QColor::HexArgb)));
    // The centred symbol and the badges are both added to cell (0, 0) of this grid, so they
    // overlap and each can use the whole area.
    auto* layers = new QGridLayout(area);
    layers->setContentsMargins(0, 0, 0, 0);

    auto* centre = new QVBoxLayout;
    centre->setSpacing(8);
    centre->addStretch();
    QLabel* symbol = HubLabel::symbol("icloud.and.arrow.down", 34);
    symbol->setObjectName(QStringLiteral("cloudDownloadSymbol"));
    centre->addWidget(symbol, 0, Qt::AlignHCenter);
    m_caption = HubLabel::make(tr("Cloud Project"), platform::FontRole::caption, HubLabel::Colour::secondary);
    m_caption->setObjectName(QStringLiteral("cloudProjectCaption"));
    centre->addWidget(m_caption, 0, Qt::AlignHCenter);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("cloudDownloadIndicator"));
    // An equal minimum and maximum of 0 makes Qt show a busy indicator instead of a share of
    // progress.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(48);
    centre->addWidget(m_progress, 0, Qt::AlignHCenter);
    centre->addStretch();
    layers->addLayout(centre, 0, 0);

    // Over the picture: the badges along its top edge.
    auto* top = new QVBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    auto* badges = new QHBoxLayout;
    if (m_project.isShared)
        badges->addWidget(badge("sharedBadge", "person.2.fill"));
    // The stretch keeps the cloud badge at the right edge even when no shared badge stands before
    // it.
    badges->addStretch();
    badges->addWidget(badge("cloudBadge", "icloud.fill"));
    top->addLayout(badges);
    top->addStretch();
    layers->addLayout(top, 0, 0);
    return area;
}

QLayout* CloudProjectCard::makeInfoColumn()
{
    auto* info = new QVBoxLayout;
    info->setContentsMargins(4, 0, 4, 0);
    info->setSpacing(4);
    QLabel* title = HubLabel::cardTitle(m_project.title);
    title->setObjectName(QStringLiteral("cloudProjectTitle"));
    info->addWidget(title);

    auto* dateAndSize = new QHBoxLayout;
    dateAndSize->addWidget(new RelativeDateLabel(m_project.lastModified));
    dateAndSize->addStretch();
    // The text is optional; without one the row shows the date alone and no empty pill.
    if (const auto size = ProjectDetailTexts::fileSizeText(m_project.fileSize)) {
        QLabel* sizeLabel = HubLabel::make(*size, platform::FontRole::caption2, HubLabel::Colour::secondary);
        sizeLabel->setObjectName(QStringLiteral("cloudFileSize"));
        sizeLabel->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: "
                           "8px; padding: 2px 6px; color: palette(placeholder-text); }")
                .arg(TahoeDesign::withOpacity(HubLabel::secondaryColour(), 0.2).name(QColor::HexArgb)));
        dateAndSize->addWidget(sizeLabel);
    }
    info->addLayout(dateAndSize);

    // With no collaborators the whole line is left out and takes no height.
    if (!m_project.collaborators.isEmpty()) {
        auto* people = new QHBoxLayout;
        people->addWidget(HubLabel::symbol("person.2", 11));
        QLabel* count = HubLabel::make(ProjectDetailTexts::collaboratorsText(m_project.collaborators.size()),
            platform::FontRole::caption2, HubLabel::Colour::secondary);
        count->setObjectName(QStringLiteral("cloudCollaborators"));
        people->addWidget(count);
        people->addStretch();
        info->addLayout(people);
    }
    return info;
}

int CloudProjectCard::heightForWidth(int width) const
{
    // The layout passes the width on to its items, so the card's height follows the thumbnail area
    // and the title at that width. It exists from the constructor on.
    return layout()->heightForWidth(width);
}

void CloudProjectCard::hoverStep(double)
{
    // The amount passed in is not needed: paintEvent asks hoverAmount() itself when the repaint
    // comes.
    update();
}

void CloudProjectCard::clicked()
{
    downloadProject();
}

// Shows the indicator at once and starts one more wait, even if others are running. With clicks at
// 0 s and 1.5 s, the wait ending at 2 s brings the caption back and the one ending at 3.5 s finds
// nothing left to change.
void CloudProjectCard::downloadProject()
{
    m_isDownloading = true;
    showDownloading();
    // Drops the handles of finished waits, so the list holds only running ones and does not grow
    // with every click over the card's life.
    std::erase_if(m_downloadWaits, [](const platform::TimerHandle& wait) { return !wait.isActive(); });
    // The card may be destroyed before the wait ends, for instance when the section replaces its
    // cards; the QPointer is null by then and the callback returns without touching it.
    m_downloadWaits.push_back(m_scheduler.scheduleOnce(downloadWait, [card = QPointer(this)] {
        if (!card)
            return;
        card->m_isDownloading = false;
        card->showDownloading();
    }));
}

void CloudProjectCard::showDownloading()
{
    // Exactly one of the two is visible. A hidden widget takes no room in the layout, so the
    // indicator stands in the caption's place.
    m_caption->setVisible(!m_isDownloading);
    m_progress->setVisible(m_isDownloading);
}

void CloudProjectCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A line is centred on its path, so half a pixel of inset keeps the 1 px border of a full
    // hover inside the widget instead of cutting off its outer half.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
    // The border's width grows with the hover amount. The test for 0 is needed because Qt draws a
    // pen of width 0 as a one-pixel line, which would leave a border on a card at rest.
    if (const double amount = hoverAmount(); amount > 0) {
        painter.setPen(QPen(TahoeDesign::withOpacity(TahoeDesign::Colors::accent, 0.3), amount));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, cornerRadius, cornerRadius);
    }
}

} // namespace tessaroy::views
