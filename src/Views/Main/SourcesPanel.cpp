/*
 * Keeps one source view alive at a time, chosen by the shared tab index. A click on a tab writes
 * only that index to the window state; the state's change signal then leads to showTab(), which
 * sets the highlight, retires the old view and builds the new one. The constructor calls showTab()
 * itself for the first view, once the buttons and the content layout exist.
 */
#include "Views/Main/SourcesPanel.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Main/CamerasSourceView.h"
#include "Views/Main/EffectsSourceView.h"
#include "Views/Main/MainWindowState.h"
#include "Views/Main/MediaSourceView.h"
#include "Views/Main/VirtualSourceView.h"
#include "Views/Shell/LiquidGlassPanel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaroy::views {

SourcesPanel::SourcesPanel(MainWindowState& state, production::UnifiedProductionManager& production,
    production::LayerStackManager& layers, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_production(production)
    , m_layers(layers)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("sourcesPanel"));
    setMinimumWidth(280);
    setMaximumWidth(400);
    // A dark panel of its own with light texts, whatever the desktop's palette.
    setAutoFillBackground(true);
    // Child widgets inherit this palette, and so do the views that showTab() adds later, unless
    // they set colours of their own.
    QPalette panelPalette = palette();
    panelPalette.setColor(QPalette::Window, TahoeDesign::Colors::panelSurface);
    panelPalette.setColor(QPalette::WindowText, TahoeDesign::Colors::primaryText);
    panelPalette.setColor(QPalette::PlaceholderText, TahoeDesign::Colors::secondaryText);
    setPalette(panelPalette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("sourcesTabStrip"));
    strip->setAutoFillBackground(true);
    // Only the Window role is set on the strip, so its text colours still come from the panel.
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1));
    strip->setPalette(stripPalette);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A button's position here is the value written to selectedTab, so the order of tabNames must
    // match the tab constants that showTab() switches on.
    for (int index = 0; index < tabNames.size(); ++index) {
        auto* tab = new QPushButton(tabNames[index]);
        tab->setObjectName(QStringLiteral("sourcesTab") + tabNames[index]);
        tab->setCheckable(true);
        tab->setFont(platform::font(platform::FontRole::caption));
        // The arguments fill the markers by number, not by place: %1 is the accent, %2 the text
        // and %3 the grey. HexArgb keeps the grey's 20 % opacity, which the plain name() would
        // drop.
        tab->setStyleSheet(
            QStringLiteral("QPushButton { border: none; padding: 8px 12px; background: %3; color: %2; }"
                           "QPushButton:checked { background: %1; color: white; }")
                .arg(TahoeDesign::Colors::accentFill.name(), TahoeDesign::Colors::primaryText.name(),
                    TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.2).name(QColor::HexArgb)));
        connect(tab, &QPushButton::clicked, this, [this, index] { m_state.selectedTab = index; });
        row->addWidget(tab);
        m_tabs.append(tab);
    }
    row->addStretch();
    column->addWidget(strip);
    m_content = new QVBoxLayout;
    column->addLayout(m_content, 1);

    // The bag is the last member and so is destroyed first: no change can reach showTab() once the
    // other members are going.
    m_subscriptions += m_state.selectedTab.didChange.connect(this, [this](int index) { showTab(index); });
    showTab(m_state.selectedTab);
}

void SourcesPanel::showTab(int index)
{
    // Sets all the buttons, not just the new one, since they are in no exclusive group. With index
    // 2 the third is checked and the others cleared.
    for (int tab = 0; tab < m_tabs.size(); ++tab)
        m_tabs[tab]->setChecked(tab == index);
    if (m_current) {
        // Hidden at once: the deletion waits for the event loop.
        m_current->hide();
        // Not deleted directly, because the tab change may come from a handler of this very view
        // that is still running.
        m_current->deleteLater();
    }
    QWidget* view = nullptr;
    switch (index) {
    case MainWindowState::mediaTab:
        view = new MediaSourceView(m_state, m_production, m_layers, m_factory);
        break;
    case MainWindowState::virtualTab:
        view = new VirtualSourceView(m_production);
        break;
    case MainWindowState::effects:
        view = new EffectsSourceView(m_production.effectManager(), m_production.previewProgramManager());
        break;
    default:
        view = new CamerasSourceView(m_production, m_factory);
        break;
    }
    m_current = view;
    // The view was made without a parent; adding it to the installed layout makes it the panel's
    // child, and the panel then owns it.
    m_content->addWidget(view, 1);
}

void SourcesPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassPanel panel;
    panel.material = TahoeDesign::Material::regular;
    // Square corners, as the glass is painted over the whole rectangle of the pane, on top of the
    // filled background and below the child widgets.
    panel.cornerRadius = 0;
    panel.shadowIntensity = LiquidGlassPanel::ShadowIntensity::light;
    panel.paint(painter, rect());
}

} // namespace tessaroy::views
