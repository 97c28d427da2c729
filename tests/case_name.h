#pragma once

#include <gtest/gtest.h>

#include <string>

namespace lorimel {

// Names each case of a parameterised table by its `name` field.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

} // namespace lorimel
