// x_errors.cpp: X protocol errors reported instead of ending the program, and a broken
// connection turned into an ordinary end of the run.
// Xlib's default handler exits with status 1 on any protocol error, such as a request about a
// window that went away a moment earlier (a key sent to the window while it closes). The run has
// done its work by then; the error is reported once and the program goes on. SDL keeps the
// handler it finds when it starts, passes errors on to it and puts it back when it shuts down,
// so ours goes in first.
// A broken connection (the server ended, the client was killed) calls the I/O error handler and
// then the display's exit handler, both of which exit by default. Ours return: Xlib marks the
// display dead, its calls on it do nothing more, and the window module, seeing the mark, stops
// touching it and ends the run as the interrupt does, so every output is still written. Xlib's
// own waits for an event (XIfEvent, under SDL's showing and hiding of the window) would retry
// the dead connection for ever: around those the module sets an escape, which jumps out.
#include "x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>

namespace {

void* xlib = nullptr;
bool reported = false;
bool error_seen = false;   // since the window was last looked for
void* own_display = nullptr;
unsigned long own_window = 0;
bool destroyed = false;
bool lost = false;
void (*escape)() = nullptr;
pthread_t escape_thread;

int report_x_error(Display*, XErrorEvent* event) {
    error_seen = true;
    if (!reported) {
        std::fprintf(stderr, "zyp: X error %d on request %d ignored\n", event->error_code, event->request_code);
        reported = true;
    }
    return 0;
}

int report_lost_display(Display* display) {
    if (!lost) std::fprintf(stderr, "zyp: the connection to display %s broke: ending the run\n", DisplayString(display));
    lost = true;
    return 0;
}

void keep_running(Display*, void*) {
    lost = true;
    if (escape && pthread_equal(pthread_self(), escape_thread)) {
        void (*to)() = escape;
        escape = nullptr;
        to();
    }
}

}  // namespace

void x_errors_survive() {
    // The Xlib that SDL will use; it stays loaded. Without one, SDL runs on another driver.
    if (!xlib) xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!xlib) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    using SetIOHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) set(report_x_error);
    if (auto set = reinterpret_cast<SetIOHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(report_lost_display);
}

bool x_errors_watch(void* display) {
    if (!xlib || !display) return false;
    using SetExit = void (*)(Display*, void (*)(Display*, void*), void*);
    auto set = reinterpret_cast<SetExit>(dlsym(xlib, "XSetIOErrorExitHandler"));
    if (!set) return false;
    set(static_cast<Display*>(display), keep_running, nullptr);
    return true;
}

bool x_display_lost() { return lost; }

void x_errors_escape_to(void (*to)()) {
    escape = to;
    escape_thread = pthread_self();
}

void x_errors_own_window(void* display, unsigned long window) {
    own_display = display;
    own_window = window;
    destroyed = false;
}

bool x_window_destroyed() {
    if (destroyed) return true;
    if (!error_seen || lost || !xlib || !own_display || !own_window) return false;
    error_seen = false;
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    auto get = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
    XWindowAttributes attributes;
    if (get && !get(static_cast<Display*>(own_display), own_window, &attributes)) {
        destroyed = true;
        std::fprintf(stderr, "zyp: the window was destroyed: ending the run\n");
    }
    return destroyed;
}
