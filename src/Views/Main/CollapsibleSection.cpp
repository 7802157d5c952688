#include "Views/Main/CollapsibleSection.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QFrame>
#include <QPainter>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The header row: the chevron drawn at its angle, then the title, over a light grey band.
class SectionHeader : public QPushButton {
public:
    SectionHeader(const QString& title, const CollapsibleSection& section)
        : QPushButton(title)
        , m_section(section)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(platform::font(platform::FontRole::headline));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(fontMetrics().height() + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), TahoeDesign::withOpacity(Qt::gray, 0.1));
        const QPointF centre(8 + 5, height() / 2.0);
        painter.save();
        painter.translate(centre);
        painter.rotate(m_section.chevronDegrees());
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
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    column->addWidget(m_header);
    auto* box = new QWidget;
    m_contentBox = new QVBoxLayout(box);
    m_contentBox->setContentsMargins(8, 6, 8, 6);
    column->addWidget(box);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    connect(m_header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    setExpanded(expanded);
}

void CollapsibleSection::setExpanded(bool expanded)
{
    const bool changed = expanded != m_expanded || (expanded && !m_content);
    m_expanded = expanded;
    if (!expanded && m_content) {
        delete m_content;
        m_content = nullptr;
    }
    if (expanded && !m_content && m_makeContent) {
        m_content = m_makeContent();
        if (m_content)
            m_contentBox->addWidget(m_content);
    }
    m_contentBox->parentWidget()->setVisible(expanded && m_content);
    m_header->update();
    if (changed)
        Q_EMIT expandedChanged(expanded);
}

} // namespace tessaroy::views
