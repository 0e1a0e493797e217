// Starts a program on an X display and prints the time from its launch to the first painting of
// one of its top-level windows, as the X server sees it (through the Damage extension), the
// processor time the program had used by then (all its threads) and its peak memory. The same probe
// for every program, also for one we cannot build. Usage: x11_first_paint <label> <program>
// [arguments...]   (DISPLAY names the server)
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace {

int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The processor time of all a process's threads so far, from the scheduler's own accounting.
int64_t processCpuNs(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return -1;
    int64_t total = 0;
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.') continue;
        const std::string stat = tasks + "/" + task->d_name + "/schedstat";
        if (FILE* file = std::fopen(stat.c_str(), "r")) {
            long long onCpu = 0;
            if (std::fscanf(file, "%lld", &onCpu) == 1) total += onCpu;
            std::fclose(file);
        }
    }
    closedir(folder);
    return total;
}

int fail(const char* reason) {
    std::fprintf(stderr, "x11_first_paint: %s\n", reason);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: x11_first_paint <label> <program> [arguments...]");
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return fail("cannot connect to the X display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) return fail("the X server has no Damage extension");
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Told of every top-level window that is created or mapped.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const int64_t launched = nowNs();
    const pid_t child = fork();
    if (child < 0) return fail("cannot start the program");
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    int64_t painted = 0;
    int64_t paintedCpu = -1;
    const int64_t deadline = launched + int64_t{30} * 1000000000;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (painted == 0 && nowNs() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(connection)) break;
            if (waitpid(child, nullptr, WNOHANG) == child)
                return fail("the program ended unpainted");
            poll(&watch, 1, 100);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // A damage record from the window's creation, so no paint after its mapping is missed.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // A main window, not a tooltip or a splash of a few pixels.
            if (mapped.count(notify->drawable) != 0 && notify->geometry.width >= 200 &&
                notify->geometry.height >= 100) {
                painted = nowNs();
                paintedCpu = processCpuNs(child);
            }
        }
        std::free(event);
    }
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    std::printf("%s first_paint_ms=%.1f cpu_ms=%.1f peak_rss_mb=%.1f\n", argv[1],
                painted > 0 ? double(painted - launched) / 1e6 : -1.0,
                painted > 0 && paintedCpu >= 0 ? double(paintedCpu) / 1e6 : -1.0,
                double(usage.ru_maxrss) / 1024.0);
    return painted > 0 ? 0 : 1;
}
