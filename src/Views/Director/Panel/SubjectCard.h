// One tracked subject as a card of the Subjects tab: its label ("PRIMARY" after it for the primary
// subject, with the accent tint), the name of its source and its confidence rounded to a whole percentage,
// and "Set Primary" on every other subject. Its primary look follows what it is told, not the subject's own
// flag. Given new values in place by the tab. Main thread only.
#pragma once

#include "Director/Model/Subject.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace tessaroy::views {

class ElidedLabel;

class SubjectCard final : public QFrame {
    Q_OBJECT
public:
    SubjectCard(director::Subject subject, bool isPrimary, QString sourceName,
        std::function<void()> onSetPrimary, QWidget* parent = nullptr);

    void setValues(const director::Subject& subject, bool isPrimary, const QString& sourceName);
    QPushButton* setPrimaryButton() const { return setPrimary_; }
    bool isPrimary() const { return isPrimary_; }

private:
    bool isPrimary_ = false;
    QLabel* label_;
    QLabel* badge_;
    ElidedLabel* source_;
    QLabel* confidence_;
    QPushButton* setPrimary_;
};

} // namespace tessaroy::views
