#include "Views/Main/EffectsSourceView.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Main/EffectDragButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectsSourceView::EffectsSourceView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("effectsSourceView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(tr("Effects & Filters"));
    title->setFont(platform::font(platform::FontRole::caption));
    title->setAlignment(Qt::AlignCenter);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    title->setPalette(palette);
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* tiles = new QWidget;
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    int index = 0;
    for (const effects::SharedBaseVideoEffect& effect : m_library.availableEffects.get()) {
        grid->addWidget(new EffectDragButton(effect), index / 2, index % 2);
        ++index;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(tiles);
    column->addWidget(scroll, 1);
}

} // namespace tessaroy::views
