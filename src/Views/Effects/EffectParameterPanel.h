// A collapsible card for one effect: a header that expands and collapses it, with the effect's icon,
// name and enable switch, and, expanded, the effect's parameter section with a red "Reset Parameters".
// Outlined in the effect's category colour. Starts expanded; the section slides and fades in and out
// as the card expands and collapses (a chroma key's at once). Edits the effect in place. Main thread
// only.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <tuple>

class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::views {

class EffectParameterSection;

class EffectParameterPanel final : public QWidget {
    Q_OBJECT
public:
    EffectParameterPanel(effects::SharedBaseVideoEffect effect, platform::ScreenColorSampler& colorSampler,
        QWidget* parent = nullptr);

    bool isExpanded() const { return section_ != nullptr; }
    void setExpanded(bool expanded);
    QToolButton* headerButton() const { return header_; }
    EffectParameterSection* section() const { return section_; }

private:
    void buildSection(bool expanded, bool animated);
    void showValues();

    effects::SharedBaseVideoEffect effect_;
    platform::ScreenColorSampler& colorSampler_;
    QToolButton* header_;
    QLabel* chevron_;
    QLabel* icon_;
    std::optional<std::tuple<bool, QString, QColor>> shownSymbols_;
    QLabel* name_;
    QCheckBox* enabled_;
    QVBoxLayout* column_;
    EffectParameterSection* section_ = nullptr;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
