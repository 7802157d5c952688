/*
 * Folds a content widget in and out below a clickable header by animating the maximum height of
 * the box around it. Both the constructor and header clicks go through setExpanded(), which makes
 * or retires the content and then runs two animations. One repaints the header, which reads its
 * angle back from the section; the other drives revealStep(). Closing content moves from m_content
 * to m_leaving, so it can still be drawn while content() already returns null.
 */
#include "Views/Main/CollapsibleSection.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The header row: the chevron drawn at its angle, then the title, over a light grey band.
class SectionHeader : public QPushButton {
public:
    // The section passes itself in before its animations exist, so this constructor may store the
    // reference but must not ask for the chevron's angle.
    SectionHeader(const QString& title, const CollapsibleSection& section)
        : QPushButton(title)
        , m_section(section)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(platform::font(platform::FontRole::headline));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Leaves 8 above and 8 below a line of text. The font has to be set first, since the
        // metrics follow it.
        setMinimumHeight(fontMetrics().height() + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1));
        // The chevron is centred in a slot 10 wide after a margin of 8, at x = 13; the title
        // starts at 8 + 10 + 8 = 26.
        const QPointF centre(8 + 5, height() / 2.0);
        painter.save();
        painter.translate(centre);
        // Drawn pointing right. As y grows downwards, 90 degrees takes the tip from (2.5, 0) to
        // (0, 2.5), pointing down.
        painter.rotate(m_section.shownChevronDegrees());
        painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(QPolygonF({QPointF(-2.5, -4.5), QPointF(2.5, 0), QPointF(-2.5, 4.5)}));
        painter.restore();
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setFont(font());
        painter.drawText(rect().adjusted(8 + 10 + 8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    const CollapsibleSection& m_section;
};

} // namespace

CollapsibleSection::CollapsibleSection(
    const QString& title, bool expanded, ContentMaker makeContent, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_makeContent(std::move(makeContent))
    , m_header(new SectionHeader(title, *this))
    , m_box(new QWidget)
    , m_chevron(new CurveAnimation(
          spring, [this](double) { m_header->update(); }, this))
    , m_reveal(new CurveAnimation(
          spring, [this](double value) { revealStep(value); }, this))
{
    const auto allowed = [this] { return animate(); };
    m_chevron->setAllowed(allowed);
    m_reveal->setAllowed(allowed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    column->addWidget(m_header);
    m_contentBox = new QVBoxLayout(m_box);
    m_contentBox->setContentsMargins(8, 6, 8, 6);
    column->addWidget(m_box);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    connect(m_header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // Hidden explicitly, so a section created closed does not rely on an animation step to hide
    // its box.
    m_box->hide();
    // For false nothing differs from the initial state, so no signal is sent. For true the content
    // is built here, which needs m_contentBox to exist.
    setExpanded(expanded);
}

bool CollapsibleSection::animate() const
{
    // At first display the section shows its state as it is, without turning.
    return m_didAppear && (!m_animationsAllowed || m_animationsAllowed());
}

void CollapsibleSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_didAppear = true;
}

void CollapsibleSection::setExpanded(bool expanded)
{
    // An open section without content also counts as changed: when the maker returned null, a
    // further setExpanded(true) asks it again.
    const bool changed = expanded != m_expanded || (expanded && !m_content);
    m_expanded = expanded;
    if (!expanded && m_content) {
        // Out of the section at once; on screen until it has folded away.
        delete m_leaving;
        m_leaving = m_content;
        // Content that is folding away no longer takes input.
        m_leaving->setEnabled(false);
        m_content = nullptr;
    }
    if (expanded && !m_content && m_makeContent) {
        // Reopened during the fold, the section drops the old content and builds a new one, so the
        // box never lays out both.
        delete m_leaving;
        m_content = m_makeContent();
        if (m_content)
            m_contentBox->addWidget(m_content);
    }
    m_chevron->runTo(expanded ? 1.0 : 0.0);
    // Without content the box stays shut, although the section counts as open and its chevron
    // turns down.
    m_reveal->runTo(expanded && m_content ? 1.0 : 0.0, [this] {
        // The section may have been opened again by the time this runs; the box must then stay.
        if (m_expanded)
            return;
        delete m_leaving;
        m_box->hide();
    });
    // Sent last, so that listeners find the new state and content in place.
    if (changed)
        Q_EMIT expandedChanged(expanded);
}

void CollapsibleSection::revealStep(double value)
{
    QWidget* shown = m_content ? m_content.data() : m_leaving.data();
    // Fully open, the height limit is lifted so the content can grow later; with nothing to show,
    // the box is hidden instead.
    if (!shown || value >= 1.0) {
        m_box->setMaximumHeight(QWIDGETSIZE_MAX);
        m_box->setVisible(shown != nullptr);
        return;
    }
    const QMargins margins = m_contentBox->contentsMargins();
    // A height hint of 188 with margins of 6 and 6 makes 200, so a value of 0.5 allows 100. A
    // closing spring at -0.02 gives -4, which is clamped to 0.
    const int full = shown->sizeHint().height() + margins.top() + margins.bottom();
    // A spring may swing past its end; the box never grows beyond its content.
    m_box->setMaximumHeight(std::clamp(int(full * value), 0, full));
    m_box->show();
}

} // namespace tessaroy::views
