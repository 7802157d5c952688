/*
 * Shows in a corner panel whether a drag, a transform or plain camera control is going on, and
 * where the drag is. The notification callbacks only change two flags and an optional location;
 * refresh() then redraws the rows from them. Camera control has no notification here: it is worked
 * out as the absence of the other two.
 */
#include "Views/VirtualProduction/AlternateViewport/InteractionDebugOverlay.h"

#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Ui/FontRole.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr int interactionOverlayMargin = 12;
constexpr int interactionPanelPadding = 8;
constexpr int interactionPanelSpacing = 4;
constexpr int interactionDotSize = 8;
constexpr int interactionDotSpacing = 8;

// A coordinate as a whole number, the fraction dropped.
QString interactionWholeNumber(double value)
{
    // Clamped before the cast, because converting a double outside the range of qint64 is
    // undefined. 1e15 fits easily and is still exact as a double. 12.9 gives 12 and -12.9 gives
    // -12.
    constexpr double limit = 1e15;
    return QString::number(static_cast<qint64>(std::trunc(std::clamp(value, -limit, limit))));
}

void interactionSetColor(QLabel& dot, QLabel& label, const QColor& color)
{
    // The radius is half of the dot's size, 8 / 2 = 4, which makes the square label a circle.
    dot.setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                          .arg(color.name())
                          .arg(interactionDotSize / 2));
    label.setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

} // namespace

InteractionDebugOverlay::InteractionDebugOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("interactionDebugOverlay"));
    setAccessibleName(tr("Interaction Status"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("interactionDebugPanel"));
    panel->setAccessibleName(tr("Interaction Status"));
    // The selector names the panel, so its background and rounded corners do not spread to the
    // labels inside. An alpha of 179 out of 255 is about 70 percent.
    panel->setStyleSheet(QStringLiteral(
        "#interactionDebugPanel { background-color: rgba(0, 0, 0, 179); border-radius: 8px; }"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(
        interactionPanelPadding, interactionPanelPadding, interactionPanelPadding, interactionPanelPadding);
    rows->setSpacing(interactionPanelSpacing);
    m_dragRow = addStatusRow(*rows, QStringLiteral("interactionDragStatus"), tr("Drag & Drop"));
    m_transformRow = addStatusRow(*rows, QStringLiteral("interactionTransformStatus"), tr("Transforming"));
    m_cameraRow = addStatusRow(*rows, QStringLiteral("interactionCameraStatus"), tr("Camera Control"));
    m_locationLabel = new QLabel(panel);
    m_locationLabel->setObjectName(QStringLiteral("interactionDropLocation"));
    // Set on each text: a label with a style sheet of its own does not take its parent's font.
    m_locationLabel->setFont(platform::font(platform::FontRole::caption2));
    m_locationLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ScreenColors::yellow.name()));
    rows->addWidget(m_locationLabel, 0, Qt::AlignRight);

    auto* corner = new QVBoxLayout(this);
    corner->setContentsMargins(interactionOverlayMargin, interactionOverlayMargin, interactionOverlayMargin,
        interactionOverlayMargin);
    // Aligned to the top right, the panel keeps its own size, and the stretch below takes up the
    // remaining height.
    corner->addWidget(panel, 0, Qt::AlignTop | Qt::AlignRight);
    corner->addStretch();

    auto& centre = platform::NotificationCenter::shared();
    namespace Names = platform::NotificationNames;
    // Wraps a state change so that refresh() follows it, which keeps a callback from leaving the
    // panel out of date. `change` is captured by copy because the returned callback outlives this
    // constructor.
    const auto on = [this](auto change) {
        return [this, change](const platform::Notification& notification) {
            change(notification);
            refresh();
        };
    };
    m_subscriptions
        += centre.addObserver(Names::dragEntered, on([this](const auto&) { m_isDragging = true; }));
    // The location is dropped with the flag, or its label would stay visible after the drag.
    m_subscriptions += centre.addObserver(Names::dragExited, on([this](const auto&) {
        m_isDragging = false;
        m_dragLocation.reset();
    }));
    m_subscriptions += centre.addObserver(Names::dragUpdated, on([this](const auto& notification) {
        if (const auto location = ViewportInteraction::dragLocation(notification))
            m_dragLocation = location;
    }));
    m_subscriptions
        += centre.addObserver(Names::transformStarted, on([this](const auto&) { m_isTransforming = true; }));
    m_subscriptions
        += centre.addObserver(Names::transformEnded, on([this](const auto&) { m_isTransforming = false; }));
    // Gives the rows their first colours and hides the location label. It uses the row pointers
    // and the label, so it must come after they are created.
    refresh();
}

InteractionDebugOverlay::StatusRow InteractionDebugOverlay::addStatusRow(
    QVBoxLayout& panel, const QString& objectName, const QString& text)
{
    // Created without a parent; adding it to the panel's layout hands it to the panel. The
    // returned pointers do not own the labels, which live as long as the panel.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(interactionDotSpacing);
    auto* dot = new QLabel(row);
    dot->setObjectName(objectName + QStringLiteral("Dot"));
    dot->setFixedSize(interactionDotSize, interactionDotSize);
    auto* label = new QLabel(text, row);
    label->setObjectName(objectName);
    label->setFont(platform::font(platform::FontRole::caption2));
    label->setAccessibleName(text);
    line->addWidget(dot);
    line->addWidget(label);
    panel.addWidget(row, 0, Qt::AlignRight);
    return {dot, label};
}

void InteractionDebugOverlay::refresh()
{
    // Lit only when neither flag is set. The flags are independent, so a drag during a transform
    // lights both of their rows and greys this one.
    const bool cameraControl = !m_isDragging && !m_isTransforming;
    interactionSetColor(
        *m_dragRow.dot, *m_dragRow.label, m_isDragging ? ScreenColors::green : ScreenColors::gray);
    interactionSetColor(*m_transformRow.dot, *m_transformRow.label,
        m_isTransforming ? ScreenColors::orange : ScreenColors::gray);
    interactionSetColor(
        *m_cameraRow.dot, *m_cameraRow.label, cameraControl ? ScreenColors::blue : ScreenColors::gray);
    m_locationLabel->setVisible(m_dragLocation.has_value());
    // Without a location the label is only hidden and keeps its old text. A location of (120.8,
    // 45.2) reads "Drop: (120, 45)", and the accessible name is set with it so that both say the
    // same.
    if (m_dragLocation) {
        const QString text = tr("Drop: (%1, %2)")
                                 .arg(interactionWholeNumber(m_dragLocation->x()),
                                     interactionWholeNumber(m_dragLocation->y()));
        m_locationLabel->setText(text);
        m_locationLabel->setAccessibleName(text);
    }
}

} // namespace tessaroy::views
