/*
 * Builds the toolbar's widgets once in the constructor and afterwards changes them through five
 * refresh methods, which read current values from the window state, the production, the projects,
 * the recording service and the stream. Clicks write to those objects, and their change signals
 * lead back to the refresh methods, so the display follows the data rather than the click.
 * Subscriptions to these objects stay in one bag; those to the open project sit in a second bag
 * that is renewed on each project refresh. The first refreshes run last in construction, once the
 * widgets they touch exist.
 */
#include "Views/Main/TopToolbarView.h"

#include "Platform/Log/Console.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Project/ProjectCoordinator.h"
#include "Views/Controls/DropShadow.h"
#include "Views/Main/AIEngineerToolbarButton.h"
#include "Views/Main/MainWindowState.h"
#include "Views/Main/StatusDot.h"
#include "Views/Shell/AccountWindowController.h"
#include "Views/Shell/UpdateIndicatorBadge.h"
#include "Views/Style/TahoeDesign.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tessaroy::views {

namespace {

// Sets both text roles because labels draw with WindowText and buttons with ButtonText, so one
// helper serves either kind. The rest of the palette keeps its values, among them the placeholder
// colour that secondaryColour reads.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// Uses the placeholder colour as the dimmed text colour, so it follows the widget's palette rather
// than a fixed grey.
QColor secondaryColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

// A button's symbol in its text colour: `off` while unchecked, `on` while checked.
QIcon symbolInColours(const char* symbolName, const QColor& off, const QColor& on, qreal pixelRatio)
{
    constexpr QSize side(16, 16);
    QIcon icon;
    // The two tints become the icon's Off and On states. A checkable button picks between them by
    // its checked state, so no code has to swap icons when the mode changes.
    icon.addPixmap(
        platform::SymbolIcon::tinted(symbolName, side, off, pixelRatio), QIcon::Normal, QIcon::Off);
    icon.addPixmap(platform::SymbolIcon::tinted(symbolName, side, on, pixelRatio), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

// The factory is taken by value and moved into m_factory, so the body must read the member: the
// parameter is left moved-from. The widgets laid out here are made without a parent and get one
// when their layout is attached to the toolbar.
TopToolbarView::TopToolbarView(MainWindowState& state, production::UnifiedProductionManager& production,
    project::ProjectCoordinator& projectCoordinator, production::RecordingServiceInterface& recordingService,
    production::StreamingViewModelInterface& streaming, account::AuthenticationManager& authManager,
    AppUpdateService& updateService, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_production(production)
    , m_projects(projectCoordinator)
    , m_recording(recordingService)
    , m_streaming(streaming)
    , m_auth(authManager)
    , m_updates(updateService)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("topToolbar"));
    auto* row = new QHBoxLayout(this);
    // The stretches on both sides of the mode switch share the spare width equally, which keeps
    // the project group at one edge and the tools at the other.
    row->addWidget(makeProjectGroup());
    row->addStretch();
    row->addWidget(makeModeSwitch());
    row->addStretch();

    auto* tools = new QHBoxLayout;
    tools->setSpacing(16);
    tools->addWidget(new UpdateIndicatorBadge(m_updates));
    auto* account = new QPushButton(platform::SymbolIcon::icon("person.crop.circle"), tr("Account"));
    account->setObjectName(QStringLiteral("accountButton"));
    connect(account, &QPushButton::clicked, this, [this] { AccountWindowController::show(m_auth); });
    tools->addWidget(account);

    // The dot and its text share one container, so refreshIndicators can show or hide both with a
    // single call.
    m_virtualIndicator = new QWidget;
    m_virtualIndicator->setObjectName(QStringLiteral("virtualStudioIndicator"));
    auto* virtualRow = new QHBoxLayout(m_virtualIndicator);
    virtualRow->setContentsMargins(0, 0, 0, 0);
    virtualRow->addWidget(new StatusDot(TahoeDesign::SystemColors::green, 8));
    auto* virtualText = new QLabel(tr("Virtual Studio"));
    virtualText->setObjectName(QStringLiteral("virtualStudioIndicatorText"));
    virtualText->setFont(platform::font(platform::FontRole::caption));
    setTextColour(virtualText, TahoeDesign::SystemColors::green);
    virtualRow->addWidget(virtualText);
    tools->addWidget(m_virtualIndicator);

    m_streamingIndicator = new QWidget;
    m_streamingIndicator->setObjectName(QStringLiteral("streamingIndicator"));
    auto* streamingRow = new QHBoxLayout(m_streamingIndicator);
    streamingRow->setContentsMargins(0, 0, 0, 0);
    // Gray is only the starting colour; refreshIndicators sets colour and text before the
    // constructor ends. The member is a plain QWidget pointer, so the object must stay a StatusDot
    // for the cast made there.
    m_streamingDot = new StatusDot(TahoeDesign::SystemColors::gray, 8);
    m_streamingDot->setObjectName(QStringLiteral("streamingDot"));
    streamingRow->addWidget(m_streamingDot);
    m_streamingText = new QLabel;
    m_streamingText->setObjectName(QStringLiteral("streamingState"));
    m_streamingText->setFont(platform::font(platform::FontRole::caption2));
    streamingRow->addWidget(m_streamingText);
    tools->addWidget(m_streamingIndicator);

    production::PreviewProgramManager& switcher = m_production.previewProgramManager();
    QToolButton* studio = makeMenuButton("rectangle.on.rectangle", tr("Toggle Preview monitor and pipeline"));
    studio->setObjectName(QStringLiteral("studioModeMenu"));
    m_studioMode = studio->menu()->addAction(tr("Studio Mode (Preview)"));
    m_studioMode->setCheckable(true);
    // Connects to triggered, which fires for a user's choice but not for setChecked.
    // refreshSwitcherMenus can therefore set the check mark from the manager without sending the
    // value back to it.
    connect(m_studioMode, &QAction::triggered, this,
        [this](bool on) { m_production.previewProgramManager().setStudioModeEnabled(on); });
    tools->addWidget(studio);

    // The frame conversion here is the CPU graphics layer's, not a GPU's.
    QToolButton* capture = makeMenuButton("camera.aperture", tr("Capture next frame (NV12→BGRA + Effects)"));
    capture->setObjectName(QStringLiteral("captureMenu"));
    capture->menu()->addAction(tr("Capture Preview Frame"), this,
        [this] { m_production.previewProgramManager().captureNextPreviewFrame(); });
    capture->menu()->addAction(tr("Capture Program Frame"), this,
        [this] { m_production.previewProgramManager().captureNextProgramFrame(); });
    tools->addWidget(capture);

    QToolButton* performance = makeMenuButton("speedometer", tr("Performance settings"));
    performance->setObjectName(QStringLiteral("performanceMenu"));
    m_hdr = performance->menu()->addAction(tr("HDR Tone Map"));
    m_hdr->setCheckable(true);
    connect(m_hdr, &QAction::triggered, this,
        [this](bool on) { m_production.previewProgramManager().hdrToneMapEnabled = on; });
    QMenu* fps = performance->menu()->addMenu(tr("Target FPS"));
    // A QActionGroup is exclusive by default, so choosing one rate clears the mark on the others.
    // The submenu is its parent and destroys it.
    auto* fpsGroup = new QActionGroup(fps);
    const std::pair<QString, double> rates[]
        = {{tr("30 FPS"), 30.0}, {tr("60 FPS"), 60.0}, {tr("120 FPS"), 120.0}};
    for (const auto& [title, value] : rates) {
        // The lambda captures this plain copy because C++17 does not let a lambda capture a
        // structured binding.
        const double rate = value;
        QAction* choice = fps->addAction(title);
        choice->setCheckable(true);
        // The rate is also stored on the action, because refreshSwitcherMenus finds the one to
        // check by comparing this number with the manager's target.
        choice->setData(rate);
        fpsGroup->addAction(choice);
        connect(choice, &QAction::triggered, this,
            [this, rate] { m_production.previewProgramManager().targetFPS = rate; });
        m_fpsActions.append(choice);
    }
    tools->addWidget(performance);

    tools->addWidget(new AIEngineerToolbarButton(switcher, m_factory.makeAIEngineerPanel));

    // Shown for its place; pressing it does nothing.
    auto* gear = new QPushButton(platform::SymbolIcon::icon("gear"), QString());
    gear->setObjectName(QStringLiteral("gearButton"));
    // With no text on the button, the accessible name is what a screen reader can announce.
    gear->setAccessibleName(tr("Settings"));
    tools->addWidget(gear);

    auto* virtualCamera = new QPushButton(platform::SymbolIcon::icon("video.3d"), QString());
    virtualCamera->setObjectName(QStringLiteral("virtualCameraButton"));
    virtualCamera->setToolTip(tr("Virtual Camera Demo"));
    virtualCamera->setAccessibleName(tr("Virtual Camera Demo"));
    connect(virtualCamera, &QPushButton::clicked, this, [this] { m_state.showingVirtualCameraDemo = true; });
    tools->addWidget(virtualCamera);

    m_record = new QPushButton;
    m_record->setObjectName(QStringLiteral("recordButton"));
    m_record->setCursor(Qt::PointingHandCursor);
    // One call serves both start and stop: the service decides which applies, not the button. The
    // label changes only when refreshRecord runs, so a start that leaves isRecording false also
    // leaves the button at "Record".
    connect(m_record, &QPushButton::clicked, this, [this] {
        platform::console(QStringLiteral("[REC][UI] start tapped (if idle) / stop tapped (if recording)"));
        m_recording.startOrStop(production::RecordingContainer::mov);
    });
    tools->addWidget(m_record);
    // Attaching the layout makes the toolbar the parent of the tool widgets. This has to come
    // before the refreshes below, since setVisible(true) on a widget without a parent would open
    // it as a window of its own.
    row->addLayout(tools);

    // The handlers take const auto& so that one lambda fits signals of different value types. They
    // ignore the value passed and read the sources again, because an indicator can depend on more
    // than one of them.
    const auto indicators = [this](const auto&) { refreshIndicators(); };
    m_subscriptions += m_production.isVirtualStudioActive.didChange.connect(this, indicators);
    m_subscriptions += m_streaming.isPublishing.didChange.connect(this, indicators);
    // The mode decides both which button is checked and whether the streaming indicator shows, so
    // both refreshes run, also when something other than these buttons changes it.
    m_subscriptions += m_state.productionMode.didChange.connect(this, [this](const auto&) {
        refreshMode();
        refreshIndicators();
    });
    // The group depends on which project is open, the studio's name and the production's unsaved
    // flag. The open project's own title and flag are followed in refreshProject, because those
    // subscriptions must change with the project.
    const auto project = [this](const auto&) { refreshProject(); };
    m_subscriptions += m_projects.currentProjectState.didChange.connect(this, project);
    m_subscriptions += m_production.currentStudioName.didChange.connect(this, project);
    m_subscriptions += m_production.hasUnsavedChanges.didChange.connect(this, project);
    const auto record = [this](const auto&) { refreshRecord(); };
    m_subscriptions += m_recording.isRecording.didChange.connect(this, record);
    m_subscriptions += m_recording.outputURL.didChange.connect(this, record);
    const auto menus = [this](const auto&) { refreshSwitcherMenus(); };
    m_subscriptions += switcher.studioModeEnabled.didChange.connect(this, menus);
    m_subscriptions += switcher.hdrToneMapEnabled.didChange.connect(this, menus);
    m_subscriptions += switcher.targetFPS.didChange.connect(this, menus);
    // Sets the first display from the current values without waiting for a change. The Record
    // button and the LIVE/OFFLINE label, for example, have no text until their refresh runs.
    refreshProject();
    refreshMode();
    refreshIndicators();
    refreshRecord();
    refreshSwitcherMenus();
}

// Builds both faces of the group at once: the title and "Project Active" for an open project, the
// studio button for none. refreshProject later shows one and hides the other, so no widget is
// created or destroyed when a project opens or closes.
QWidget* TopToolbarView::makeProjectGroup()
{
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("projectGroup"));
    // The object name in the selector keeps this background and border off the widgets inside. %1
    // is the border and %2 the background, the reverse of their order in the text. HexArgb writes
    // the alpha, which a plain name() would drop, turning the 10% grey opaque.
    group->setStyleSheet(
        QStringLiteral("#projectGroup { background: %2; border: 1px solid %1; "
                       "border-radius: 12px; }")
            .arg(TahoeDesign::Colors::preview.name(),
                TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(12, 6, 12, 6);
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("projectSymbol"));
    symbol->setPixmap(platform::SymbolIcon::tinted(
        "tv.circle.fill", QSize(20, 20), TahoeDesign::SystemColors::blue, devicePixelRatioF()));
    row->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_projectTitle = new QLabel;
    m_projectTitle->setObjectName(QStringLiteral("projectTitle"));
    // The title comes from the project, so it is shown as plain text; QLabel could otherwise take
    // markup characters in it for rich text and not show them as typed.
    m_projectTitle->setTextFormat(Qt::PlainText);
    m_projectTitle->setFont(platform::font(platform::FontRole::headline));
    texts->addWidget(m_projectTitle);
    m_projectActive = new QLabel(tr("Project Active"));
    m_projectActive->setObjectName(QStringLiteral("projectActive"));
    m_projectActive->setFont(platform::font(platform::FontRole::caption2));
    setTextColour(m_projectActive, secondaryColour(m_projectActive));
    texts->addWidget(m_projectActive);
    m_studioName = new QPushButton;
    m_studioName->setObjectName(QStringLiteral("studioNameButton"));
    m_studioName->setFont(platform::font(platform::FontRole::headline));
    connect(m_studioName, &QPushButton::clicked, this, [this] { m_state.showingStudioSelector = true; });
    texts->addWidget(m_studioName);
    row->addLayout(texts);
    m_unsavedDot = new StatusDot(TahoeDesign::SystemColors::orange, 6);
    m_unsavedDot->setObjectName(QStringLiteral("unsavedDot"));
    row->addWidget(m_unsavedDot);
    return group;
}

// Builds two checkable buttons side by side in one rounded frame. They form no exclusive group;
// refreshMode sets both checks from the window's mode.
QWidget* TopToolbarView::makeModeSwitch()
{
    auto* pair = new QWidget;
    pair->setObjectName(QStringLiteral("modeSwitch"));
    pair->setAttribute(Qt::WA_StyledBackground);
    pair->setStyleSheet(
        QStringLiteral("#modeSwitch { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.2).name(QColor::HexArgb),
                TahoeDesign::withOpacity(Qt::white, 0.1).name(QColor::HexArgb)));
    pair->setGraphicsEffect(dropShadow({TahoeDesign::withOpacity(Qt::black, 0.1), 2, 0, 1}, pair));
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString style
        = QStringLiteral("QPushButton { border: none; padding: 8px 16px; background: transparent; }"
                         "QPushButton:checked { background: %1; color: white; }")
              .arg(TahoeDesign::SystemColors::blue.name());
    m_virtualMode = new QPushButton(tr("Virtual Studio"));
    m_virtualMode->setObjectName(QStringLiteral("virtualModeButton"));
    m_liveMode = new QPushButton(tr("Live Production"));
    m_liveMode->setObjectName(QStringLiteral("liveModeButton"));
    // The palette's text colour tints the unchecked symbols; white matches the text colour the
    // stylesheet gives a checked button.
    const QColor primary = palette().color(QPalette::WindowText);
    for (auto [button, symbolName] :
        {std::pair {m_virtualMode, "cube.transparent.fill"}, std::pair {m_liveMode, "video.circle.fill"}}) {
        button->setCheckable(true);
        button->setStyleSheet(style);
        button->setIcon(symbolInColours(symbolName, primary, Qt::white, devicePixelRatioF()));
        row->addWidget(button);
    }
    // Its page would be blank.
    m_virtualMode->setEnabled(m_factory.hasVirtualStudio);
    if (!m_factory.hasVirtualStudio)
        m_virtualMode->setToolTip(
            tr("Virtual Studio: produce the show in a 3D virtual set. Not available yet."));
    // Neither checks the current mode: pressing the selected one switches again.
    connect(m_virtualMode, &QPushButton::clicked, this, [this] {
        m_state.productionMode = ProductionMode::virtualStudio;
        m_production.switchToVirtualMode();
        // A click on a checkable button flips its check before this handler runs, so pressing the
        // selected mode would leave neither button checked. Reading the mode back restores the
        // check even when the assignment changed nothing.
        refreshMode();
    });
    connect(m_liveMode, &QPushButton::clicked, this, [this] {
        m_state.productionMode = ProductionMode::live;
        m_production.switchToLiveMode();
        refreshMode();
    });
    return pair;
}

// InstantPopup opens the menu as soon as the button is pressed, with no default action. The menu
// gets the button as its parent because setMenu does not take ownership. Callers fill it through
// menu().
QToolButton* TopToolbarView::makeMenuButton(const char* symbol, const QString& help)
{
    auto* button = new QToolButton;
    button->setIcon(platform::SymbolIcon::icon(symbol));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setMenu(new QMenu(button));
    return button;
}

void TopToolbarView::refreshProject()
{
    // Drops the subscriptions made by the last run before adding new ones. Without this each
    // refresh would add another pair, and a project no longer current could still trigger
    // refreshes.
    m_projectSubscriptions.clear();
    const std::shared_ptr<project::ProjectState>& document = m_projects.currentProjectState.get();
    m_projectTitle->setVisible(document != nullptr);
    m_projectActive->setVisible(document != nullptr);
    m_studioName->setVisible(document == nullptr);
    // Set even while the button is hidden, so the name is right when the project closes.
    m_studioName->setText(m_production.currentStudioName);
    bool projectUnsaved = false;
    if (document) {
        m_projectTitle->setText(document->manifest->title);
        projectUnsaved = document->hasUnsavedChanges;
        // The dot follows the project's own flag, not a copy taken when it became current.
        const auto follow = [this](const auto&) { refreshProject(); };
        m_projectSubscriptions += document->hasUnsavedChanges.didChange.connect(this, follow);
        m_projectSubscriptions += document->manifest.didChange.connect(this, follow);
    }
    // Either flag is enough: a saved project still shows the dot while the production has unsaved
    // changes, and without a project only the production's flag counts.
    m_unsavedDot->setVisible(projectUnsaved || m_production.hasUnsavedChanges.get());
}

// Derives both checks from one value, so the two modes cannot appear selected together. setChecked
// does not emit clicked, so this cannot start another switch.
void TopToolbarView::refreshMode()
{
    m_virtualMode->setChecked(m_state.productionMode.get() == ProductionMode::virtualStudio);
    m_liveMode->setChecked(m_state.productionMode.get() == ProductionMode::live);
}

void TopToolbarView::refreshIndicators()
{
    // A green "Virtual Studio" with no studio behind it would claim what is not there.
    m_virtualIndicator->setVisible(m_factory.hasVirtualStudio && m_production.isVirtualStudioActive);
    // Outside live mode the indicator is hidden, but its text and colours are still updated below,
    // so they are right when it reappears.
    m_streamingIndicator->setVisible(m_state.productionMode.get() == ProductionMode::live);
    const bool publishing = m_streaming.isPublishing;
    m_streamingText->setText(publishing ? tr("LIVE") : tr("OFFLINE"));
    setTextColour(m_streamingText, publishing ? TahoeDesign::SystemColors::red : secondaryColour(this));
    static_cast<StatusDot*>(m_streamingDot)
        ->setColour(publishing ? TahoeDesign::SystemColors::red : TahoeDesign::SystemColors::gray);
}

void TopToolbarView::refreshRecord()
{
    const bool recording = m_recording.isRecording;
    m_record->setText(recording ? tr("Stop") : tr("Record"));
    // A stylesheet's text colour does not reach a pixmap, so the symbol is tinted again for each
    // state: white on the red button, the palette's text colour otherwise.
    const QColor foreground = recording ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    m_record->setIcon(QIcon(platform::SymbolIcon::tinted(
        recording ? "stop.circle.fill" : "record.circle", QSize(16, 16), foreground, devicePixelRatioF())));
    const auto& url = m_recording.outputURL.get();
    // Once there is an output, the tooltip shows only the file name: a path of /Movies/take1.mov
    // gives take1.mov. The choice goes by outputURL, not isRecording, so the name stays for as
    // long as the URL is set.
    m_record->setToolTip(url ? QFileInfo(url->path()).fileName() : tr("Start/Stop Recording"));
    m_record->setStyleSheet(recording
            ? QStringLiteral(
                "QPushButton { color: white; background: %1; border-radius: 6px; padding: 6px 12px; }")
                  .arg(TahoeDesign::SystemColors::red.name())
            : QStringLiteral("QPushButton { background: %1; border-radius: 6px; padding: 6px 12px; }")
                  .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.2).name(QColor::HexArgb)));
}

void TopToolbarView::refreshSwitcherMenus()
{
    production::PreviewProgramManager& switcher = m_production.previewProgramManager();
    m_studioMode->setChecked(switcher.studioModeEnabled);
    m_hdr->setChecked(switcher.hdrToneMapEnabled);
    // Exact comparison works for the offered rates, since a double holds 30, 60 and 120 exactly. A
    // target of 59.94 matches none of them, so no rate is checked.
    for (QAction* choice : std::as_const(m_fpsActions))
        choice->setChecked(choice->data().toDouble() == switcher.targetFPS.get());
}

// Only reads the program source for the log, so showing the toolbar again repeats the lines but
// changes nothing.
void TopToolbarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const production::ContentSource& program = m_production.previewProgramManager().programSource;
    platform::console(QStringLiteral("🎬 UI: checking the program state on appearance"));
    platform::console(QStringLiteral("🎬 UI: program active: ")
        + (program.isNone() ? QStringLiteral("false") : QStringLiteral("true")));
    platform::console(QStringLiteral("🎬 UI: program source: ") + program.description());
}

// Fills the whole toolbar. Qt paints children after their parent, so the controls appear on top of
// this colour.
void TopToolbarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TahoeDesign::Colors::surfaceLight);
}

} // namespace tessaroy::views
