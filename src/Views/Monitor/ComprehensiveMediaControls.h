// The transport bar of one bus's media: frame back, play/pause, stop, frame forward, loop and mute; a
// seek slider between the position and the duration that sends exactly one seek per gesture, on
// release; volume and the playback rate ("0.5x" ... "2.0x"). The transport values live in the switcher:
// the bar reads them, writes them and calls the bus's transport operations, and hands volume, mute and
// rate to the bus player at once. Position updates touch the widgets only when what they show changes.
//
// Owned by its parent widget; the switcher must outlive it. Main thread only.
#pragma once

#include "Production/PreviewProgramManager.h"

#include "Platform/Observe/SubscriptionBag.h"
#include "Views/Monitor/CoalescedRefresh.h"

#include <QButtonGroup>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace tessaroy::views {

class ComprehensiveMediaControls : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<float, 5> rates {0.5f, 1.0f, 1.25f, 1.5f, 2.0f};
    // The seek slider counts tenths of a second.
    static constexpr int sliderStepsPerSecond = 10;

    ComprehensiveMediaControls(
        production::PreviewProgramManager& switcher, bool isPreview, QWidget* parent = nullptr);

    // "m:ss", whole seconds rounded half away from zero; "0:00" for times not finite, negative or too big.
    static QString formatTime(double seconds);
    static QString rateText(float rate);

    // The bindings of the controls, as the widgets call them.
    void setLoop(bool loop);
    void setMuted(bool muted);
    void setVolume(double volume);
    void setRate(double rate);
    void beginSeek();
    void moveSeek(double seconds);
    void endSeek();

    QString positionText() const { return position_->text(); }
    QString durationText() const { return duration_->text(); }

private:
    template<class T>
    platform::Published<T>& bus(platform::Published<T>& preview, platform::Published<T>& program) const
    {
        return isPreview_ ? preview : program;
    }
    const std::shared_ptr<platform::MediaPlayer>& player() const;
    bool isPlaying() const;
    void refresh();
    void applyMuteToPlayer(bool muted);

    production::PreviewProgramManager& switcher_;
    const bool isPreview_;
    bool isSeeking_ = false;
    double seekTime_ = 0;
    QToolButton* playPause_ = nullptr;
    QToolButton* loop_ = nullptr;
    QToolButton* mute_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* duration_ = nullptr;
    QSlider* seek_ = nullptr;
    QSlider* volume_ = nullptr;
    QButtonGroup* rateGroup_ = nullptr;
    CoalescedRefresh refreshSoon_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
