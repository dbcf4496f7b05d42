#pragma once
#include "runtime/load/DataLoader.hpp"
#include "src/load/ILoader.hpp"

namespace lorvane::load {

/// Sends every "progress", "ioError", "securityError" and "complete" of `source` again from `target`,
/// the loader object the bank listens on (weak: `target` owns `source`).
void forwardLoadEvents(rt::EventDispatcher& source, ILoader& target);

/// The data kind of loader object ("com.lorvane.load.URLLoader"): a file of the app folder as text or
/// raw bytes, passing on the runtime data loader's progress, errors and completion.
class URLLoader : public ILoader {
    RT_OBJECT(URLLoader, ILoader)

public:
    static constexpr const char* CLASS_NAME = "com.lorvane.load.URLLoader";

    void onCreate() override;
    /// The loaded text (raw bytes held in a text), or undefined before completion.
    [[nodiscard]] rt::Value getItem() const override;
    void setDataFormat(DataFormat format) override;
    bool load(const std::string& address) override;

private:
    rt::Ptr<rt::DataLoader> _loader;
    bool _complete = false;
};

}  // namespace lorvane::load
