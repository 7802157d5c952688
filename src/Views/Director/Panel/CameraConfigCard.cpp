/*
 * Builds all the rows of a card once and lets display() fill, show or hide them from one set of
 * values. setValues() drops a set equal to the last one and passes any other to display(), so the
 * widgets stay the same objects while their content changes. Clicks run the callbacks given at
 * construction and change nothing on the card themselves; what they cause shows only with a later
 * setValues().
 */
#include "Views/Director/Panel/CameraConfigCard.h"

#include "Views/Director/PTZLinkColour.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Director/DirectorPercent.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

using platform::FontRole;

QString cameraDotStyle(QColor colour)
{
    // The radius of 4 is half the dot's fixed 8 by 8 size, which makes it round. name() gives the
    // colour as #rrggbb, so any transparency is dropped.
    return QStringLiteral("QLabel { background: %1; border-radius: 4px; }").arg(colour.name());
}

} // namespace

CameraConfigCard::CameraConfigCard(Values values, Actions actions, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cameraConfigCard"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    name_ = panel::elidedText(QString(), FontRole::body, {}, QFont::Medium);
    name_->setObjectName(QStringLiteral("cameraName"));
    source_ = panel::text(QString(), FontRole::caption, panel::secondaryColour());
    source_->setObjectName(QStringLiteral("cameraSource"));
    names->addWidget(name_);
    names->addWidget(source_);
    header->addLayout(names, 1);
    live_ = panel::badge(tr("LIVE"), FontRole::caption, TahoeDesign::SystemColors::red, 6, 2);
    live_->setObjectName(QStringLiteral("liveBadge"));
    header->addWidget(live_, 0, Qt::AlignTop);
    column->addLayout(header);

    ptzRows_ = new QWidget;
    auto* ptz = new QVBoxLayout(ptzRows_);
    ptz->setContentsMargins(0, 0, 0, 0);
    ptz->setSpacing(8);
    auto* status = new QHBoxLayout;
    linkDot_ = new QLabel;
    linkDot_->setFixedSize(8, 8);
    status->addWidget(linkDot_);
    link_ = panel::text(QString(), FontRole::caption, panel::secondaryColour());
    link_->setObjectName(QStringLiteral("ptzLink"));
    status->addWidget(link_);
    following_ = panel::text(tr("Following"), FontRole::caption, panel::accentColour());
    following_->setObjectName(QStringLiteral("ptzFollowing"));
    status->addWidget(following_);
    status->addStretch();
    ptz->addLayout(status);
    position_ = panel::text(QString(), FontRole::caption2, panel::secondaryColour());
    position_->setObjectName(QStringLiteral("ptzPosition"));
    ptz->addWidget(position_);
    column->addWidget(ptzRows_);

    scoreRows_ = new QWidget;
    auto* score = new QVBoxLayout(scoreRows_);
    score->setContentsMargins(0, 0, 0, 0);
    score->setSpacing(8);
    scoreBar_ = new QProgressBar;
    // A thousand steps let the bar move by a tenth of a percent; display() passes the same 1000 to
    // progressSteps(), so change both together.
    scoreBar_->setRange(0, 1000);
    scoreBar_->setTextVisible(false);
    scoreBar_->setAccessibleName(tr("Score"));
    score->addWidget(scoreBar_);
    scoreLine_ = panel::text(QString(), FontRole::caption, panel::secondaryColour());
    scoreLine_->setObjectName(QStringLiteral("cameraScore"));
    score->addWidget(scoreLine_);
    column->addWidget(scoreRows_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    select_ = new QPushButton(tr("Select"));
    follow_ = new QPushButton(tr("Follow"));
    home_ = new QPushButton(tr("Home"));
    for (QPushButton* button : {select_, follow_, home_})
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);
    // Each connection keeps its own copy of its callback. All three must be set, as calling an
    // empty std::function throws.
    connect(select_, &QPushButton::clicked, this, [run = actions.onSelect] { run(); });
    connect(follow_, &QPushButton::clicked, this, [run = actions.onToggleFollow] { run(); });
    connect(home_, &QPushButton::clicked, this, [run = actions.onGoHome] { run(); });

    // Not through setValues(): values equal to the defaults would be dropped there and the card
    // would stay unfilled.
    values_ = values;
    display(values_);
}

void CameraConfigCard::setValues(Values values)
{
    // Spares the styling and layout work when nothing changed. A totalScore that is not a number
    // never equals itself, so such a card is displayed again each time.
    if (values == values_)
        return;
    values_ = std::move(values);
    display(values_);
}

QString CameraConfigCard::linkText(director::PTZLink link)
{
    switch (link) {
    case director::PTZLink::connected:
        return tr("Connected");
    case director::PTZLink::notAnswering:
        return tr("Not answering");
    case director::PTZLink::disconnected:
        return tr("Disconnected");
    case director::PTZLink::notAsked:
        break;
    }
    return tr("Not checked");
}

void CameraConfigCard::display(const Values& values)
{
    const bool live = values.isCurrentProgram;
    panel::setCardLook(*this,
        live ? TahoeDesign::withOpacity(panel::accentColour(), 0.1)
             : TahoeDesign::withOpacity(panel::secondaryColour(), 0.05),
        8, live ? panel::accentColour() : QColor());
    name_->setFullText(values.config.name);
    // Where a PTZ camera is reached; the source's id means nothing to the operator.
    const director::CameraConfig& config = values.config;
    source_->setVisible(config.isPTZ);
    // A missing address leaves the part before the colon empty, and a missing port reads 0.
    source_->setText(config.isPTZ ? tr("VISCA over IP, %1:%2")
                                        .arg(config.ptzAddress.value_or(QString()))
                                        .arg(config.ptzPort.value_or(0))
                                  : QString());
    live_->setVisible(live);

    const bool isPTZ = values.config.isPTZ;
    // Hiding this container hides the link, follow and position rows with it, so the lines below
    // set them without asking isPTZ again. The Follow and Home buttons lie outside it and are
    // hidden one by one.
    ptzRows_->setVisible(isPTZ);
    linkDot_->setStyleSheet(cameraDotStyle(ptzLinkColour(values.ptzLink, panel::secondaryColour())));
    link_->setText(linkText(values.ptzLink));
    following_->setVisible(values.isFollowing);
    position_->setVisible(values.ptzPosition.has_value());
    if (values.ptzPosition) {
        const director::PTZPosition& at = *values.ptzPosition;
        // One decimal each: pan 12.34, tilt -5 and zoom 2 read "P: 12.3 T: -5.0 Z: 2.0".
        position_->setText(
            QString::asprintf("P: %.1f T: %.1f Z: %.1f", double(at.pan), double(at.tilt), double(at.zoom)));
    }

    scoreRows_->setVisible(values.totalScore.has_value());
    // Without a score the old numbers stay in the hidden widgets and are overwritten when a score
    // returns.
    if (values.totalScore) {
        scoreBar_->setValue(progressSteps(*values.totalScore, 1000));
        scoreLine_->setText(tr("Score: %1").arg(roundedPercentText(*values.totalScore)));
    }

    // There is nothing to select while this camera is already on program.
    select_->setEnabled(!live);
    follow_->setVisible(isPTZ);
    follow_->setText(values.isFollowing ? tr("Stop Follow") : tr("Follow"));
    home_->setVisible(isPTZ);
}

} // namespace tessaroy::views
