// One effect of a bus chain: its position badge in the bus colour, icon and name, move up and down,
// expand, an enable switch and remove; expanded, its parameter sliders in key order (or the chroma-key
// controls) and "Reset Parameters". The context menu repeats "Duplicate", the moves and "Remove". The
// row edits its own effect in place; chain changes go through the actions its list hands it, which the
// list renews with `setPosition` when the chain changes (the row keeps its identity and expanded state).
// Main thread only.
#pragma once

#include "Views/Effects/EffectOutputType.h"

#include "Effects/BaseVideoEffect.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"
#include "Views/Style/TahoeAnimations.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::views {

class EffectParameterSection;

class EffectListItemView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onRemove;
        // Absent for the first row.
        std::function<void()> onMoveUp;
        // Absent for the last row.
        std::function<void()> onMoveDown;
        std::function<void()> onDuplicate;
    };

    // How rows come into and go out of their list.
    static constexpr AnimationCurve motion {AnimationCurve::Kind::easeInOut, 0.2};

    EffectListItemView(effects::SharedBaseVideoEffect effect, EffectOutputType outputType,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    void setPosition(int index, int totalCount, Actions actions);
    const effects::SharedBaseVideoEffect& effect() const { return effect_; }
    int index() const { return index_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QMenu* contextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showValues();
    void buildSection(bool animated);

    effects::SharedBaseVideoEffect effect_;
    const EffectOutputType outputType_;
    platform::ScreenColorSampler& colorSampler_;
    int index_ = 0;
    Actions actions_;
    bool expanded_ = false;
    QWidget* header_;
    QLabel* badge_;
    QLabel* icon_;
    // The symbol name and colour drawn last.
    std::pair<QString, QColor> shownIcon_;
    QLabel* name_;
    QToolButton* moveUp_;
    QToolButton* moveDown_;
    QToolButton* expand_;
    QCheckBox* enabled_;
    EffectParameterSection* section_ = nullptr;
    QMenu* menu_;
    QVBoxLayout* column_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
