// windowrun: starts the app in a window (inside a virtual X server when there is no display) and
// prints the time to its first frame and the peak memory of the run.
//
//   windowrun [--seconds S] -- APP [ARGUMENTS...]
//   windowrun --seconds 8 -- build/release/app/lorvane --app content
//
// The first frame is the moment the window first shows something other than black; the first
// picture is the moment it first shows more than a blank page (more than two colours along a few rows:
// black bars and one plain colour are blank). The window is sampled every 2 ms and found by its title at
// any depth of the window tree, so a window manager's frame around it changes nothing. The peak memory
// is the app process's maximum resident set, from the kernel once it has ended. After S seconds
// (default 5) the app is asked to close (SIGTERM, which SDL turns into the window's close request).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

/// A virtual X server of our own, ended with the tool.
struct VirtualServer {
    pid_t pid = -1;
    ~VirtualServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    /// Starts Xvfb and gives its display name, or "" when it does not start.
    std::string start() {
        int fds[2];
        if (pipe(fds) != 0) return "";
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        return number.empty() ? "" : ":" + number;
    }
};

/// The viewable window called `name` under `parent`, at any depth (a window manager puts the app's window
/// inside a frame of its own), or none.
std::optional<Window> findWindow(Display* d, Window parent, const char* name) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        char* title = nullptr;
        if (XFetchName(d, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found) found = findWindow(d, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

/// What the window shows, from a few rows across it.
struct Sight {
    bool anything = false;  ///< a pixel other than black
    bool picture = false;   ///< more than two colours: more than bars and a blank page
};

Sight look(Display* d, Window w) {
    XWindowAttributes a{};
    Sight sight;
    if (!XGetWindowAttributes(d, w, &a) || a.width < 4 || a.height < 4) return sight;
    std::set<unsigned long> colours;
    for (double fy : {0.2, 0.35, 0.5, 0.65, 0.8}) {
        XImage* image = XGetImage(d, w, 0, int(a.height * fy), unsigned(a.width), 1, AllPlanes, ZPixmap);
        if (!image) continue;
        for (int x = 0; x < a.width; ++x) colours.insert(XGetPixel(image, x, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    sight.anything = colours.size() > 1 || (colours.size() == 1 && *colours.begin() != 0);
    sight.picture = colours.size() > 2;
    return sight;
}

int usage() {
    std::fprintf(stderr, "usage: windowrun [--seconds S] -- APP [ARGUMENTS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        else return usage();
    }
    if (i + 1 >= argc || seconds <= 0) return usage();
    std::vector<char*> app(argv + i + 1, argv + argc);
    app.push_back(nullptr);

    VirtualServer server;
    const char* display = std::getenv("DISPLAY");
    std::string own;
    if (!display || !*display) {
        own = server.start();
        if (own.empty()) {
            std::fprintf(stderr, "windowrun: no display, and Xvfb did not start\n");
            return 1;
        }
        setenv("DISPLAY", own.c_str(), 1);
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "windowrun: can not open the display %s\n", std::getenv("DISPLAY"));
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(app[0], app.data());
        std::fprintf(stderr, "windowrun: can not start %s: %s\n", app[0], std::strerror(errno));
        _exit(127);
    }
    std::optional<double> firstFrameMs, firstPictureMs;
    int status = 0;
    rusage usage{};
    bool ended = false, asked = false;
    double askedAt = 0;
    while (!ended) {
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            ended = true;
            break;
        }
        const double now = msSince(start);
        if (!firstPictureMs) {
            if (auto w = findWindow(d, DefaultRootWindow(d), "lorvane")) {
                const Sight sight = look(d, *w);
                const double at = msSince(start);
                if (sight.anything && !firstFrameMs) firstFrameMs = at;
                if (sight.picture) firstPictureMs = at;
            }
        }
        if (!asked && now >= seconds * 1000) {
            kill(child, SIGTERM);
            asked = true;
            askedAt = now;
        }
        if (asked && now - askedAt > 5000) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XCloseDisplay(d);

    const double peakMb = double(usage.ru_maxrss) / 1024.0;
    if (firstFrameMs) std::printf("first frame after %.0f ms\n", *firstFrameMs);
    else std::printf("no frame was shown\n");
    if (firstPictureMs) std::printf("first picture (more than a blank page) after %.0f ms\n", *firstPictureMs);
    else if (firstFrameMs) std::printf("only blank frames were shown\n");
    std::printf("peak memory %.1f MB\n", peakMb);
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!cleanExit) {
        if (WIFEXITED(status)) std::printf("the app exited with %d\n", WEXITSTATUS(status));
        else if (WIFSIGNALED(status)) std::printf("the app ended by signal %d\n", WTERMSIG(status));
    }
    return firstFrameMs && cleanExit ? 0 : 1;
}
