#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/event/EventDispatcher.hpp"

namespace rt {

class ChildProcess;

/// The save dialog: offers bytes to the user under a proposed file name. In a window the dialog is
/// zenity's file chooser where zenity is installed (else the file goes to --save-dir, when given); in
/// headless runs the file goes straight into --save-dir under the proposed name. The proposed name must
/// be a plain file name: a name with a folder in it, "." or ".." is refused with "ioError".
/// Made with rt::make. Main thread only.
///
///     auto saver = rt::make<rt::FileSaver>();
///     saver->addEventListener(rt::Event::COMPLETE, onSaved);
///     saver->save(wav->data, "recorded.wav");
///
/// Events, each on a later turn of the loop, never inside `save`: "select" when the file is chosen (its
/// path in `path`), then "complete" once it is written, or "ioError" (IOErrorEvent) when it can not be;
/// "cancel" when the user closes the dialog without a choice or there is nowhere to save. The text of an
/// "ioError" is also traced and said on standard error ("lorvane: Save: ...").
class FileSaver : public EventDispatcher {
    RT_OBJECT(FileSaver, EventDispatcher)

public:
    FileSaver();
    ~FileSaver() override;

    /// Offers `data` for saving as `defaultFileName`. False, and nothing happens, while a dialog of this
    /// saver is still open.
    bool save(std::vector<std::uint8_t> data, const std::string& defaultFileName);
    /// True from `save` until its last event.
    [[nodiscard]] bool busy() const { return _busy; }
    /// The chosen file's name and full path ("" until one was chosen).
    [[nodiscard]] std::string name() const;
    [[nodiscard]] const std::string& path() const { return _path; }

    /// True for a name that stays a plain file inside its folder.
    [[nodiscard]] static bool plainFileName(std::string_view name);

private:
    /// Runs `step` with `text` on a later turn, while this saver lives.
    void later(void (*step)(FileSaver&, const std::string&), std::string text = {});
    void watchDialog();
    void chosen(std::string path, bool insideSaveDir);
    void finish(std::string_view type, const std::string& errorText = {});

    std::vector<std::uint8_t> _data;
    std::string _path;
    bool _busy = false;
    std::unique_ptr<ChildProcess> _dialog;
    std::uint64_t _task = 0;
};

}  // namespace rt
