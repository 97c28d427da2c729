#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lorimel {
// The same unnamed namespace as the test file's own, so that argument-dependent lookup finds
// PrintTo for the case tables declared there.
namespace {

// Names each case of a parameterised table by its `name` field.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// Shows a case by its name in test listings and failure messages, not as a dump of its bytes.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

} // namespace
} // namespace lorimel
