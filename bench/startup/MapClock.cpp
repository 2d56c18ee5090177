// liborvix_map_clock.so, loaded into a started program by bench/startup-run (LD_PRELOAD): at
// the program's first request to map a top-level window it writes the CPU time the process has
// used since it was started (all its threads, ended ones included) to the file that
// ORVIX_MAP_CLOCK names, as one line "SECONDS". The time is read before anything else is done,
// so the check of the window (a round trip to the X server) does not count. The same measure
// for any program: what a start costs on a machine whose other processes take the wall clock.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <memory>

namespace {

const char *outputPath = nullptr;
bool written = false;

// Taken at load: the helpers the program starts (the web engine's) are not measured.
__attribute__((constructor)) void takeOutputPath()
{
    if (const char *path = getenv("ORVIX_MAP_CLOCK"))
        outputPath = strdup(path);
    unsetenv("ORVIX_MAP_CLOCK");
    unsetenv("LD_PRELOAD");
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A window the user sees as the program's: a child of the root that is no popup.
bool isTopLevel(xcb_connection_t *connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &free);
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &free);
    return attributes && tree && !attributes->override_redirect && tree->parent == tree->root;
}

} // namespace

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t *connection, xcb_window_t window)
{
    static const auto next =
        reinterpret_cast<xcb_void_cookie_t (*)(xcb_connection_t *, xcb_window_t)>(
            dlsym(RTLD_NEXT, "xcb_map_window"));
    if (outputPath && !written) {
        const double seconds = processCpuSeconds();
        if (isTopLevel(connection, window)) {
            written = true;
            if (FILE *out = fopen(outputPath, "w")) {
                fprintf(out, "%.6f\n", seconds);
                fclose(out);
            }
        }
    }
    return next(connection, window);
}
