/*
 * Places, raises and decorates top-level windows. fitOnScreen and centreOnOwner estimate a
 * window's frame as its position and size plus a fixed allowance for the window-system frame,
 * centre that frame on the owner's window or the screen, and clamp it into the screen's available
 * area with moveInto. keepOnScreens does the same over all screens through placeOnScreens, which
 * works on plain rectangles. pressButtonsOnEnter attaches one shared event filter to a window's
 * push buttons. showFocusOfViews connects once to the application's focus changes and moves a
 * single focus frame between scrolling views, and windowsInShutdownOrder only returns a fixed list
 * of names.
 */
#include "common/ui/windows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>

namespace kvor::ui {

void raiseWindow(QWidget* window)
{
    // A null pointer is ignored, so callers may pass a window that has not been created yet.
    if (!window) {
        return;
    }
    // The order matters: show maps a hidden window first, then raise puts it above its siblings,
    // and activateWindow asks for the keyboard focus.
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {
// The frame the window system adds is not known before showing; leave room for it.
constexpr int kFrameWidth = 16;
// Added to the client size to estimate the frame. A 400x300 window is treated as 416x340 when it
// is centred and clamped.
constexpr int kFrameHeight = 40;

// Returns the top-level window of the widget's parent, or null when there is no parent. The widget
// itself must not be null.
QWidget* ownerWindow(const QWidget* window)
{
    QWidget* parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

// Moves the rectangle into the area, as far as it fits, top left first.
QRect moveInto(QRect frame, const QRect& area)
{
    // Right and bottom are corrected before left and top, so a frame larger than the area keeps
    // its top left on the area's and overflows only right and down. For example, a 900-wide frame
    // at x=500 in an 800-wide area at the origin first moves to right=799 (left -100), then to
    // left=0.
    if (frame.right() > area.right()) {
        frame.moveRight(area.right());
    }
    if (frame.bottom() > area.bottom()) {
        frame.moveBottom(area.bottom());
    }
    if (frame.left() < area.left()) {
        frame.moveLeft(area.left());
    }
    if (frame.top() < area.top()) {
        frame.moveTop(area.top());
    }
    return frame;
}
} // namespace

void fitOnScreen(QWidget* window, bool toContents)
{
    // The screen is chosen in order: the visible owner's, then the window's own, then the primary
    // screen. With none at all the window is left untouched.
    QWidget* owner = ownerWindow(window);
    QScreen* screen = owner && owner->isVisible() ? owner->screen()
                      : window->screen()          ? window->screen()
                                                  : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // The window takes its contents' preferred size before it is shrunk to the room; with
    // toContents false the current size is kept.
    if (toContents) {
        window->adjustSize();
    }
    const QRect area = screen->availableGeometry();
    // The room is the area less the frame allowance, so the estimated frame still fits after
    // resizing. A 1280x720 area allows a client of at most 1264x680.
    const QSize room(area.width() - kFrameWidth, area.height() - kFrameHeight);
    window->resize(window->size().boundedTo(room));
    QRect frame(window->pos(), window->size() + QSize(kFrameWidth, kFrameHeight));
    // The estimate is centred on the owner's frame when the owner is shown, else on the area. Only
    // the clamped top left is applied.
    frame.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
    window->move(moveInto(frame, area).topLeft());
}

void centreOnOwner(QWidget* window, const QWidget* owner)
{
    // Does nothing without a visible owner. Unlike fitOnScreen it never resizes, so a window
    // larger than the screen still overflows right and down.
    if (!owner || !owner->isVisible()) {
        return;
    }
    const QWidget* top = owner->window();
    QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    QRect frame(window->pos(), window->size() + QSize(kFrameWidth, kFrameHeight));
    frame.moveCenter(top->frameGeometry().center());
    // With no screen at all, the centred position is used unclamped.
    window->move(screen ? moveInto(frame, screen->availableGeometry()).topLeft() : frame.topLeft());
}

QRect placeOnScreens(const QRect& frame, const QList<QRect>& areas)
{
    // An empty list leaves the frame as given.
    if (areas.isEmpty()) {
        return frame;
    }
    QRect area = areas.first();
    bool onScreen = false;
    // The first area that contains the frame's centre wins, so list order decides overlaps.
    // keepOnScreens puts the primary screen first, which makes it the fallback.
    for (const QRect& candidate : areas) {
        if (candidate.contains(frame.center())) {
            area = candidate;
            onScreen = true;
            break;
        }
    }
    // The size is cut to the area's while keeping the top left. A frame whose centre lies on no
    // area is then centred on the first area before clamping.
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (!onScreen) {
        placed.moveCenter(area.center());
    }
    return moveInto(placed, area);
}

void keepOnScreens(QWidget* window)
{
    QList<QRect> areas;
    // The primary screen comes first so that placeOnScreens falls back to it.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        areas << primary->availableGeometry();
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            areas << screen->availableGeometry();
        }
    }
    const QSize frameExtra(kFrameWidth, kFrameHeight);
    const QRect placed = placeOnScreens(QRect(window->pos(), window->size() + frameExtra), areas);
    // The frame allowance is taken off again to get the client size. expandedTo keeps at least 1x1
    // when an area is smaller than the allowance.
    window->resize((placed.size() - frameExtra).expandedTo(QSize(1, 1)));
    window->move(placed.topLeft());
}

namespace {
// One instance is shared by all buttons of a window. It acts only on Return or Enter presses aimed
// at an enabled push button.
class EnterPressesButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* button = qobject_cast<QPushButton*>(watched);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button && button->isEnabled()) {
                button->click();
                // Returning true consumes the key so the button does not handle it again. Other
                // keys, other events and disabled buttons pass on unchanged.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void pressButtonsOnEnter(QWidget* window)
{
    // The filter is parented to the window, so it lives as long as the window. Buttons added after
    // this call are not covered.
    auto* filter = new EnterPressesButton(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->installEventFilter(filter);
    }
}

namespace {
// The style the focus frame is drawn in: the program's, but with the frame
// laid over the window rather than inside the view's parent, where a view
// filling a split pane would cut it off along the pane's edges.
class FrameAboveWidgets : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only this hint is changed; every other hint comes from the base style.
        if (hint == SH_FocusFrame_AboveWidget) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

void showFocusOfViews()
{
    static bool installed = false;
    // The static flag makes later calls return at once. Without an application object there is
    // nothing to connect to.
    if (installed || !qApp) {
        return;
    }
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // One frame, going wherever the focus goes; it goes with the window
        // it was last in and is made again when needed.
        static QPointer<QFocusFrame> frame;
        // Only scrolling views get the frame. When focus moves anywhere else the frame is detached
        // but kept for the next view.
        auto* view = qobject_cast<QAbstractScrollArea*>(now);
        if (!view) {
            if (frame) {
                frame->setWidget(nullptr);
            }
            return;
        }
        if (!frame) {
            // The frame is parented to the first view that gets focus. The QPointer turns null
            // when that view is destroyed, and the next focused view creates a new frame.
            frame = new QFocusFrame(view);
            frame->setObjectName(QStringLiteral("focusFrame"));
            // A proxy over a fresh instance of the application's style. It is owned by the frame
            // and deleted with it.
            auto* style = new FrameAboveWidgets(QApplication::style()->name());
            style->setParent(frame);
            frame->setStyle(style);
            // In the colour the style marks a focused text box with.
            QPalette colours = frame->palette();
            colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
            frame->setPalette(colours);
        }
        frame->setWidget(view);
    });
}

QStringList windowsInShutdownOrder()
{
    // Fourteen names in byte order, capitals first.
    return {"FormMain",         "FormRename",         "frmAbout",        "frmDelBatchFile", "frmResultTables",
            "frmSaveBatchFile", "frmSelectBatchFile", "frmSplash",       "frmTip",          "frmTipContact",
            "frmTipInside",     "frmTipLicence",      "frmTipPrintInst", "frmWhatIsNew"};
}

} // namespace kvor::ui
