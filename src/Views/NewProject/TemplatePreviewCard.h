// One template in the hub's gallery: a coloured header with the template's symbol and name, its
// description, frame size and frame rate. While the pointer is over it, it lifts and offers
// "Use Template", which hands the template to the gallery's callback; the card itself has no
// click action. Built by the gallery; main thread only.
#pragma once

#include "Project/ProjectTemplate.h"

#include "Views/Hub/HoverCard.h"
#include <QLinearGradient>

#include <functional>

class QPushButton;

namespace tessaroy::views {

class TemplatePreviewCard final : public HoverCard {
    Q_OBJECT
public:
    using Callback = std::function<void(project::ProjectTemplate)>;

    TemplatePreviewCard(
        project::ProjectTemplate projectTemplate, Callback onCreateFromTemplate, QWidget* parent = nullptr);

    // The header's two colours, start and end.
    static std::pair<QColor, QColor> templateGradient(project::ProjectTemplate projectTemplate);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void hoverChanged(bool hovering) override;

private:
    project::ProjectTemplate m_template;
    QPushButton* m_useTemplate = nullptr;
};

} // namespace tessaroy::views
