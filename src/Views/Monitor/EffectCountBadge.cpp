#include "Views/Monitor/EffectCountBadge.h"

#include "Views/Style/TahoeDesign.h"

#include "Platform/Ui/FontRole.h"

namespace tessaroy::views {

EffectCountBadge::EffectCountBadge(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("effectBadge"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = platform::font(platform::FontRole::caption2);
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px; padding: 2px 6px;")
                      .arg(TahoeDesign::SystemColors::blue.name())
                      .arg(cornerRadius));
    hide();
}

void EffectCountBadge::setCount(int count)
{
    const QString figure = QString::number(count);
    if (figure == text() && (count > 0) == isVisible())
        return;
    setText(figure);
    setVisible(count > 0);
    place();
}

void EffectCountBadge::place()
{
    adjustSize();
    const QWidget* host = parentWidget();
    move(host->width() - width() - insetFromEdges, host->height() - height() - insetFromEdges);
    raise();
}

} // namespace tessaroy::views
