/*
 * Turns the misreadings found when a mechanism was opened into lines on `err`, either as warnings
 * that let the work go on or as errors that stop it. Both ways share one builder of the text and
 * differ in the word put before the file's name.
 */
#include "misreading_report.h"

#include <string>

namespace lorimel::cli {

namespace {

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on some chains of string +.
void reportFindings(const OpenedMechanism& mechanism, std::string_view kind, std::FILE* err) {
    const Misreadings& found = mechanism.misreadings;
    std::string text;
    auto start = [&] {
        text.append("lorimel-cli: ").append(kind).append(": ").append(mechanism.name);
    };
    for (const Misreading& misreading : found.listed) {
        start();
        // A line number of 0 or less is left out, so the text then follows the file's name
        // directly.
        if (misreading.lineNumber > 0)
            text.append(":").append(std::to_string(misreading.lineNumber));
        text.append(": ").append(misreading.text).append("\n");
    }
    // The list may hold fewer misreadings than were counted: with a count of 25 and 20 listed, the
    // last line ends in "and 5 more".
    if (found.count > found.listed.size()) {
        start();
        text.append(": and ")
            .append(std::to_string(found.count - found.listed.size()))
            .append(" more\n");
    }
    report(err, text);
}

} // namespace

void warnAboutMisreadings(const OpenedMechanism& mechanism, std::FILE* err) {
    if (!mechanism.misreadings.empty())
        reportFindings(mechanism, "warning", err);
}

bool refuseMisreadFile(const OpenedMechanism& mechanism, std::string_view mode, std::FILE* err) {
    if (mechanism.misreadings.empty())
        return false;
    reportFindings(mechanism, "error", err);
    report(err, "lorimel-cli: " + std::string(mode) +
                    " derives nothing from a file that reads otherwise than it is written, since "
                    "the result would be wrong\n");
    return true;
}

} // namespace lorimel::cli
