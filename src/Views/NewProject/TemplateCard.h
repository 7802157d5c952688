// One template in the new-project sheet's picker: its symbol, name, frame size and frame rate,
// filled with the accent colour while selected. A click calls `onSelect`. Built by the picker;
// main thread only.
#pragma once

#include "Project/ProjectTemplate.h"

#include "Views/Hub/HoverCard.h"

#include <functional>

class QLabel;

namespace tessaroy::views {

class TemplateCard final : public HoverCard {
    Q_OBJECT
public:
    TemplateCard(project::ProjectTemplate projectTemplate, bool isSelected, std::function<void()> onSelect,
        QWidget* parent = nullptr);

    project::ProjectTemplate projectTemplate() const { return m_template; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);

protected:
    void clicked() override;

private:
    project::ProjectTemplate m_template;
    bool m_isSelected = false;
    std::function<void()> m_onSelect;
    QList<QLabel*> m_details;
    QLabel* m_symbol = nullptr;
    QLabel* m_name = nullptr;
};

} // namespace tessaroy::views
