// The screen a signed-out user sees: sign-in with Google or Apple through the browser (progress,
// a Cancel while the browser has the user, an alert on failure), the browser road that finishes
// through a deep link (an alert when it fails), the support page, and why the last session ended
// when the account service ended it. It never navigates; the root replaces it once the
// manager reports a session. Reads and calls the shared AuthenticationManager, which it does not
// own. Main thread only.
#pragma once

#include "Account/AuthenticationManager.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMessageBox;
class QPushButton;

namespace tessaroy::views {

class SignInView : public QWidget {
    Q_OBJECT
public:
    // Turns a failure's description into the alert's text (message, blank line, suggestion);
    // without one the description is shown as it is.
    using ErrorWording = std::function<QString(const QString& errorDescription)>;

    explicit SignInView(account::AuthenticationManager& authManager, ErrorWording errorWording = {},
        QWidget* parent = nullptr);

    bool isLoading() const { return m_isLoading; }

private:
    QPushButton* addSignInButton(QWidget* column, const char* objectName, const QString& title,
        const char* symbol, const QString& style);
    void signInWith(account::SignInProvider provider);
    void signInViaBrowser();
    void setLoading(bool loading);
    void showFailure(const QString& errorDescription);

    account::AuthenticationManager& m_authManager;
    ErrorWording m_errorWording;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QPushButton* m_googleButton = nullptr;
    QPushButton* m_appleButton = nullptr;
    QPushButton* m_browserButton = nullptr;
    QWidget* m_progress = nullptr;
    QMessageBox* m_alert = nullptr;
};

} // namespace tessaroy::views
