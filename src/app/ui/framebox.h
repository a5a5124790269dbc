#pragma once

#include <QGroupBox>
#include <QPixmap>
#include <QTimer>

class QStyleOptionGroupBox;

namespace kvor::ui {

// A group box that repaints its inside cheaply. The box is repainted under
// every non-opaque control it holds, the name box on each keystroke among
// them, and the style measures and lays out the caption's text again on each
// paint although the painter's clip hides all but the frame's inside. Here a
// paint that does not reach the caption copies the frame from a picture drawn
// once by the style. The picture is kept only while it is in use and only
// for a box of moderate size, so that a maximised window on a large screen
// does not hold megabytes of pictures. Still a QGroupBox to any code or script
// that looks for one.
class FrameBox : public QGroupBox
{
public:
    explicit FrameBox(const QString& title, QWidget* parent = nullptr);
    explicit FrameBox(QWidget* parent = nullptr) : FrameBox(QString(), parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Both remember what they worked out for the drawing `key` they were given.
    QRect captionRect(const QStyleOptionGroupBox& option, const QString& key);
    const QPixmap& framePicture(const QStyleOptionGroupBox& option, const QString& key);

    QString m_captionKey;
    QRect m_caption;
    QString m_frameKey;
    QPixmap m_frame;
    QTimer m_release;
};

} // namespace kvor::ui
