// A sink that cannot write stops the work at once, on every route and thread count, and its
// error reaches the caller as it was raised.
#include "tests/common/ladder_mechanism.h"

#include "expressions/byte_sink.h"
#include "expressions/directed_expression_builder.h"
#include "expressions/expression_builder.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace lorimel {
namespace {

// Takes `room` bytes, then fails as a full disk does.
class FullSink : public ByteSink {
public:
    explicit FullSink(std::uint64_t room) : room_(room) {}
    void write(std::string_view bytes) override {
        ++writes;
        if (taken + bytes.size() > room_)
            throw std::system_error(ENOSPC, std::generic_category(), "the test's disk is full");
        taken += bytes.size();
    }
    std::uint64_t taken = 0;
    std::size_t writes = 0;

private:
    std::uint64_t room_;
};

// A 2 x 8 ladder, every step both ways: 10,864 trees per state, enough for several threads
// and many pieces.
TransitionList ladder() {
    TransitionList transitions = parseTransitions(splitMechanismLines(ladderMechanism(8)));
    numberLinks(transitions);
    return transitions;
}

TEST(SinkFailure, StopsBothRoutesAtOnceAndPassesTheErrorOn) {
    const TransitionList transitions = ladder();
    PatternGenerator generator;
    generator.generate(buildMatrices(transitions).linkMatrix);
    CountingSink whole;
    ExpressionBuilder(transitions, generator.patterns(), 16).writeScript(whole);
    ASSERT_GT(whole.count(), 4u << 20);

    for (unsigned threads : {1u, 0u}) {
        for (bool directed : {false, true}) {
            SCOPED_TRACE(std::string(directed ? "directed" : "patterns") + " threads " +
                         std::to_string(threads));
            FullSink sink(1 << 20);
            try {
                if (directed) {
                    DirectedExpressionBuilder builder(transitions, 16);
                    builder.setThreadLimit(threads);
                    builder.writeScript(sink);
                } else {
                    ExpressionBuilder builder(transitions, generator.patterns(), 16);
                    builder.setThreadLimit(threads);
                    builder.writeScript(sink);
                }
                ADD_FAILURE() << "the full sink did not stop the work";
            } catch (const std::system_error& error) {
                EXPECT_EQ(error.code(), std::error_code(ENOSPC, std::generic_category()));
            }
            // Nothing more is written once a write has failed.
            EXPECT_LE(sink.taken, 1u << 20);
            EXPECT_LT(sink.writes, 40u);
        }
    }
}

// The same ladder with its rungs one way (top to bottom), 2 x 10 states: the directed route
// searches the in-trees of each state in parts, which a thread of its own cuts ahead of the
// writers; a full sink stops them and that thread alike.
TEST(SinkFailure, StopsTheSearchInPartsAtOnce) {
    std::string text;
    for (const std::string& line : splitMechanismLines(ladderMechanism(10))) {
        const TransitionList one = parseTransitions({line});
        if (one.front().fromState % 2 == 0 && one.front().toState == one.front().fromState - 1)
            continue; // a rung read back, bottom to top
        text += line + '\n';
    }
    TransitionList transitions = parseTransitions(splitMechanismLines(text));
    numberLinks(transitions);
    for (unsigned threads : {1u, 0u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        CountingSink whole;
        DirectedExpressionBuilder builder(transitions, 20);
        builder.setThreadLimit(threads);
        builder.writeScript(whole);
        ASSERT_GT(whole.count(), 4u << 20);
        FullSink sink(1 << 20);
        EXPECT_THROW(builder.writeScript(sink), std::system_error);
        EXPECT_LE(sink.taken, 1u << 20);
        EXPECT_LT(sink.writes, 40u);
    }
}

} // namespace
} // namespace lorimel
