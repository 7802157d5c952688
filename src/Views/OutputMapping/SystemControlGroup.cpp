/*
 * Builds one row per control surface in a fixed order and keeps the rows in step with the
 * surfaces. The constructor makes the widgets, subscribes to the surfaces that exist and ends with
 * refresh(), which reads their state and writes it to the labels, the switches and the learn box.
 * A surface's change signal goes through refreshSoon_, while the learn box calls refresh()
 * directly. A surface pointer may be null, which refresh() shows as unavailable.
 */
#include "Views/OutputMapping/SystemControlGroup.h"

#include "Views/OutputMapping/ControlSurfaceSwitch.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"

#include "Control/ControlSurfaces.h"
#include "Control/OSC/OSCController.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The text beside a surface's switch while it is on; the controller's own words where it has them.
QString surfaceDetail(int index, const ControlSurface& surface, control::ControlSurfaces* controllers)
{
    if (index == 0)
        return controllers
            ? QStringLiteral("Port: ") + QString::number(controllers->oscController().port.get())
            : surface.endpoint();
    if (index == 1)
        return surface.isConnected() && !surface.endpoint().isEmpty()
            ? surface.endpoint()
            : QString::number(surface.entries().size())
                + QCoreApplication::translate("SystemControlGroup", " devices");
    return QString::number(surface.entries().size())
        + QCoreApplication::translate("SystemControlGroup", " shortcuts");
}

} // namespace

// Both callbacks are called without a check when their button is clicked, so neither may be empty.
SystemControlGroup::SystemControlGroup(ControlSurfaces surfaces, std::function<void()> viewShortcuts,
    std::function<void()> controllerSettings, QWidget* parent)
    : QGroupBox(tr("External Control"), parent)
    , surfaces_(surfaces)
{
    setObjectName(QStringLiteral("systemExternalControl"));
    setAccessibleName(title());
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    // This order is shared by switches_, details_, the header's accessors and the arrays in
    // refresh(); reordering one means reordering them all.
    const std::pair<QString, ControlSurface*> rows[] = {{tr("OSC Control"), surfaces_.osc},
        {tr("MIDI Control"), surfaces_.midi}, {tr("Hotkeys"), surfaces_.hotkeys}};
    for (int index = 0; index < 3; ++index) {
        auto* row = new QHBoxLayout;
        switches_[index] = new ControlSurfaceSwitch(rows[index].first, rows[index].second);
        row->addWidget(switches_[index]);
        details_[index] = panelCaption(QStringLiteral("systemControlDetail"));
        // A reason can be long; it wraps rather than widen the overview.
        details_[index]->setWordWrap(true);
        row->addWidget(details_[index], 1);
        row->addStretch();
        if (index == 0) {
            connected_ = new QLabel;
            setPanelText(connected_, tr("Connected"));
            connected_->setFont(platform::font(platform::FontRole::caption));
            connected_->setStyleSheet(
                colorStyle(readableTextColor(TahoeDesign::SystemColors::green, connected_->palette())));
            row->addWidget(connected_);
        }
        if (index == 2) {
            shortcuts_ = panelButton(tr("View Shortcuts"), QStringLiteral("systemViewShortcuts"));
            shortcuts_->setFlat(true);
            shortcuts_->setFont(platform::font(platform::FontRole::caption));
            // Moving the callback inside the loop works because this branch runs for a single
            // index.
            connect(shortcuts_, &QPushButton::clicked, this,
                [viewShortcuts = std::move(viewShortcuts)] { viewShortcuts(); });
            row->addWidget(shortcuts_);
        }
        column->addLayout(row);
    }
    // The box and its hint sit in a widget of their own, so one setVisible() hides both.
    learnRow_ = new QWidget;
    auto* learnLine = new QHBoxLayout(learnRow_);
    learnLine->setContentsMargins(0, 0, 0, 0);
    learn_ = new QCheckBox(tr("Learn Mode"));
    learn_->setObjectName(QStringLiteral("systemLearnMode"));
    learn_->setAccessibleName(learn_->text());
    // Toggled, not clicked: an assistive tool's toggle action flips the box without a click.
    connect(learn_, &QCheckBox::toggled, this, [this](bool on) {
        // The refresh that follows sets the box from isLearning(), so it shows the mode the
        // surfaces report even if that differs from what was clicked.
        surfaces_.setLearnMode(on);
        refresh();
    });
    learnLine->addWidget(learn_);
    auto* hint = panelCaption(QString());
    setPanelText(hint, tr("Map hardware controls to parameters"));
    learnLine->addWidget(hint);
    learnLine->addStretch();
    column->addWidget(learnRow_);
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addStretch();
    settings_ = panelButton(tr("Controller Settings"), QStringLiteral("systemControllerSettings"));
    connect(settings_, &QPushButton::clicked, this,
        [controllerSettings = std::move(controllerSettings)] { controllerSettings(); });
    settingsRow->addWidget(settings_);
    column->addLayout(settingsRow);

    // Surfaces the session lacks are null and have nothing to subscribe to.
    for (ControlSurface* surface : {surfaces_.osc, surfaces_.midi, surfaces_.hotkeys})
        if (surface)
            subscriptions_ += surface->objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // Must stay last: refresh() uses connected_, learnRow_ and learn_ without checking them, and
    // they are null until built above.
    refresh();
}

void SystemControlGroup::refresh()
{
    ControlSurface* const all[] = {surfaces_.osc, surfaces_.midi, surfaces_.hotkeys};
    const QString names[] = {tr("OSC"), tr("MIDI"), tr("hotkey")};
    for (int index = 0; index < 3; ++index) {
        switches_[index]->showState();
        const ControlSurface* surface = all[index];
        // The reason is shown and the label's visibility left alone; surfaces_ is not reassigned
        // here, so a row that starts unavailable stays so.
        if (!surface) {
            setPanelText(details_[index], controlSurfaceUnavailableReason(names[index]));
            continue;
        }
        const QString problem = surface->problem();
        // A surface that is on shows its detail, one that is off shows its problem. When that text
        // is empty, as for a surface switched off without a problem, the label is hidden.
        const QString detail
            = surface->isEnabled() ? surfaceDetail(index, *surface, surfaces_.controllers) : problem;
        setPanelText(details_[index], detail);
        details_[index]->setVisible(!detail.isEmpty());
    }
    connected_->setVisible(surfaces_.osc && surfaces_.osc->isConnected());
    learnRow_->setVisible(surfaces_.offersLearnMode());
    // Without the blocker, setChecked() would emit toggled, which sets the learn mode and calls
    // refresh() again.
    const QSignalBlocker quiet(learn_);
    learn_->setChecked(surfaces_.isLearning());
}

} // namespace tessaroy::views
