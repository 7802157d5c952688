#include "Views/OutputMapping/OutputMappingControlsView.h"

#include "Views/OutputMapping/AdvancedXYWHControls.h"
#include "Views/OutputMapping/StoredPreset.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QGroupBox* group(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(QStringLiteral("outputMappingGroup"));
    box->setAccessibleName(title);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 8, 4, 4);
    column->addWidget(content);
    return box;
}

QLabel* valueLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    return label;
}

QHBoxLayout* row(const QString& title, QLabel* value)
{
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(title));
    line->addStretch();
    line->addWidget(value);
    return line;
}

void colour(QLabel* label, const QString& text, const char* colourName)
{
    label->setText(text);
    label->setAccessibleName(text);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colourName)));
}

} // namespace

OutputMappingControlsView::OutputMappingControlsView(output::OutputMappingManager& mapping,
    output::ExternalDisplayManager& displays, InteractiveOutputMappingCanvas::PictureSupplier programPicture,
    control::ControlSurfaces* controllers, QWidget* parent)
    : QWidget(parent)
    , mapping_(mapping)
    , displays_(displays)
    , windows_(OutputMappingWindows::of(mapping, displays, controllers))
{
    setObjectName(QStringLiteral("outputMappingControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Output Mapping")));
    header->addStretch();
    enabled_ = new QToolButton;
    enabled_->setObjectName(QStringLiteral("outputMappingEnabled"));
    enabled_->setCheckable(true);
    enabled_->setToolTip(tr("Toggle output mapping"));
    enabled_->setAccessibleName(tr("Toggle output mapping"));
    connect(enabled_, &QToolButton::toggled, this, [this](bool on) { mapping_.isEnabled = on; });
    header->addWidget(enabled_);
    column->addLayout(header);
    auto* windows = new QHBoxLayout;
    panelButton_ = new QPushButton(tr("Output Panel…"));
    panelButton_->setObjectName(QStringLiteral("openOutputPanel"));
    panelButton_->setAccessibleName(panelButton_->text());
    connect(panelButton_, &QPushButton::clicked, this, [this] { windows_.openOutputPanel(); });
    windows->addWidget(panelButton_);
    systemButton_ = new QPushButton(tr("Output System…"));
    systemButton_->setObjectName(QStringLiteral("openOutputSystem"));
    systemButton_->setAccessibleName(systemButton_->text());
    connect(systemButton_, &QPushButton::clicked, this, [this] { windows_.openOutputSystem(); });
    windows->addWidget(systemButton_);
    windows->addStretch();
    column->addLayout(windows);

    column->addWidget(group(tr("Transform Controls"), new AdvancedXYWHControls(mapping_)));
    auto* presets = new QWidget;
    presetColumn_ = new QVBoxLayout(presets);
    presetColumn_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group(tr("Presets"), presets));
    column->addWidget(group(tr("Visual Editor"), makeVisualEditor(std::move(programPicture))));
    column->addWidget(group(tr("External Display"), makeExternalDisplay()));
    column->addWidget(group(tr("Performance"), makePerformance()));

    subscriptions_ += mapping_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_
        += mapping_.presets.didChange.connect(this, [this](const auto&) { presetsSoon_.request(); });
    subscriptions_ += displays_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    rateTimer_.setInterval(1000);
    connect(&rateTimer_, &QTimer::timeout, this, [this] { refresh(); });
    rateTimer_.start();
    rebuildPresets();
    refresh();
}

OutputMappingControlsView::~OutputMappingControlsView() = default;

QWidget* OutputMappingControlsView::makeVisualEditor(
    InteractiveOutputMappingCanvas::PictureSupplier programPicture)
{
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    auto* switches = new QHBoxLayout;
    const std::pair<QString, platform::Published<bool>*> flags[]
        = {{tr("Live Preview"), &mapping_.livePreviewEnabled}, {tr("Grid"), &mapping_.showGrid},
            {tr("Gizmo"), &mapping_.showGizmo}};
    for (const auto& [title, flag] : flags) {
        auto* toggle = new QCheckBox(title);
        toggle->setObjectName(QStringLiteral("visualEditor") + QString(title).remove(u' '));
        toggle->setAccessibleName(title);
        toggle->setChecked(*flag);
        connect(toggle, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
        subscriptions_ += flag->didChange.connect(toggle, [toggle](bool on) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        });
        switches->addWidget(toggle);
    }
    column->addLayout(switches);
    column->addWidget(new InteractiveOutputMappingCanvas(mapping_, std::move(programPicture)));
    return editor;
}

QWidget* OutputMappingControlsView::makeExternalDisplay()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* statusRow = new QHBoxLayout;
    status_ = valueLabel(QStringLiteral("externalOutputStatus"));
    description_ = valueLabel(QStringLiteral("externalOutputDisplay"));
    statusRow->addWidget(status_);
    statusRow->addStretch();
    statusRow->addWidget(description_);
    column->addLayout(statusRow);
    start_ = new QPushButton(tr("Start External Output"));
    start_->setObjectName(QStringLiteral("startExternalOutput"));
    start_->setAccessibleName(start_->text());
    connect(start_, &QPushButton::clicked, this, [this] {
        const std::vector<output::DisplayInfo> external = displays_.getExternalDisplays();
        if (!external.empty())
            displays_.startFullScreenOutput(external.front());
    });
    stop_ = new QPushButton(tr("Stop Output"));
    stop_->setObjectName(QStringLiteral("stopExternalOutput"));
    stop_->setAccessibleName(stop_->text());
    stop_->setStyleSheet(QStringLiteral("color: #ff453a;"));
    connect(stop_, &QPushButton::clicked, this, [this] { displays_.stopFullScreenOutput(); });
    column->addWidget(start_);
    column->addWidget(stop_);
    return panel;
}

QWidget* OutputMappingControlsView::makePerformance()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    rate_ = valueLabel(QStringLiteral("outputUpdateRate"));
    processing_ = valueLabel(QStringLiteral("outputProcessing"));
    livePreview_ = valueLabel(QStringLiteral("outputLivePreview"));
    column->addLayout(row(tr("Update Rate:"), rate_));
    column->addLayout(row(tr("Processing:"), processing_));
    column->addLayout(row(tr("Live Preview:"), livePreview_));
    return panel;
}

void OutputMappingControlsView::rebuildPresets()
{
    for (QPushButton* button : presetButtons_)
        delete button;
    presetButtons_.clear();
    for (const output::OutputMappingPreset& preset : mapping_.presets.get()) {
        auto* button = new QPushButton(preset.name);
        button->setObjectName(QStringLiteral("outputPreset"));
        button->setAccessibleName(preset.name);
        if (preset.description)
            button->setToolTip(*preset.description);
        connect(button, &QPushButton::clicked, this, [this, id = preset.id] {
            if (const auto preset = storedPreset(mapping_, id))
                mapping_.applyPreset(*preset);
        });
        presetColumn_->addWidget(button);
        presetButtons_.append(button);
    }
    refresh();
}

void OutputMappingControlsView::refresh()
{
    const bool enabled = mapping_.isEnabled;
    enabled_->setText(enabled ? QStringLiteral("👁") : QStringLiteral("🚫"));
    const QSignalBlocker quiet(enabled_);
    enabled_->setChecked(enabled);
    const std::optional<output::OutputMappingPreset>& selected = mapping_.selectedPreset;
    for (qsizetype index = 0; index < presetButtons_.size(); ++index) {
        const bool isSelected
            = selected && index < mapping_.presets->size() && mapping_.presets->at(index).id == selected->id;
        // Not a checkable button: an assistive tool's press would toggle it without applying.
        presetButtons_[index]->setProperty("selected", isSelected);
        presetButtons_[index]->setStyleSheet(
            isSelected ? QStringLiteral("font-weight: bold; border: 1px solid #ffcc00;") : QString());
    }

    const bool live = displays_.isFullScreenActive;
    colour(status_, live ? tr("Live Output Active") : tr("No Output"), live ? "#30d158" : "#8e8e93");
    const std::optional<output::DisplayInfo>& display = displays_.selectedDisplay;
    description_->setText(display ? display->displayDescription() : QString());
    description_->setAccessibleName(description_->text());
    start_->setVisible(!live);
    start_->setEnabled(!displays_.getExternalDisplays().empty());
    stop_->setVisible(live);

    const output::ExternalOutputRenderer* renderer = displays_.renderer();
    colour(rate_,
        renderer ? QString::number(qRound(renderer->framesPerSecond())) + QStringLiteral(" FPS")
                 : tr("No Output"),
        renderer ? "#30d158" : "#8e8e93");
    const bool significant = mapping_.hasSignificantMapping();
    colour(processing_, significant ? tr("Mapping Active") : tr("Bypassed"),
        significant ? "#ff9f0a" : "#8e8e93");
    const bool preview = mapping_.livePreviewEnabled;
    colour(livePreview_, preview ? tr("On") : tr("Off"), preview ? "#30d158" : "#8e8e93");
}

} // namespace tessaroy::views
