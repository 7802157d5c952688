// The hub's gallery of project templates: "Project Templates" with a count, and one preview
// card per template in columns of at least 200 points. "Use Template" on a card hands its
// template to the callback; the gallery marks no card as selected. Owned by the hub screen;
// main thread only.
#pragma once

#include "Views/NewProject/TemplatePreviewCard.h"

#include <QWidget>

namespace tessaroy::views {

class AdaptiveGridLayout;

class TemplatesSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 200;
    static constexpr int spacing = 16;

    explicit TemplatesSection(TemplatePreviewCard::Callback onCreateFromTemplate, QWidget* parent = nullptr);

    int columnCount() const;

private:
    AdaptiveGridLayout* m_grid = nullptr;
};

} // namespace tessaroy::views
