/*
 * Builds the titled scroll area once, then fills its grid from the effect library and refills it
 * whenever the list of available effects changes. A refill replaces every tile instead of matching
 * old ones with new. Each tile's activation comes back here with the effect's name, and the bus is
 * chosen at that moment, not when the tile is made.
 */
#include "Views/Main/EffectsSourceView.h"

#include "Effects/EffectManager.h"
#include "Platform/Ui/FontRole.h"
#include "Production/PreviewProgramManager.h"
#include "Views/Main/EffectDragButton.h"
#include "Views/Style/DarkScrollBar.h"
#include "Views/Style/TahoeDesign.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectsSourceView::EffectsSourceView(
    effects::EffectManager& effectManager, production::PreviewProgramManager& switcher, QWidget* parent)
    : QWidget(parent)
    , m_effects(effectManager)
    , m_switcher(switcher)
{
    setObjectName(QStringLiteral("effectsSourceView"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(tr("Effects & Filters"));
    title->setFont(platform::font(platform::FontRole::caption));
    title->setAlignment(Qt::AlignCenter);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, TahoeDesign::Colors::secondaryText);
    title->setPalette(palette);
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    DarkScrollBar::applyTo(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* tiles = new QWidget;
    auto* stack = new QVBoxLayout(tiles);
    stack->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(8);
    stack->addLayout(m_grid);
    // The stretch takes the spare height, so a few rows stay together at the top.
    stack->addStretch();
    scroll->setWidget(tiles);
    column->addWidget(scroll, 1);

    m_subscriptions += m_effects.effectsLibrary.availableEffects.didChange.connect(
        this, [this](const auto&) { rebuild(); });
    // Fills the grid with the effects already present; the grid layout must exist by now.
    rebuild();
}

void EffectsSourceView::rebuild()
{
    // A discarded tile stays in its grid cell until it is deleted, but a hidden widget takes no
    // space there, so its replacement can share the cell.
    for (QWidget* tile : std::as_const(m_tiles)) {
        // Hidden at once: the deletion waits for the event loop.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    int index = 0;
    for (const effects::SharedBaseVideoEffect& effect : m_effects.effectsLibrary.availableEffects.get()) {
        auto* tile = new EffectDragButton(effect);
        // The name is copied into the handler, so it does not depend on the list that the loop is
        // walking.
        connect(tile, &EffectDragButton::activated, this,
            [this, name = effect->name.get()] { addToSelectedBus(name); });
        // Fills row by row: index 5 lands in row 2, column 1. Adding the tile also gives it its
        // parent.
        m_grid->addWidget(tile, index / 2, index % 2);
        m_tiles.append(tile);
        ++index;
    }
}

void EffectsSourceView::addToSelectedBus(const QString& effectName)
{
    // The same operation a drop on that bus's monitor calls.
    const effects::SharedEffectChain selected = m_effects.selectedChain.get();
    // The null test sends the effect to preview when no chain is selected, even if the program has
    // no chain either.
    if (selected && selected == m_switcher.getProgramEffectChain())
        m_switcher.addEffectToProgram(effectName);
    else
        m_switcher.addEffectToPreview(effectName);
}

} // namespace tessaroy::views
