/* Closes the windows of one process on an X display as a user would, by asking
   each titled one to close (WM_DELETE_WINDOW) as soon as it shows, until the
   window called <title> has shown and no titled window is left, or the time is
   up. Used by startquit.sh.

     closewindows <pid> <seconds> <title>

   Ends with 0 when the window called <title> showed and went; 1 when the time
   ran out first; 2 on a usage or display error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int ignoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0; /* a window may go while it is looked at */
}

static long windowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32) {
        pid = (long)*(unsigned long*)data;
    }
    if (data)
        XFree(data);
    return pid;
}

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s <pid> <seconds> <title>\n", argv[0]);
        return 2;
    }
    const long pid = atol(argv[1]);
    const double deadline = now() + atof(argv[2]);
    const char* awaited = argv[3];
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "closewindows: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    int seen = 0;
    while (now() < deadline) {
        Window root, parent, *children = NULL;
        unsigned int count = 0;
        int asked = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                char* title = NULL;
                if (!XGetWindowAttributes(display, children[i], &attributes) ||
                    attributes.map_state != IsViewable || windowPid(display, children[i], pidAtom) != pid ||
                    !XFetchName(display, children[i], &title) || !title || !*title) {
                    if (title)
                        XFree(title);
                    continue;
                }
                if (strcmp(title, awaited) == 0)
                    seen = 1;
                XFree(title);
                XEvent event;
                memset(&event, 0, sizeof event);
                event.xclient.type = ClientMessage;
                event.xclient.window = children[i];
                event.xclient.message_type = protocols;
                event.xclient.format = 32;
                event.xclient.data.l[0] = (long)deleteWindow;
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(display, children[i], False, NoEventMask, &event);
                ++asked;
            }
            if (children)
                XFree(children);
        }
        XFlush(display);
        if (seen && asked == 0)
            break;
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    return seen ? 0 : 1;
}
