/*
 * Builds its controls from small tables that tie each label to a field of the settings. A moved
 * slider or a clicked box goes through edit, which replaces the settings in the state; refresh
 * goes the other way, from the state to the controls. The tab keeps no settings of its own, so
 * Apply sends what the state holds at that moment.
 */
#include "Views/Director/Panel/SettingsTab.h"

#include "Director/AIEngineerViewModel.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Director/Panel/SettingsSection.h"
#include "Views/Director/Panel/SettingsSlider.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

using Settings = director::AIEngineerSettings;

// One slider as data: its label, how to read and write its field in any settings object, its range
// and its unit.
struct SettingsSliderRow {
    const char* title;
    std::function<double(const Settings&)> get;
    std::function<void(Settings&, double)> set;
    double minimum;
    double maximum;
    const char* unit;
};

// The double fields directly, the single-precision ones widened to show and narrowed to store.
template<typename Value>
SettingsSliderRow settingsRow(const char* title, Value Settings::*field, double minimum, double maximum, const char* unit)
{
    // The lambdas hold the pointer to the field, not a settings object, so one row works on
    // whichever settings it is given.
    return {title, [field](const Settings& settings) { return double(settings.*field); },
        [field](Settings& settings, double value) { settings.*field = Value(value); }, minimum, maximum, unit};
}

// The same for a field of the nested weights, with a fixed range of 0 to 1 and no unit. Moving one
// weight leaves the others as they are.
SettingsSliderRow weightRow(const char* title, float director::ShotWeights::*field)
{
    return {title, [field](const Settings& settings) { return double(settings.scoreWeights.*field); },
        [field](Settings& settings, double value) { settings.scoreWeights.*field = float(value); }, 0, 1, ""};
}

} // namespace

SettingsTab::SettingsTab(director::AIEngineerViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    setObjectName(QStringLiteral("settingsContent"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->setContentsMargins(16, 16, 16, 16);

    // Adds one titled section with a slider for each row, and records the sliders in sliders_ for
    // refresh and the lookup by title.
    const auto addSliders = [this, column](const QString& title, const QList<SettingsSliderRow>& rows) {
        auto* section = new SettingsSection(title);
        for (const SettingsSliderRow& row : rows) {
            // The getter and setter are copied out of the row, because the rows last only for this
            // call while the slider uses the binding for as long as it lives.
            SettingsSlider::Binding binding {[this, get = row.get] { return get(viewModel_.state.settings); },
                [this, set = row.set](double value) { edit([&](Settings& settings) { set(settings, value); }); }};
            auto* slider = new SettingsSlider(QString::fromUtf8(row.title), std::move(binding), row.minimum, row.maximum,
                QString::fromUtf8(row.unit));
            sliders_.append(slider);
            section->content()->addWidget(slider);
        }
        column->addWidget(section);
    };
    // The two interval ranges meet at 10, so a minimum chosen here can equal a maximum chosen here
    // but not pass it.
    addSliders(QStringLiteral("Switching"),
        {settingsRow("Min Switch Interval", &Settings::minSwitchInterval, 1, 10, "s"),
            settingsRow("Max Switch Interval", &Settings::maxSwitchInterval, 10, 60, "s"),
            settingsRow("Audio Switch Delay", &Settings::audioSwitchDelay, 0, 2, "s"),
            settingsRow("Confidence Threshold", &Settings::confidenceThreshold, 0.3, 0.9, "")});

    auto* features = new SettingsSection(QStringLiteral("Features"));
    for (auto [label, field] : {std::pair {tr("Subject Tracking"), &Settings::subjectTrackingEnabled},
             std::pair {tr("Audio Analysis"), &Settings::audioAnalysisEnabled},
             std::pair {tr("Auto Zoom (PTZ)"), &Settings::autoZoomEnabled},
             std::pair {tr("Ken Burns (Still)"), &Settings::kenBurnsEnabled}}) {
        auto* toggle = new QCheckBox(label);
        connect(toggle, &QCheckBox::toggled, this,
            [this, field](bool on) { edit([&](Settings& settings) { settings.*field = on; }); });
        // The field is kept beside its box so that refresh can read the same field the box writes.
        toggles_.append({toggle, field});
        features->content()->addWidget(toggle);
    }
    column->addWidget(features);

    addSliders(QStringLiteral("Scoring Weights"),
        {weightRow("Subject", &director::ShotWeights::subject), weightRow("Audio", &director::ShotWeights::audio),
            weightRow("Composition", &director::ShotWeights::composition),
            weightRow("Variety", &director::ShotWeights::variety)});

    apply_ = new QPushButton(platform::SymbolIcon::icon("checkmark.circle"), tr("Apply Settings"));
    apply_->setDefault(true);
    // Each control has already written its field, so there is nothing to collect from the widgets
    // here.
    connect(apply_, &QPushButton::clicked, this,
        [&viewModel = viewModel_] { viewModel.updateSettings(viewModel.state.settings); });
    column->addWidget(apply_, 0, Qt::AlignLeft);
    column->addStretch();
    refresh();
}

void SettingsTab::edit(const std::function<void(Settings&)>& change)
{
    // The change is made on a copy and assigned back whole, so the state sees one assignment per
    // edit, with the other fields carried over as they stood.
    Settings settings = viewModel_.state.settings;
    change(settings);
    viewModel_.state.settings = settings;
}

void SettingsTab::refresh()
{
    for (SettingsSlider* slider : sliders_)
        slider->refresh();
    const Settings& settings = viewModel_.state.settings;
    for (const auto& [toggle, field] : toggles_) {
        // Without the blocker, setChecked would emit toggled whenever the box changes, and the
        // handler would write the value just read back into the state.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(settings.*field);
    }
}

SettingsSlider* SettingsTab::slider(const QString& title) const
{
    // Matches the exact title, which is the untranslated text from the tables, and gives null when
    // there is none.
    for (SettingsSlider* slider : sliders_) {
        if (slider->title() == title)
            return slider;
    }
    return nullptr;
}

QCheckBox* SettingsTab::toggle(const QString& label) const
{
    // Box labels are translated, so the label to look for must be in the language the tab was
    // built in. Gives null when none matches.
    for (const auto& [toggle, field] : toggles_) {
        if (toggle->text() == label)
            return toggle;
    }
    return nullptr;
}

} // namespace tessaroy::views
