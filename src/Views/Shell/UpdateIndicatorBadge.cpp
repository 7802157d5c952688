/*
 * Shows a tinted tag with a dot and a label whose visibility follows the service's published
 * update. The constructor builds the contents once and subscribes; from then on only visibility
 * changes, not the text. The background is painted by the badge itself, beneath its child widgets.
 */
#include "Views/Shell/UpdateIndicatorBadge.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tessaroy::views {

namespace {

// A filled circle of fixed size, so the row's layout cannot stretch it into an oval.
class Dot : public QWidget {
public:
    Dot() { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TahoeDesign::SystemColors::blue);
        painter.drawEllipse(rect());
    }
};

} // namespace

UpdateIndicatorBadge::UpdateIndicatorBadge(AppUpdateService& updateService, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("updateIndicatorBadge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(new Dot);
    auto* text = new QLabel(QStringLiteral("Update"));
    QFont font = platform::font(platform::FontRole::caption2);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    // The colour is set on a copy of the label's palette, since palette() returns a constant
    // reference; QLabel draws its text in WindowText by default.
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, TahoeDesign::SystemColors::blue);
    text->setPalette(palette);
    row->addWidget(text);

    const auto follow = [this](const std::optional<AppUpdate>& update) { setVisible(update.has_value()); };
    m_subscriptions += updateService.availableUpdate.didChange.connect(this, follow);
    // Applies the present value by hand, so the badge starts out right even if no change ever
    // follows.
    follow(updateService.availableUpdate.get());
}

void UpdateIndicatorBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.15));
    painter.drawRoundedRect(rect(), 8, 8);
}

} // namespace tessaroy::views
