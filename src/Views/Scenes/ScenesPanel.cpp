/*
 * Mirrors the scenes manager in a list widget and sends the user's actions back to it. Buttons,
 * rows and the context menu call the manager; its change signals for the scenes and the selection
 * lead to refresh(), which brings the list into line. Only renamingSceneID_ is the panel's own
 * state and has no signal, so code that changes it outside refresh() calls refresh() itself. List
 * signals are blocked during a refresh, which keeps the list and the manager from setting each
 * other off.
 */
#include "Views/Scenes/ScenesPanel.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Scenes/SceneRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

using production::SceneLayout;

namespace {

// The scene's id travels in the item's user data; a null item gives a null id.
QUuid sceneIDOf(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toUuid() : QUuid();
}

} // namespace

ScenesPanel::ScenesPanel(
    production::ScenesManager& scenesManager, production::LayerStackManager& layerManager, QWidget* parent)
    : QWidget(parent)
    , scenesManager_(scenesManager)
    , layerManager_(layerManager)
    , newScene_(new QPushButton(platform::SymbolIcon::icon("plus"), tr("New Scene")))
    , apply_(new QPushButton(platform::SymbolIcon::icon("play.rectangle.fill"), tr("Apply")))
    , emptyText_(HubLabel::make(
          // clang-format off
          tr("Create scenes by saving the current layer layout. Drag cameras, media and titles onto Program, then click New Scene."),
          // clang-format on
          platform::FontRole::caption2, HubLabel::Colour::secondary))
    , list_(new QListWidget)
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("scenesPanel"));
    // A QWidget subclass needs this attribute to paint a style sheet background. The selector
    // matches the object name set above, which keeps the style off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#scenesPanel { background: rgba(128, 128, 128, 20); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop);
    auto* header = new QHBoxLayout;
    newScene_->setObjectName(QStringLiteral("newSceneButton"));
    connect(newScene_, &QPushButton::clicked, this,
        [this] { scenesManager_.createScene(layerManager_.layers.get()); });
    header->addWidget(newScene_);
    apply_->setObjectName(QStringLiteral("applySelectedScene"));
    apply_->setAccessibleName(apply_->text());
    apply_->setDefault(true);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (const auto& selected = scenesManager_.selectedSceneID.get())
            apply(*selected);
    });
    header->addWidget(apply_);
    header->addStretch();
    column->addLayout(header);
    emptyText_->setObjectName(QStringLiteral("scenesEmptyText"));
    emptyText_->setWordWrap(true);
    column->addWidget(emptyText_);
    list_->setObjectName(QStringLiteral("sceneList"));
    list_->setFixedHeight(160);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Losing the current item clears the manager's selection too, which is why refresh() must
    // block this signal while it rebuilds the list.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        scenesManager_.selectedSceneID = item ? std::optional<QUuid>(sceneIDOf(item)) : std::nullopt;
    });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        if (QListWidgetItem* item = list_->itemAt(position))
            contextMenu(sceneIDOf(item))->popup(list_->viewport()->mapToGlobal(position));
    });
    column->addWidget(list_);

    const auto follow = [this](const auto&) { refresh(); };
    subscriptions_ += scenesManager_.scenes.didChange.connect(this, follow);
    subscriptions_ += scenesManager_.selectedSceneID.didChange.connect(this, follow);
    refresh();
}

// Null when the list has no such scene. The cast holds because refresh() installs nothing but
// SceneRow widgets.
SceneRow* ScenesPanel::row(const QUuid& sceneID) const
{
    for (int at = 0; at < list_->count(); ++at) {
        if (sceneIDOf(list_->item(at)) == sceneID)
            return static_cast<SceneRow*>(list_->itemWidget(list_->item(at)));
    }
    return nullptr;
}

// One menu is reused: clear() drops the previous row's actions, so a returned menu is good until
// the next call. It is a member because popup() returns while the menu is still open.
QMenu* ScenesPanel::contextMenu(const QUuid& sceneID)
{
    menu_->clear();
    // The id is captured by value, since the action runs after this call has returned and the
    // caller's reference may be gone.
    menu_->addAction(tr("Rename"), this, [this, sceneID] {
        renamingSceneID_ = sceneID;
        refresh();
    });
    menu_->addAction(tr("Duplicate"), this, [this, sceneID] { scenesManager_.duplicateScene(sceneID); });
    menu_->addAction(tr("Delete"), this, [this, sceneID] { scenesManager_.deleteScene(sceneID); });
    return menu_;
}

void ScenesPanel::apply(const QUuid& sceneID)
{
    // Looked up at the moment of use, so an id whose scene has been deleted does nothing.
    if (const SceneLayout* found = scene(sceneID))
        scenesManager_.applyScene(*found, layerManager_);
}

// The pointer leads into the manager's own container; do not keep it across a change to the
// scenes.
const SceneLayout* ScenesPanel::scene(const QUuid& sceneID) const
{
    const auto& scenes = scenesManager_.scenes.get();
    const auto found = std::find_if(
        scenes.begin(), scenes.end(), [&](const SceneLayout& each) { return each.id == sceneID; });
    return found == scenes.end() ? nullptr : &*found;
}

void ScenesPanel::refresh()
{
    const auto& scenes = scenesManager_.scenes.get();
    // A scene deleted in the middle of a rename ends the rename.
    if (renamingSceneID_ && !scene(*renamingSceneID_))
        renamingSceneID_.reset();
    emptyText_->setVisible(scenes.empty());
    list_->setVisible(!scenes.empty());
    const auto& selected = scenesManager_.selectedSceneID.get();
    // A selected id may have no scene behind it; that counts as no selection, and the Apply button
    // is hidden.
    const SceneLayout* selectedScene = selected ? scene(*selected) : nullptr;
    apply_->setVisible(selectedScene);
    // Assistive tools reach the list's items but not the widgets drawn in them, so a row's own Apply is
    // out of their reach: this one says which scene it applies.
    apply_->setAccessibleDescription(selectedScene ? selectedScene->name : QString());

    const QSignalBlocker blocker(list_);
    // Rows are kept while the ids and their order match. A rename changes the scenes at a
    // keystroke, and rebuilding then would destroy the field being typed in. Going from three
    // scenes to four fails on the count alone, before an index could run past the end.
    bool sameRows = list_->count() == int(scenes.size());
    for (int at = 0; sameRows && at < list_->count(); ++at)
        sameRows = sceneIDOf(list_->item(at)) == scenes[std::size_t(at)].id;
    if (!sameRows) {
        // Deletes the items together with their row widgets.
        list_->clear();
        for (const SceneLayout& each : scenes) {
            auto* item = new QListWidgetItem(list_);
            item->setData(Qt::UserRole, each.id);
            // The callbacks outlive this loop, so they hold the id and look the scene up later
            // instead of keeping a reference to it.
            const QUuid id = each.id;
            SceneRow::Actions actions;
            actions.onRename = [this, id](const QString& name) { scenesManager_.renameScene(id, name); };
            actions.onRenameCommitted = [this] {
                renamingSceneID_.reset();
                refresh();
            };
            actions.onApply = [this, id] { apply(id); };
            auto* sceneRow = new SceneRow(each, std::move(actions));
            // The item does not take its height from the widget placed in it, so it is given the
            // row's size.
            item->setSizeHint(sceneRow->sizeHint());
            list_->setItemWidget(item, sceneRow);
        }
    }
    for (int at = 0; at < list_->count(); ++at) {
        // The index is in range because the list now has as many rows as there are scenes, whether
        // kept or rebuilt.
        const SceneLayout& each = scenes[std::size_t(at)];
        // The row's widget draws the name; the item carries it for assistive tools.
        list_->item(at)->setData(Qt::AccessibleTextRole, each.name);
        static_cast<SceneRow*>(list_->itemWidget(list_->item(at)))
            ->showScene(each, renamingSceneID_ == each.id);
        if (selected == each.id)
            list_->setCurrentRow(at);
    }
    // Kept rows may still carry an earlier selection, so both the current item and the highlight
    // are cleared.
    if (!selectedScene) {
        list_->setCurrentItem(nullptr);
        list_->clearSelection();
    }
}

} // namespace tessaroy::views
