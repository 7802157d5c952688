/*
 * Keeps the cards in step with the view model's camera configurations. refresh() builds a key for
 * each configuration and hands cards_ two callbacks, one that makes a card and one that gives an
 * existing card new values; cameraCardValues() supplies the values to both. The cards' buttons act
 * on the view model, not on the cards, so their effect comes back through a later refresh().
 */
#include "Views/Director/Panel/CamerasTab.h"

#include "Director/AIEngineerViewModel.h"
#include "Views/Director/DirectorTotals.h"
#include "Views/Director/Panel/CameraConfigCard.h"
#include "Views/Director/Panel/PanelActions.h"
#include "Views/Director/Panel/PanelStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

CameraConfigCard::Values cameraCardValues(
    director::AIEngineerViewModel& viewModel, const director::CameraConfig& config)
{
    const director::AIEngineerState& state = viewModel.state;
    const QString& source = config.sourceID;
    // constFind() tells a camera with no reported position from one that has a value; the link and
    // follow lookups fall back to defaults instead, disconnected and not following.
    const auto position = state.ptzPositions->constFind(source);
    const std::optional<director::ShotScore> score = viewModel.shotScore(source);
    return {config, viewModel.isCurrentProgram(source),
        state.ptzLinks->value(source, director::PTZLink::disconnected),
        position == state.ptzPositions->cend() ? std::nullopt : std::optional(*position),
        state.ptzFollowing->value(source, false),
        score ? std::optional(totalScore(state, *score)) : std::nullopt};
}

} // namespace

CamerasTab::CamerasTab(director::AIEngineerViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , column_(new QVBoxLayout(this))
    , cards_(*column_)
{
    setObjectName(QStringLiteral("camerasContent"));
    column_->setSpacing(12);
    column_->setContentsMargins(16, 16, 16, 16);
    empty_ = panel::text(tr("No cameras configured"), platform::FontRole::body, panel::secondaryColour());
    empty_->setObjectName(QStringLiteral("noCameras"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(0, 40, 0, 40);
    column_->addWidget(empty_);
    column_->addStretch();
    // Fills the tab at once, since the panel's showTab() builds it without calling refresh()
    // itself.
    refresh();
}

CameraConfigCard* CamerasTab::makeCard(const director::CameraConfig& config)
{
    // Each action holds its own copy of the source and runs to its end, whatever becomes of the tab.
    director::AIEngineerViewModel& viewModel = viewModel_;
    const QString source = config.sourceID;
    CameraConfigCard::Actions actions {
        [&viewModel, source] { viewModel.forceSwitch(source); },
        [&viewModel, source] { toggleFollow(viewModel, source); },
        [&viewModel, source] { goHome(viewModel, source); },
    };
    return new CameraConfigCard(cameraCardValues(viewModel_, config), std::move(actions));
}

void CamerasTab::refresh()
{
    const QList<director::CameraConfig>& configs = viewModel_.state.cameraConfigs;
    QList<std::pair<QUuid, QString>> keys;
    // The key holds the source as well as the id because a card's actions keep the source they
    // were made with; keyed by the id alone, a card could go on switching to a source its camera
    // no longer has.
    for (const director::CameraConfig& config : configs)
        keys.append({config.id, config.sourceID});
    cards_.show(
        keys, [&](qsizetype index) { return makeCard(configs[index]); },
        [&](CameraConfigCard& card, qsizetype index) {
            card.setValues(cameraCardValues(viewModel_, configs[index]));
        });
    // The label stays in the layout all the time and only its visibility follows the list.
    empty_->setVisible(configs.isEmpty());
}

} // namespace tessaroy::views
