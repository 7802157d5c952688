// One row of the workspace's command palette: a symbol, a title over a subtitle and a shortcut
// badge, which is shown only (the row binds no key). It highlights while the palette's selected
// or hovered index is its own, sets the hovered index as the pointer enters and clears it as the
// pointer leaves, and runs its action when clicked. Main thread only; the indices outlive it.
#pragma once

#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace tessaroy::views {

class CommandItem final : public QAbstractButton {
    Q_OBJECT
public:
    struct Texts {
        QString icon;
        QString title;
        QString subtitle;
        std::optional<QString> shortcut;
    };

    CommandItem(Texts texts, int index, platform::Published<int>& selectedIndex,
        platform::Published<std::optional<int>>& hoveredIndex, bool isDestructive, std::function<void()> action,
        QWidget* parent = nullptr);

    int index() const { return m_index; }
    QString title() const { return m_texts.title; }
    QString subtitle() const { return m_texts.subtitle; }
    std::optional<QString> shortcut() const { return m_texts.shortcut; }
    QString icon() const { return m_texts.icon; }
    bool isDestructive() const { return m_isDestructive; }
    bool isHighlighted() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Texts m_texts;
    int m_index;
    platform::Published<int>& m_selectedIndex;
    platform::Published<std::optional<int>>& m_hoveredIndex;
    bool m_isDestructive;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
