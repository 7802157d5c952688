// A labelled slider of the director's Settings tab: the label and the value with one decimal and
// its unit ("3.0s") above a continuous slider over a closed range. It edits a value it does not
// own, through a getter and a setter; `refresh` shows the value the getter gives now. Main thread.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tessaroy::views {

class FloatSlider;

class SettingsSlider final : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };

    SettingsSlider(const QString& title, Binding value, double minimum, double maximum, const QString& unit,
        QWidget* parent = nullptr);

    void refresh();
    QString title() const { return title_; }
    QString readout() const;
    FloatSlider* slider() const { return slider_; }

private:
    QString title_;
    Binding value_;
    QString unit_;
    QLabel* readout_;
    FloatSlider* slider_;
};

} // namespace tessaroy::views
