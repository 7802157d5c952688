/*
 * Turns the drag notifications into two pieces of state, a flag and an optional location, and
 * paints from them. Entering sets the flag, updates move the location and the exit clears both,
 * each asking for a repaint. The tint and outline depend on the flag alone and the marker on the
 * location alone.
 */
#include "Views/VirtualProduction/AlternateViewport/DropFeedbackOverlay.h"

#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QPainter>

namespace tessaroy::views {

namespace {

constexpr double dropFeedbackTintOpacity = 0.1;
constexpr double dropFeedbackMarkerOpacity = 0.3;
constexpr double dropFeedbackMarkerDiameter = 20;
constexpr double dropFeedbackCornerRadius = 8;
constexpr double dropFeedbackLineWidth = 2;
constexpr double dropFeedbackDash = 5; // points on, then off

} // namespace

DropFeedbackOverlay::DropFeedbackOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dropFeedbackOverlay"));
    setAccessibleName(tr("Drop Feedback"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    auto& centre = platform::NotificationCenter::shared();
    namespace Names = platform::NotificationNames;
    // The callbacks capture this. m_subscriptions is the last member declared, so it is destroyed
    // before the fields they write.
    m_subscriptions += centre.addObserver(Names::dragEntered, [this](const platform::Notification&) {
        m_isDraggingOver = true;
        update();
    });
    m_subscriptions += centre.addObserver(Names::dragUpdated, [this](const platform::Notification& notification) {
        // An update without a readable location leaves the marker where it was.
        if (const auto location = ViewportInteraction::dragLocation(notification)) {
            m_dropLocation = location;
            update();
        }
    });
    m_subscriptions += centre.addObserver(Names::dragExited, [this](const platform::Notification&) {
        m_isDraggingOver = false;
        m_dropLocation.reset();
        update();
    });
}

void DropFeedbackOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isDraggingOver) {
        painter.fillRect(rect(), TahoeDesign::withOpacity(ScreenColors::blue, dropFeedbackTintOpacity));
        QPen outline(ScreenColors::blue, dropFeedbackLineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // A dash pattern counts in line widths.
        outline.setDashPattern({dropFeedbackDash / dropFeedbackLineWidth, dropFeedbackDash / dropFeedbackLineWidth});
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so moving the path in by half the width, 1, keeps the
        // whole line inside the widget.
        const double inset = dropFeedbackLineWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), dropFeedbackCornerRadius,
            dropFeedbackCornerRadius);
    }
    if (m_dropLocation) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(TahoeDesign::withOpacity(ScreenColors::blue, dropFeedbackMarkerOpacity));
        const double radius = dropFeedbackMarkerDiameter / 2;
        // Drawn without mapping: the reported location is taken as a point in this overlay's own
        // coordinates.
        painter.drawEllipse(*m_dropLocation, radius, radius);
    }
}

} // namespace tessaroy::views
