// check-content: checks an app folder and draws its shared symbols into contact sheets.
//
//   check-content [--app DIR] [--sheets DIR]
//
// Prints every finding as "file:line: error: message" (notes as "note:"), then a summary; exits 1 when
// there is an error. --app defaults to content/ of the source tree; without --sheets no sheet is drawn.
#include <iostream>
#include <string>

#include "src/AppSetup.hpp"
#include "tools/check-content/ContentChecker.hpp"

int main(int argc, char** argv) {
    std::string app = LORVANE_SOURCE_DIR "/content";
    std::string sheets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--app" || arg == "--sheets") && i + 1 < argc) (arg == "--app" ? app : sheets) = argv[++i];
        else {
            std::cerr << "usage: check-content [--app DIR] [--sheets DIR]\n";
            return 2;
        }
    }
    lorvane::installApp();
    lorvane::tools::ContentChecker checker(app);
    auto findings = checker.run();
    if (!sheets.empty())
        for (const auto& sheet : checker.writeSheets(sheets)) std::cout << "contact sheet " << sheet.string() << "\n";
    int errors = 0, notes = 0;
    for (const auto& finding : checker.findings()) {
        (finding.error ? std::cerr : std::cout) << finding.text() << "\n";
        (finding.error ? errors : notes) += 1;
    }
    std::cout << "check-content: " << errors << " error(s), " << notes << " note(s) in " << app << "\n";
    return errors > 0 ? 1 : 0;
}
