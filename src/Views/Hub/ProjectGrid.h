// The recent projects as a grid of cards: columns of at least 280 points, 16 apart, as many as
// the width allows. Lays out and passes on; holds nothing. Built by the project section; main
// thread only.
#pragma once

#include "Views/Hub/ProjectCallbacks.h"

#include <QList>
#include <QWidget>

namespace tessaroy::views {

class AdaptiveGridLayout;

class ProjectGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 280;
    static constexpr int spacing = 16;

    ProjectGrid(const QList<project::RecentProject>& projects, const ProjectCallbacks& callbacks,
        QWidget* parent = nullptr);

    int columnCount() const;

private:
    AdaptiveGridLayout* m_layout;
};

} // namespace tessaroy::views
