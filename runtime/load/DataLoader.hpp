#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/event/EventDispatcher.hpp"
#include "runtime/load/Files.hpp"

namespace rt {

/// Loads one file of the app folder as text or raw bytes. Sends, each on a later turn of the loop and
/// never inside `load`: "open", "progress" (a ProgressEvent with bytes loaded and in all) after every
/// chunk, then "complete"; or "ioError" (an IOErrorEvent naming the address) or "securityError". Main
/// thread only.
///
///     auto loader = rt::make<rt::DataLoader>();
///     loader->addEventListener(rt::Event::COMPLETE, onLoaded);
///     loader->load("Lang/Description.lang");
///     ... loader->text() ...
class DataLoader : public EventDispatcher {
    RT_OBJECT(DataLoader, EventDispatcher)

public:
    enum class Format { Text, Binary };

    DataLoader() = default;
    ~DataLoader() override;
    static void describe(ClassBuilder<DataLoader>& b);

    [[nodiscard]] Format dataFormat() const { return _format; }
    void setDataFormat(Format f) { _format = f; }

    /// Starts loading `address`; a load still running is dropped first.
    void load(const std::string& address);
    /// Stops the running load; no further event of it arrives.
    void close();

    /// The address given to the last `load`.
    [[nodiscard]] const std::string& url() const { return _url; }
    [[nodiscard]] double bytesLoaded() const { return _bytesLoaded; }
    [[nodiscard]] double bytesTotal() const { return _bytesTotal; }
    /// The loaded bytes (empty until "complete").
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    /// The loaded bytes as text.
    [[nodiscard]] std::string text() const { return {_bytes.begin(), _bytes.end()}; }
    /// What app code reads as the loaded data: the text (in either format, raw bytes held in a text).
    [[nodiscard]] Value data() const { return Value(text()); }

private:
    Format _format = Format::Text;
    std::string _url;
    double _bytesLoaded = 0;
    double _bytesTotal = 0;
    std::vector<std::uint8_t> _bytes;
    Files::ReadId _read = 0;
};

}  // namespace rt
