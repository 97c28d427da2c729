// NIST's certified nonlinear regression Misra1d, y = b1*b2*x/(1 + b2*x): Michaelis-Menten with
// V1 = b1 and K_S = 1/b2. The fit of the example mechanism to the example table reproduces
// the certified estimates and standard errors from both of NIST's starting points.
#include "fit/rate_law_fit.h"
#include "tests/fit/fit_mechanism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// NIST's file: the line of a parameter gives its two starts, its value and its standard
// deviation after "=".
struct Certified {
    double start1 = 0, start2 = 0, value = 0, sd = 0;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

Certified certified(const std::vector<std::string>& file, std::size_t line) {
    const std::string& text = file.at(line - 1);
    std::istringstream stream(text.substr(text.find('=') + 1));
    Certified c;
    stream >> c.start1 >> c.start2 >> c.value >> c.sd;
    EXPECT_TRUE(stream) << text;
    return c;
}

void expectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << actual << " where " << expected;
}

TEST(NistMisra1d, TheExampleTableHoldsNistsData) {
    const std::vector<std::string> file =
        lines(fileBytes(LORIMEL_SOURCE_DIR "/tests/fit/Misra1d.dat"));
    const RateData data = exampleRateData("fit/misra1d.csv");
    ASSERT_EQ(data.species, std::vector<std::string>{"S"});
    ASSERT_EQ(data.rowCount(), 14u);
    for (std::size_t r = 0; r < 14; ++r) {
        std::istringstream row(file.at(60 + r));
        double y = 0, x = 0;
        row >> y >> x;
        EXPECT_EQ(data.rates[r], y) << "row " << r;
        EXPECT_EQ(data.row(r)[0], x) << "row " << r;
    }
}

TEST(NistMisra1d, ReproducesTheCertifiedValuesFromBothStarts) {
    const std::vector<std::string> file =
        lines(fileBytes(LORIMEL_SOURCE_DIR "/tests/fit/Misra1d.dat"));
    const Certified b1 = certified(file, 41);
    const Certified b2 = certified(file, 42);
    const RateData data = exampleRateData("fit/misra1d.csv");
    const FitModel model = exampleFitModel("fit/michaelis_menten.txt", data);
    ASSERT_EQ(model.parameters().size(), 2u);
    ASSERT_EQ(model.parameters()[0].name, "V1");
    ASSERT_EQ(model.parameters()[1].name, "K_S");
    // K_S = 1/b2, and by the delta method se(K_S) = se(b2)/b2^2.
    const double kS = 1 / b2.value;
    const double seKS = b2.sd / (b2.value * b2.value);
    for (const std::vector<double>& start :
         {std::vector<double>{b1.start1, 1 / b2.start1},
          std::vector<double>{b1.start2, 1 / b2.start2}, std::vector<double>{}}) {
        SCOPED_TRACE(start.empty() ? std::string("the data's start")
                                   : "start V1 = " + std::to_string(start[0]));
        const RateLawFit fit = fitRateLaw(model, data, start);
        ASSERT_TRUE(fit.converged);
        EXPECT_EQ(fit.starts, 1u);
        EXPECT_TRUE(fit.warnings.empty()) << fit.warnings.front();
        EXPECT_EQ(fit.dof, 12);
        expectRelative(fit.parameters[0].estimate, b1.value, 5e-7, "V1");
        expectRelative(fit.parameters[1].estimate, kS, 5e-7, "K_S");
        ASSERT_TRUE(fit.parameters[0].se && fit.parameters[1].se);
        expectRelative(*fit.parameters[0].se, b1.sd, 5e-4, "se(V1)");
        expectRelative(*fit.parameters[1].se, seKS, 5e-4, "se(K_S)");
        expectRelative(fit.rss, 5.6419295283E-02, 5e-7, "rss");
    }
}

} // namespace
} // namespace lorimel
