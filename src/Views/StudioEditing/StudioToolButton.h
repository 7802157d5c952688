// A studio tool as a button: its symbol, name and shortcut text, blue while it is the current tool,
// with the tooltip "<name> (<shortcut>)". Pressing it calls the host's action; the host says which
// tool is current. Main thread only.
#pragma once

#include "Views/StudioEditing/StudioToolType.h"

#include <QPushButton>

#include <functional>

class QLabel;

namespace tessaroy::views {

class StudioToolButton final : public QPushButton {
    Q_OBJECT
public:
    StudioToolButton(
        StudioToolType tool, bool isSelected, std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

private:
    StudioToolType m_tool;
    bool m_selected = false;
    QLabel* m_symbol;
    QLabel* m_name;
    QLabel* m_shortcut;
};

} // namespace tessaroy::views
