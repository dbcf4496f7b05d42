/*
 * Saves one block of bytes at a time, to a path chosen in a dialog or into the save folder, and
 * reports the outcome by events. save() picks the way; watchDialog() polls an open dialog from the
 * main loop, chosen() writes the file, and finish() ends the save with its last event. Events go
 * out from loop tasks, after save() has returned. The tasks hold weak pointers made with
 * shared_from_this(), so a saver must be owned by a shared pointer.
 */
#include "runtime/app/FileSaver.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

#include "runtime/app/ChildProcess.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
namespace {

constexpr double DIALOG_POLL_MS = 100;

// Writes the whole buffer; the error text on failure. Inside the save folder a link in the file's
// place is not followed, so the file stays where the folder is. Only a regular file is written: the
// open does not wait for a reader of a FIFO, and a FIFO or a device is refused.
std::string writeFile(const std::string& path, const std::vector<std::uint8_t>& data, bool noFollow) {
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    // The mode matters only when the file is created, and the process's umask can narrow it.
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) return "can not write \"" + path + "\": " + std::strerror(errno);
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        return "can not write \"" + path + "\": not a regular file";
    }
    // Cut only once it is known to be a regular file, and write it blocking like any file.
    if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const std::string error = "can not write \"" + path + "\": " + std::strerror(errno);
        close(fd);
        return error;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take only part: if 4096 of 10000 bytes go out, the next round starts at 4096
        // with 5904 left.
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string error = "can not write \"" + path + "\": " + std::strerror(errno);
            close(fd);
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so this counts as an error too.
    if (close(fd) != 0) return "can not write \"" + path + "\": " + std::strerror(errno);
    return {};
}

}  // namespace

FileSaver::FileSaver() = default;

FileSaver::~FileSaver() {
    // A _task of 0 means nothing is scheduled. A dialog still open is ended by the destructor of
    // _dialog.
    if (_task) Loop::main().cancel(_task);
}

// Keeps the joined path directly inside the save folder: "a/b.wav" and ".." are refused. A zero
// byte is refused because the system call would cut the name there.
bool FileSaver::plainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string FileSaver::name() const {
    return _path.empty() ? std::string() : std::filesystem::path(_path).filename().string();
}

bool FileSaver::save(std::vector<std::uint8_t> data, const std::string& defaultFileName) {
    // A second save during a running one gets false and no events; the first goes on undisturbed.
    if (_busy) return false;
    _busy = true;
    _data = std::move(data);
    _path.clear();
    if (!plainFileName(defaultFileName)) {
        // Even an error known at once is sent later, so listeners added right after save() still
        // hear it.
        later([](FileSaver& self, const std::string& name) {
            self.finish(IOErrorEvent::IO_ERROR, "not a plain file name: \"" + name + "\"");
        }, defaultFileName);
        return true;
    }
    const LaunchOptions& options = LaunchOptions::current();
    if (!options.headless) {
        auto dialog = ChildProcess::start({"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                           "--title=Save", "--filename=" + defaultFileName});
        // When the dialog can not be started, the save goes on to the save folder below.
        if (dialog) {
            _dialog = std::make_unique<ChildProcess>(std::move(*dialog));
            watchDialog();
            return true;
        }
    }
    if (options.saveDir.empty()) {
        trace("Save: no save dialog and no --save-dir; \"" + defaultFileName + "\" is not saved");
        later([](FileSaver& self, const std::string&) { self.finish(Event::CANCEL); });
        return true;
    }
    chosen((std::filesystem::path(options.saveDir) / defaultFileName).string(), true);
    return true;
}

void FileSaver::later(void (*step)(FileSaver&, const std::string&), std::string text) {
    std::weak_ptr<FileSaver> weak = std::static_pointer_cast<FileSaver>(shared_from_this());
    _task = Loop::main().schedule(0, [weak, step, text = std::move(text)] {
        if (auto self = weak.lock()) {
            // Cleared before the step, since a listener may start a new save that sets _task
            // again; clearing it afterwards would lose that id and the destructor could not cancel
            // the task.
            self->_task = 0;
            step(*self, text);
        }
    });
}

void FileSaver::watchDialog() {
    std::weak_ptr<FileSaver> weak = std::static_pointer_cast<FileSaver>(shared_from_this());
    _task = Loop::main().schedule(DIALOG_POLL_MS, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->_task = 0;
        // Each look also reads what the dialog has written. While it is open a new task is
        // scheduled, so its end is noticed up to about 100 ms late.
        if (!self->_dialog->poll()) {
            self->watchDialog();
            return;
        }
        const int status = self->_dialog->exitStatus();
        // A copy, because output() refers into the dialog object released on the next line.
        std::string path = self->_dialog->output();
        self->_dialog.reset();
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        if (status != 0 || path.empty())
            self->finish(Event::CANCEL);
        else
            self->chosen(std::move(path), false);
    });
}

void FileSaver::chosen(std::string path, bool insideSaveDir) {
    _path = std::move(path);
    if (insideSaveDir) {
        // The error is not looked at here: if the folder is missing, opening the file fails and
        // that is reported.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    }
    // writeFile runs now, as an argument, so the file is already written when "select" goes out.
    // The saver is still busy during that event, so a save() from its listener is refused.
    later([](FileSaver& self, const std::string& error) {
        self.dispatchEvent(Event::SELECT);
        if (error.empty())
            self.finish(Event::COMPLETE);
        else
            self.finish(IOErrorEvent::IO_ERROR, error);
    }, writeFile(_path, _data, insideSaveDir));
}

void FileSaver::finish(std::string_view type, const std::string& errorText) {
    // Freed before the last event, so its listener can start the next save at once.
    _busy = false;
    _data.clear();
    if (type == IOErrorEvent::IO_ERROR) {
        // Said outside the app as well: a headless run has no screen to show it on.
        traceError("Save: " + errorText);
        auto e = make<IOErrorEvent>(IOErrorEvent::IO_ERROR);
        e->text = errorText;
        dispatchEvent(e);
    } else {
        dispatchEvent(type);
    }
}

}  // namespace rt
