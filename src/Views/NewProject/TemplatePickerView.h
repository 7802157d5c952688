// The new-project sheet's grid of templates, columns of at least 120 points: the card of the
// selected template is filled, and a click on a card selects its template. Edits the caller's
// selected template and keeps none itself. Owned by the sheet; main thread only.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Project/ProjectTemplate.h"

#include <QList>
#include <QWidget>

namespace tessaroy::views {

class AdaptiveGridLayout;
class TemplateCard;

class TemplatePickerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 120;
    static constexpr int spacing = 12;

    explicit TemplatePickerView(
        platform::Published<project::ProjectTemplate>& selectedTemplate, QWidget* parent = nullptr);

    int columnCount() const;

private:
    void showSelection();

    platform::Published<project::ProjectTemplate>& m_selectedTemplate;
    AdaptiveGridLayout* m_grid = nullptr;
    QList<TemplateCard*> m_cards;
    platform::Subscription m_subscription;
};

} // namespace tessaroy::views
