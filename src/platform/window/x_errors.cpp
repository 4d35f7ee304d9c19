// x_errors.cpp: X protocol errors reported instead of ending the program.
// Xlib's default handler exits with status 1 on any protocol error, such as a request about a
// window that went away a moment earlier (a key sent to the window while it closes). The run has
// done its work by then; the error is reported once and the program goes on. SDL keeps the
// handler it finds when it starts, passes errors on to it and puts it back when it shuts down,
// so ours goes in first.
#include "x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

bool reported = false;

int report_x_error(Display*, XErrorEvent* event) {
    if (!reported) {
        std::fprintf(stderr, "zyp: X error %d on request %d ignored\n", event->error_code, event->request_code);
        reported = true;
    }
    return 0;
}

}  // namespace

void x_errors_survive() {
    // The Xlib that SDL will use; it stays loaded. Without one, SDL runs on another driver.
    static void* xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!xlib) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) set(report_x_error);
}
