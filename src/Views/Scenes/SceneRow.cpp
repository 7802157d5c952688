/*
 * Shows a scene's name as either a label or an edit field and forwards typing, Return and the
 * button to the owner's callbacks. The row does not store the scene or the rename state: the owner
 * passes both to showScene() after a change.
 */
#include "Views/Scenes/SceneRow.h"

#include "Views/Controls/IconButton.h"
#include "Views/Hub/HubLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tessaroy::views {

// The three callbacks are called unchecked, so the owner must set them all.
SceneRow::SceneRow(const production::SceneLayout& scene, Actions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
    , name_(HubLabel::make({}, platform::FontRole::caption))
    , field_(new QLineEdit)
    , apply_(IconButton::make("play.fill", tr("Apply Scene"), "applySceneButton"))
{
    setObjectName(QStringLiteral("sceneRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    name_->setObjectName(QStringLiteral("sceneName"));
    row->addWidget(name_);
    field_->setObjectName(QStringLiteral("sceneNameField"));
    field_->setPlaceholderText(tr("Scene Name"));
    field_->setAccessibleName(tr("Scene Name"));
    // textEdited fires for the user's typing but not for setText(), so showScene() can fill the
    // field without triggering a rename.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { actions_.onRename(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { actions_.onRenameCommitted(); });
    row->addWidget(field_, 1);
    row->addStretch();
    connect(apply_, &QToolButton::clicked, this, [this] { actions_.onApply(); });
    row->addWidget(apply_);
    showScene(scene, false);
}

void SceneRow::showScene(const production::SceneLayout& scene, bool renaming)
{
    name_->setText(scene.name);
    name_->setVisible(!renaming);
    // Every row's Apply reads the same; its description says which scene it applies.
    apply_->setAccessibleDescription(scene.name);
    // setText() moves the cursor to the end, so rewriting an unchanged name would disturb someone
    // typing in the middle of it.
    if (field_->text() != scene.name)
        field_->setText(scene.name);
    // Read before setVisible() changes it. Focus is taken only when the rename begins, so later
    // refreshes do not pull it back.
    const bool starting = renaming && field_->isHidden();
    field_->setVisible(renaming);
    if (starting)
        field_->setFocus();
}

QString SceneRow::shownName() const
{
    // isHidden() reflects the field's own flag, so this also holds while the panel is off screen.
    return field_->isHidden() ? name_->text() : field_->text();
}

} // namespace tessaroy::views
