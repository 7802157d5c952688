/*
 * Builds the panel once in the constructor and afterwards updates it in place, apart from the tab
 * content, which showTab() builds anew at each change of tab. State changes and the switcher's
 * director switch request a coalesced refresh(), which rewrites the header from isRunning() and
 * then calls refreshContent_, the function tied to the tab now shown. Control goes the other way
 * through the run switch, which commands the switcher or the view model and leaves the display to
 * a later refresh. refreshContent_ is empty until the first showTab(), so that call must come
 * before any refresh().
 */
#include "Views/Director/Panel/AIEngineerPanel.h"

#include "Director/AIEngineerViewModel.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Director/DirectorHoldText.h"
#include "Views/Director/DirectorOverlayToggle.h"
#include "Views/Director/DirectorSourceNames.h"
#include "Views/Director/Panel/CamerasTab.h"
#include "Views/Director/Panel/OverviewTab.h"
#include "Views/Director/Panel/PanelStyle.h"
#include "Views/Director/Panel/SettingsTab.h"
#include "Views/Director/Panel/SubjectsTab.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QFrame* panelDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

// The tab, with `refresh` set to refresh it.
template<typename Tab>
QWidget* panelTab(Tab* tab, std::function<void()>& refresh)
{
    // Captures the pointer with its concrete type, since QWidget has no refresh(). The function is
    // usable only while that tab lives, so it must be replaced whenever the tab is.
    refresh = [tab] { tab->refresh(); };
    return tab;
}

} // namespace

// names_ is given the switcher parameter because the switcher_ member is declared later and is not
// set yet at that point. The overlays parameter is moved from here, so the body tests overlays_
// instead.
AIEngineerPanel::AIEngineerPanel(director::AIEngineerViewModel& viewModel,
    std::shared_ptr<DirectorOverlayToggle> overlays, production::PreviewProgramManager* switcher,
    QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , names_(new DirectorSourceNames(viewModel.state,
          switcher ? QList<DirectorSourceNames::Bus*> {&switcher->previewSource, &switcher->programSource}
                   : QList<DirectorSourceNames::Bus*> {},
          this))
    , switcher_(switcher)
    , overlays_(std::move(overlays))
    , refreshSoon_(this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("aiEngineerPanel"));
    setMinimumWidth(minimumPanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QBoxLayout(QBoxLayout::LeftToRight);
    header_ = header;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(panel::text(tr("AI Video Engineer"), platform::FontRole::headline));
    status_ = panel::text(QString(), platform::FontRole::caption);
    status_->setObjectName(QStringLiteral("aiEngineerPanelStatus"));
    titles->addWidget(status_);
    hold_ = panel::text(QString(), platform::FontRole::caption, TahoeDesign::SystemColors::orange);
    hold_->setObjectName(QStringLiteral("aiEngineerPanelHold"));
    titles->addWidget(hold_);
    header->addLayout(titles);
    header->addStretch();
    auto* switches = new QVBoxLayout;
    switches->setAlignment(Qt::AlignTop);
    header->addLayout(switches);
    if (overlays_) {
        overlaySwitch_ = new QCheckBox(tr("Show Overlays"));
        overlaySwitch_->setObjectName(QStringLiteral("directorOverlaySwitch"));
        overlaySwitch_->setChecked(overlays_->isOn);
        connect(overlaySwitch_, &QCheckBox::toggled, this, [this](bool on) { overlays_->isOn = on; });
        subscriptions_ += overlays_->isOn.didChange.connect(this, [this](bool on) {
            // Setting the box would emit toggled, whose handler writes isOn again; the blocker
            // keeps a change made elsewhere from being echoed back.
            const QSignalBlocker quiet(overlaySwitch_);
            overlaySwitch_->setChecked(on);
        });
        switches->addWidget(overlaySwitch_);
    }
    // The switch shows whether the director runs; a click asks for the change, which shows when
    // start or stop has made it. With a switcher it is the switcher's switch, so the director never
    // runs without the frames and the cuts the switcher gives it.
    runSwitch_ = new QCheckBox(tr("Run AI Video Engineer"));
    runSwitch_->setObjectName(QStringLiteral("aiEngineerRunSwitch"));
    runSwitch_->setAccessibleName(runSwitch_->text());
    // setChecked() does not emit clicked, so refresh() can set the box without starting or
    // stopping the director; toggled would fire there too.
    connect(runSwitch_, &QCheckBox::clicked, this, [this](bool on) {
        // By now the click has already flipped the box, so it is put back to the real state before
        // the request goes out; if the request changes nothing, the box is still right.
        runSwitch_->setChecked(isRunning());
        if (switcher_)
            switcher_->setAIEngineerEnabled(on);
        else if (on)
            viewModel_.start();
        else
            viewModel_.stop();
    });
    switches->addWidget(runSwitch_);
    column->addLayout(header);
    column->addWidget(panelDivider());

    // Narrow enough for the four, whole, at the panel's narrowest.
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(8, 4, 8, 4);
    tabRow->setSpacing(0);
    tabRow->addStretch();
    for (AIEngineerPanelTab tab : allAIEngineerPanelTabs) {
        auto* button = new QPushButton(rawValue(tab));
        button->setObjectName(QStringLiteral("tab") + rawValue(tab));
        button->setFlat(true);
        button->setFont(platform::font(platform::FontRole::subheadline));
        connect(button, &QPushButton::clicked, this, [this, tab] { selectTab(tab); });
        tabButtons_.insert(tab, button);
        tabRow->addWidget(button);
    }
    tabRow->addStretch();
    column->addLayout(tabRow);
    column->addWidget(panelDivider());

    tabArea_ = new QScrollArea;
    tabArea_->setObjectName(QStringLiteral("aiEngineerTabArea"));
    tabArea_->setWidgetResizable(true);
    tabArea_->setFrameShape(QFrame::NoFrame);
    column->addWidget(tabArea_, 1);

    // subscriptions_ is declared after refreshSoon_, so it is destroyed first; keep that order,
    // since these handlers use refreshSoon_.
    subscriptions_ += viewModel_.state.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    if (switcher_)
        subscriptions_
            += switcher_->aiEngineerEnabled.didChange.connect(this, [this](bool) { refreshSoon_.request(); });
    // showTab() sets refreshContent_, which refresh() calls at its end; the other way round,
    // calling the empty function would throw std::bad_function_call.
    showTab();
    refresh();
}

AIEngineerPanel* AIEngineerPanel::makeWindow(director::AIEngineerViewModel& viewModel,
    std::shared_ptr<DirectorOverlayToggle> overlays, production::PreviewProgramManager* switcher,
    QWidget* parent)
{
    auto* window = new AIEngineerPanel(viewModel, std::move(overlays), switcher, parent);
    window->setWindowFlag(Qt::Window);
    // Closing deletes the panel, so the returned pointer dangles after that; a caller that keeps
    // it needs something like a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("AI Video Engineer"));
    // Replaces the narrower minimum width set in the constructor.
    window->setMinimumSize(600, 500);
    WindowGeometry::adopt(*window, QStringLiteral("aiEngineer"), window->sizeHint());
    return window;
}

void AIEngineerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The switches beside the titles while both fit, under them when the panel is narrower.
    const QMargins margins = header_->contentsMargins();
    // The stretch asks for no width and gets no spacing of its own, so one spacing is enough
    // between titles and switches. With margins of 32 in all, spacing 6, titles 150 and switches
    // 140, the row needs 328: a panel 300 wide stacks them, one 328 wide does not.
    int besides = margins.left() + margins.right() + header_->spacing();
    for (int item = 0; item < header_->count(); ++item)
        besides += header_->itemAt(item)->sizeHint().width();
    header_->setDirection(width() >= besides ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

QString AIEngineerPanel::statusText() const
{
    return status_->text();
}

void AIEngineerPanel::selectTab(AIEngineerPanelTab tab)
{
    // Rebuilding the tab already shown would discard its widgets and whatever state they hold.
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    showTab();
}

void AIEngineerPanel::showTab()
{
    for (auto [tab, button] : tabButtons_.asKeyValueRange()) {
        const QColor fill = tab == selectedTab_ ? TahoeDesign::withOpacity(panel::accentColour(), 0.2)
                                                : QColor(Qt::transparent);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: %1; border: none; border-radius: 4px; padding: 6px 8px; }")
                                  .arg(panel::cssColour(fill)));
    }
    // Each case points refreshContent_ at the new tab before setWidget() deletes the old one, so
    // it is not left calling a deleted tab.
    switch (selectedTab_) {
    case AIEngineerPanelTab::overview:
        content_ = panelTab(new OverviewTab(viewModel_.state, *names_), refreshContent_);
        break;
    case AIEngineerPanelTab::cameras:
        content_ = panelTab(new CamerasTab(viewModel_), refreshContent_);
        break;
    case AIEngineerPanelTab::subjects:
        content_ = panelTab(new SubjectsTab(viewModel_, *names_), refreshContent_);
        break;
    case AIEngineerPanelTab::settings:
        content_ = panelTab(new SettingsTab(viewModel_), refreshContent_);
        break;
    }
    // The scroll area releases the tab it showed.
    tabArea_->setWidget(content_);
}

QString AIEngineerPanel::holdText() const
{
    return hold_->text();
}

bool AIEngineerPanel::isRunning() const
{
    // With a switcher both flags must be on: a director enabled in the state while the switcher's
    // switch is off counts as not running.
    return viewModel_.state.isEnabled && (!switcher_ || switcher_->aiEngineerEnabled);
}

void AIEngineerPanel::refresh()
{
    const bool running = isRunning();
    status_->setText(running ? tr("Active") : tr("Inactive"));
    panel::setColour(*status_, running ? TahoeDesign::SystemColors::green : panel::secondaryColour());
    runSwitch_->setChecked(running);
    // A stopped director has no hold to explain, so the label is emptied and hidden; a running one
    // without a hold text ends the same way.
    const QString hold = running ? directorHoldText(viewModel_.state).value_or(QString()) : QString();
    hold_->setText(hold);
    hold_->setAccessibleName(hold);
    hold_->setVisible(!hold.isEmpty());
    refreshContent_();
}

} // namespace tessaroy::views
