/*
 * Recomputes its text from the stored date on a repeating 30-second timer, so the wording can lag
 * the clock by about that long.
 */
#include "Views/Hub/RelativeDateLabel.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Hub/ProjectDetailTexts.h"

namespace tessaroy::views {

RelativeDateLabel::RelativeDateLabel(QDateTime date, QWidget* parent)
    : QLabel(parent)
    , m_date(std::move(date))
{
    setTextFormat(Qt::PlainText);
    setFont(platform::font(platform::FontRole::caption));
    setForegroundRole(QPalette::PlaceholderText);
    m_timer.setInterval(std::chrono::seconds(30));
    connect(&m_timer, &QTimer::timeout, this, &RelativeDateLabel::refresh);
    m_timer.start();
    // The first timeout is 30 seconds away; without this call the label would start out empty.
    refresh();
}

void RelativeDateLabel::refresh()
{
    setText(ProjectDetailTexts::modifiedText(m_date, QDateTime::currentDateTimeUtc()));
}

} // namespace tessaroy::views
