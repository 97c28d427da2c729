// lorimel-fit against R's nls on the same tables and the same Cleland-form equations: Treloar's
// Puromycin data (treated) with Michaelis-Menten, and simulated ordered bi-bi rates weighted by
// their sd. The estimates, standard errors, rss, AICc and BIC agree to 4 significant digits.
#include "tests/common/program_run.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// Runs R and lorimel-fit on the same table and compares what they print, number by number. R's
// output is read into a map from a name to the numbers after it, and the program's JSON report is
// then checked against that map. Without Rscript on the PATH the test is skipped and does not
// fail.
const std::string source = LORIMEL_SOURCE_DIR "/";

// Rscript's path on PATH, or empty.
std::string rscript() {
    // getenv gives null when PATH is unset, and a string must not be built from null; an empty
    // list of folders is searched instead.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "Rscript";
        // An empty entry of PATH is passed over, and a file counts only if this process may
        // execute it.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// Agreement to 4 significant digits; a value near zero (an AICc) to 1e-4 absolutely.
void expectAgree(double lorimel, double r, const std::string& what) {
    // The tolerance is relative above 1 and fixed below: for r = 200 it is 0.01, for r = 0.5 it is
    // 5e-5.
    EXPECT_LE(std::abs(lorimel - r), 5e-5 * std::max(std::abs(r), 1.0))
        << what << ": lorimel-fit " << lorimel << ", nls " << r;
}

TEST(NlsReference, LorimelFitAgreesWithRsNls) {
    const std::string r = rscript();
    if (r.empty())
        GTEST_SKIP() << "Rscript is not installed (scripts/install-deps.sh --tests installs it)";
    const struct {
        const char* table;
        const char* mechanism;
        const char* model; // nls_reference.R's
    } cases[] = {
        {"examples/fit/puromycin_treated.csv", "examples/fit/michaelis_menten.txt",
         "michaelis_menten"},
        {"tests/fit/ordered_bi_bi_rates.csv", "examples/rate_laws/ordered_bi_bi.txt",
         "ordered_bi_bi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // With --vanilla R reads no profile and no saved workspace, so the user's settings cannot
        // change the reference.
        const ProgramRun nls = runProgram(
            {r, "--vanilla", source + "tests/fit/nls_reference.R", source + c.table, c.model});
        ASSERT_EQ(nls.exitStatus, 0) << nls.err;
        std::map<std::string, std::vector<double>> reference;
        std::istringstream lines(nls.out);
        // Each line is a name followed by its numbers: estimate and standard error for a constant,
        // a single value for a statistic.
        for (std::string name; lines >> name;) {
            std::string rest;
            std::getline(lines, rest);
            std::istringstream values(rest);
            for (double value = 0; values >> value;)
                reference[name].push_back(value);
        }

        const ProgramRun fit = runProgram({LORIMEL_PROGRAM_DIR "/lorimel-fit", "--format", "json",
                                           source + c.table, source + c.mechanism});
        ASSERT_EQ(fit.exitStatus, 0) << fit.err;
        const QJsonObject mechanism = QJsonDocument::fromJson(QByteArray::fromStdString(fit.out))
                                          .object()["mechanisms"][0]
                                          .toObject();
        ASSERT_TRUE(mechanism["converged"].toBool()) << fit.out;
        const QJsonObject parameters = mechanism["parameters"].toObject();
        // The 3 are rss, aicc and bic. The sizes are compared before the loop, because
        // reference[name] adds an empty entry for a name that R did not print, which the check for
        // 2 numbers then catches.
        ASSERT_EQ(static_cast<std::size_t>(parameters.size()) + 3, reference.size()) << nls.out;
        for (const QString& key : parameters.keys()) {
            const std::string name = key.toStdString();
            ASSERT_EQ(reference[name].size(), 2u) << name;
            const QJsonObject estimate = parameters[key].toObject();
            expectAgree(estimate["estimate"].toDouble(), reference[name][0], name);
            expectAgree(estimate["se"].toDouble(), reference[name][1], "se of " + name);
        }
        for (const char* statistic : {"rss", "aicc", "bic"})
            expectAgree(mechanism[statistic].toDouble(), reference[statistic].at(0), statistic);
    }
}

} // namespace
} // namespace lorimel
