/*
 * Runs the caller's work and turns two kinds of exception into a message and an exit status;
 * others, such as std::bad_alloc, pass through to the caller.
 */
#include "save_to_output_file.h"

#include "derive_command.h"
#include "session/output_file.h"

#include <system_error>

namespace lorimel::cli {

int saveToOutputFile(const std::string& path, std::FILE* err, const std::function<int()>& save) {
    try {
        return save();
    } catch (const OutputFileRefused& refused) {
        return reportInvalidOutputFile(err, path, refused.what());
    } catch (const std::system_error& error) {
        return reportInvalidOutputFile(err, path, error.code().message());
    }
}

} // namespace lorimel::cli
