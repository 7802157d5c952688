// The sheet in which the user creates a project from the hub: title, media policy, save
// location and template; "Create Project" creates the folder and the project, hands the new
// document to the caller and closes; a failure stays open with its text in red. A modal child
// of the hub, made anew for each presentation; main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/NewProject/NewProjectSheetModel.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaroy::views {

class NewProjectSheet final : public QDialog {
    Q_OBJECT
public:
    // `title` and `selectedTemplate` are the caller's, kept between presentations.
    NewProjectSheet(platform::Published<QString>& title,
        platform::Published<project::ProjectTemplate>& selectedTemplate,
        project::ProjectCoordinator& projectCoordinator,
        NewProjectSheetModel::ProjectCreated onProjectCreated, QWidget* parent = nullptr);

    NewProjectSheetModel& model() const { return *m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDirectoryPicker();
    void showState();

    std::shared_ptr<NewProjectSheetModel> m_model;
    QLineEdit* m_titleField = nullptr;
    QComboBox* m_mediaPolicy = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_create = nullptr;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
