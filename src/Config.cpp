/*
 * Copies the texts of a parsed config document into static settings and debug switches. Tables
 * pair each id with a pointer to the field it fills, and one shared routine walks the XML
 * children, looks up the id and converts the text to the field's type. The language separator is
 * the exception on the way out: it is stored raw and percent-encoded on each read.
 */
#include "src/Config.hpp"

#include <cctype>
#include <cstring>
#include <variant>

#include "src/XMLElement.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane {
namespace {

using utils::Debug;

// The pointer type held in the variant decides how the text is converted, so a new bool or string
// setting needs only a table row.
struct Setting {
    const char* id;
    std::variant<bool*, std::string*> field;
};


// Anything but "true" counts as no: "TRUE" gives true, while "1", "yes" and " true" give false.
bool isYes(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text == "true";
}

void store(const std::variant<bool*, std::string*>& field, const char* text) {
    if (auto* b = std::get_if<bool*>(&field)) **b = isYes(text);
    else **std::get_if<std::string*>(&field) = text;
}

// Matches on the id attribute alone, exactly and with case; the child's element name plays no
// part.
void applyChildren(const load::XmlNode& element, const Setting* begin, const Setting* end) {
    for (const auto& child : element.children()) {
        const std::string id = child.attribute(XMLElement::ATTR_ID);
        for (const Setting* s = begin; s != end; ++s) {
            if (id != s->id) continue;
            // An entry with empty text still overwrites its field, with false or an empty string.
            // Only settings absent from the file keep their earlier value.
            store(s->field, child.text().c_str());
            break;
        }
    }
}

}  // namespace

std::string encodeURIComponent(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Reading the bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 127, so both
    // indexes stay inside HEX.
    for (unsigned char c : text) {
        // strchr also finds the terminating zero of its string, so without the '\0' test a zero
        // byte would pass through unencoded.
        if (std::isalnum(c) || (c != '\0' && std::strchr("-_.!~*'()", c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low half: a space (0x20) becomes "%20", and the two UTF-8
            // bytes C3 A9 become "%C3%A9".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string Config::languageSeparator() {
    std::string encoded = encodeURIComponent(_languageSeparator);
    Debug::traceX("Encode language separator from \"" + _languageSeparator + "\" to \"" + encoded + "\".");
    return encoded;
}

// Returns quietly when the bank table, its script entry or the file's root is absent, leaving the
// settings as they are.
void Config::assign() {
    if (!bank) return;
    auto script = bank->find(load::BankType::SCRIPT);
    if (script == bank->end()) return;
    if (auto file = utils::Func::getBankText(script->second, CONFIG_FILE_NAME)) assign(file);
}

void Config::assign(const load::XmlNode& root) {
    Debug::traceX("Assign values from Config file...");
    const Setting settings[] = {
        {"languageCode", &Config::languageCode},
        {"languageSeparator", &_languageSeparator},  // stored as given, encoded on read
        {"pathSeparator", &Config::pathSeparator},
        {"fileNameSeparator", &Config::fileNameSeparator},
        {"teacherMode", &Config::teacherMode},
        {"asynchronousLoading", &Config::asynchronousLoading},
        {"gameModelling", &Config::gameModelling},
        {"dataExtension", &Config::dataExtension},
        {"dataPath", &Config::dataPath},
        {"animationPath", &Config::animationPath},
        {"gamePath", &Config::gamePath},
        {"dataCommonTip", &Config::dataCommonTip},
        {"dataTip", &Config::dataTip},
        {"audioExtension", &Config::audioExtension},
        {"audioPath", &Config::audioPath},
        {"audioSuffix", &Config::audioSuffix},
        {"audioCommonTip", &Config::audioCommonTip},
        {"audioTip", &Config::audioTip},
        {"languageExtension", &Config::languageExtension},
        {"languagePath", &Config::languagePath},
        {"scriptExtension", &Config::scriptExtension},
        {"scriptPath", &Config::scriptPath},
        {"sameLoadingScreen", &Config::sameLoadingScreen},
        {"sameSummaryScreen", &Config::sameSummaryScreen},
        {"sameIntroScreen", &Config::sameIntroScreen},
        {"introFileName", &Config::introFileName},
        {"loadingFileName", &Config::loadingFileName},
        {"loadingSuffix", &Config::loadingSuffix},
        {"speechesSuffix", &Config::speechesSuffix},
        {"titleSuffix", &Config::titleSuffix},
        {"defaultBottomCounter", &Config::defaultBottomCounter},
    };
    for (const auto& config : root.children())
        if (config.name() == XMLElement::NODE_CONFIG) applyChildren(config, std::begin(settings), std::end(settings));

    if (!debug) debug = std::make_shared<ConfigDebug>();
    // Built after the check above because these pointers lead into the object that debug holds at
    // this moment.
    const Setting switches[] = {
        {"runStandalone", &debug->runStandalone},
        {"runGameStandalone", &debug->runGameStandalone},
        {"traceToScreen", &debug->traceToScreen},
        {"slideInformation", &debug->slideInformation},
    };
    for (const auto& element : root.children())
        if (element.name() == XMLElement::NODE_DEBUG) applyChildren(element, std::begin(switches), std::end(switches));
}

}  // namespace lorvane
