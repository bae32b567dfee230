// The window a media player shows its pictures in: a child of the window it was given (it takes no focus
// and lets clicks through to the window under it) or, with none, a frameless top-level window that
// takes neither the focus nor input, so keys and clicks stay with the program's own window.
#pragma once

#include <QImage>
#include <QWidget>

namespace mci {

class VideoView : public QWidget {
public:
    // parent nullptr: a top-level window.
    explicit VideoView(QWidget* parent);
    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }
    // Frames drawn so far (a frame that a repaint draws again is not counted twice).
    long long framesShown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage frame_;
    long long shown_ = 0;
};

}  // namespace mci
