/*
 * Builds a small tool window whose widgets are created once, in the constructor, and are then
 * updated by refresh(). State flows in one direction: the engine watch is given refresh() as its
 * callback, and refresh() reads the switcher and the engine afresh. User input takes the other
 * path, from the checkbox to the switcher's setter, so the switcher's flag decides what the box
 * shows. The full panel is made on demand by the maker passed in, and closing the popover also
 * deletes it.
 */
#include "Views/Main/AIEngineerPopoverContent.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Main/StatusDot.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

const char* const aboutText
    = "Automatically switch cameras based on subject tracking, audio cues, and shot composition scoring.";

// The label is returned without a parent; the layout it is added to gives it one. The secondary
// colour is taken from the label's own palette when it is made.
QLabel* popoverText(const QString& content, platform::FontRole role, bool secondary)
{
    auto* label = new QLabel(content);
    label->setFont(platform::font(role));
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

AIEngineerPopoverContent::AIEngineerPopoverContent(
    production::PreviewProgramManager& switcher, PanelMaker makePanel, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_switcher(switcher)
    , m_makePanel(std::move(makePanel))
    , m_engine(switcher, this, [this] { refresh(); })
{
    setObjectName(QStringLiteral("aiEngineerPopover"));
    // A window of its own, listed by assistive tools under its title.
    setWindowTitle(tr("AI Video Engineer"));
    setAccessibleName(tr("AI Video Engineer"));
    // close() deletes the popover through the event loop, so whoever keeps a pointer to it must
    // expect it to vanish; the toolbar button keeps a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(280);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* brain = new QLabel;
    const int brainSide = platform::font(platform::FontRole::title2).pixelSize();
    brain->setPixmap(platform::SymbolIcon::tinted("brain.head.profile", QSize(brainSide, brainSide),
        TahoeDesign::SystemColors::blue, devicePixelRatioF()));
    header->addWidget(brain);
    header->addWidget(popoverText(tr("AI Video Engineer"), platform::FontRole::headline, false));
    header->addStretch();
    column->addLayout(header);
    auto* about = popoverText(tr(aboutText), platform::FontRole::caption, true);
    about->setWordWrap(true);
    column->addWidget(about);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    m_enable = new QCheckBox(tr("Enable AI Engineer"));
    m_enable->setObjectName(QStringLiteral("enableAIEngineer"));
    // Toggled, not clicked: an assistive tool's toggle action changes the box without a click.
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when refresh() sets the box from code. The box then equals the flag
        // already, and this return keeps the change from being sent back to the switcher.
        if (on == m_switcher.aiEngineerEnabled)
            return;
        // The switch keeps showing the switcher's flag; the flag's change redraws it.
        {
            // Putting the box back would emit toggled a second time. With the flag off and the box
            // ticked, the handler gets true, unticks the box silently, then asks the switcher for
            // true; the tick returns only if the flag does change.
            const QSignalBlocker quiet(m_enable);
            m_enable->setChecked(m_switcher.aiEngineerEnabled);
        }
        // The blocker's scope has ended by now, so a change of the box that follows from this call
        // is signalled as usual.
        m_switcher.setAIEngineerEnabled(on);
    });
    column->addWidget(m_enable);

    // One container for both columns, so refresh() can show or hide the whole status row at once.
    m_status = new QWidget;
    m_status->setObjectName(QStringLiteral("aiEngineerStatus"));
    auto* status = new QHBoxLayout(m_status);
    status->setContentsMargins(0, 4, 0, 4);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(popoverText(tr("Status"), platform::FontRole::caption2, true));
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(4);
    m_runDot = new StatusDot(TahoeDesign::SystemColors::green, 8);
    m_runDot->setObjectName(QStringLiteral("aiEngineerRunDot"));
    runRow->addWidget(m_runDot);
    m_runState = popoverText(QString(), platform::FontRole::caption, false);
    m_runState->setObjectName(QStringLiteral("aiEngineerRunState"));
    runRow->addWidget(m_runState);
    runRow->addStretch();
    left->addLayout(runRow);
    status->addLayout(left);
    status->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(popoverText(tr("Sources"), platform::FontRole::caption2, true), 0, Qt::AlignRight);
    m_sources = popoverText(QString(), platform::FontRole::caption, false);
    m_sources->setObjectName(QStringLiteral("aiEngineerSourceCount"));
    right->addWidget(m_sources, 0, Qt::AlignRight);
    status->addLayout(right);
    column->addWidget(m_status);

    m_fullPanel = new QPushButton(tr("Open Full Panel"));
    m_fullPanel->setObjectName(QStringLiteral("openFullPanel"));
    connect(m_fullPanel, &QPushButton::clicked, this, [this] { openFullPanel(); });
    column->addWidget(m_fullPanel, 0, Qt::AlignLeft);

    // Comes last because refresh() uses the widget pointers without checking them; a widget it
    // touches must be created above this call.
    refresh();
}

bool AIEngineerPopoverContent::event(QEvent* event)
{
    // As a popup would: a click into another window ends it.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    // The object is still alive after close(), because the deletion is deferred; the base class
    // can handle the event as usual.
    return QFrame::event(event);
}

void AIEngineerPopoverContent::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Takes no arguments and reads the current state each time, so it may run repeatedly and after any
// kind of change.
void AIEngineerPopoverContent::refresh()
{
    const bool enabled = m_switcher.aiEngineerEnabled;
    m_enable->setChecked(enabled);
    // Without a director the switch would show it on while nothing switches.
    const bool available = m_switcher.aiEngineer.get() != nullptr;
    // Without a director but with the flag on, the box stays usable so that the flag can be turned
    // off. It is disabled, with the explaining tooltip, only when both are missing.
    m_enable->setEnabled(available || enabled);
    m_enable->setToolTip(available || enabled
            ? QString()
            : tr("Switches the program between your cameras automatically. Not available yet."));
    const director::AIEngineerState* engine = m_engine.engineState();
    // With no engine state the row is hidden and its labels keep their last text, which the next
    // engine state overwrites.
    m_status->setVisible(enabled && engine);
    if (engine) {
        // This means the engine is enabled, not that it is processing: a paused engine keeps its
        // green dot and green text. When it is false the text is "Stopped", whatever isProcessing
        // says.
        const bool running = engine->isEnabled.get();
        const QString runState = !running ? tr("Stopped")
            : engine->isProcessing.get()  ? tr("Running")
                                          : tr("Paused");
        m_runState->setText(runState);
        m_runState->setAccessibleName(runState);
        m_runDot->setVisible(running);
        // The empty style sheet removes the green and gives the label back its ordinary colour.
        m_runState->setStyleSheet(
            running ? QStringLiteral("color: %1;").arg(TahoeDesign::SystemColors::green.name()) : QString());
        const QString sources = QString::number(engine->cameraConfigs->size());
        m_sources->setText(sources);
        m_sources->setAccessibleName(tr("Sources") + u' ' + sources);
    }
    m_fullPanel->setVisible(enabled);
    // Hiding or showing rows changes the height needed; the width stays fixed.
    adjustSize();
}

void AIEngineerPopoverContent::openFullPanel()
{
    const auto& viewModel = m_switcher.aiEngineer.get();
    // Null without a director, without a maker, or when the maker returns nothing. The popover
    // then stays open.
    QWidget* panel = viewModel && m_makePanel ? m_makePanel(*viewModel, m_switcher) : nullptr;
    if (!panel)
        return;
    // A window of its own, bound to this production's views rather than the main window: the views
    // go before the production (and its director) at Close Project, and so does the panel.
    panel->setParent(parentWidget(), panel->windowFlags() | Qt::Window);
    // setParent() hides a widget, so the panel has to be shown after it.
    panel->show();
    panel->raise();
    panel->activateWindow();
    // The panel is a child of the popover's parent, so it survives the popover's deletion.
    // Activating the panel may already have closed the popover through event(); this call then
    // finds it hidden but not yet deleted.
    close();
}

} // namespace tessaroy::views
