// orvix_map_wait [--preload LIBRARY] PROGRAM [ARGUMENT...]: starts the program and tells the
// moment the X server maps the program's first top-level window, from the server's own map
// event (no polling): one line "SECONDS WINDOW PID" on standard output, SECONDS counted from
// just before the start. It then waits for the program and ends with its status. With
// --preload the program (not this one) runs with LIBRARY preloaded (bench/startup/MapClock.cpp).
// Made for an X server without a window manager, such as the one bench/startup-run starts.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

double secondsSince(const timespec &start)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The process that says it owns the window (Qt sets _NET_WM_PID); 0 when none does.
pid_t ownerOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())));
}

// This process's environment, with LD_PRELOAD naming library when one is given.
std::vector<std::string> programEnvironment(const char *library)
{
    std::vector<std::string> entries;
    for (char **entry = environ; *entry; ++entry) {
        if (!library || strncmp(*entry, "LD_PRELOAD=", 11) != 0)
            entries.emplace_back(*entry);
    }
    if (library)
        entries.push_back(std::string("LD_PRELOAD=") + library);
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    const char *preload = nullptr;
    if (argc > 2 && strcmp(argv[1], "--preload") == 0) {
        preload = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: %s [--preload LIBRARY] PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "no X server\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    // Told of every window mapped on the root, before the program exists.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);

    std::vector<std::string> environment = programEnvironment(preload);
    std::vector<char *> entries;
    for (std::string &entry : environment)
        entries.push_back(entry.data());
    entries.push_back(nullptr);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t program = 0;
    if (posix_spawnp(&program, argv[1], nullptr, nullptr, argv + 1, entries.data()) != 0) {
        fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&free)> held(event, &free);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
        if (map->override_redirect || ownerOf(connection, map->window, pidAtom) != program)
            continue;
        printf("%.4f %u %d\n", secondsSince(start), map->window, int(program));
        fflush(stdout);
        break;
    }
    xcb_disconnect(connection);
    int status = 0;
    waitpid(program, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
