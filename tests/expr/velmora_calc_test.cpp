// velmora-calc end to end: the built binary run with argument vectors.

#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The binary's path goes in as argv[0], so a case lists just what a user would type after the
// program name.
CommandRun run_calc(const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(VELMORA_BIN_DIR) + "/velmora-calc"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv);
}

}  // namespace

TEST(VelmoraCalc, GivenRelationsAndValuesWhenRunThenTheValueIsPrinted) {
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // Some cases pin down conventions. The point (-1, 0) has angle pi, so atan2 takes the
    // horizontal coordinate first. The untaken sqrt(-1) does not spoil the if. In the roll case,
    // -3 roll turns 1 2 3 into 3 1 2; swap and 10 * + leave 3 12, and swap and 100 * + give 312.
    // Rolling the other way would give 231.
    const std::vector<Case> cases = {
        {{"x^2 + y^2 < 4", "x=1", "y=1"}, "1\n"},
        {{"x^2 + y^2 < 4", "X=3"}, "0\n"},
        {{"--rpn", "2 8 logb"}, "3\n"},
        {{"atan2(-1, 0)"}, "3.1415926535897931\n"},
        {{"if(x > 0, sqrt(x), 0)", "x=-1"}, "0\n"},
        {{"sqrt(x) <> 2", "x=-1"}, "1\n"},
        {{"--rpn", "1 2 3 -3 roll swap 10 * + swap 100 * +"}, "312\n"},
        {{"170!"}, "7.257415615308004e+306\n"},
        {{"--", "-x", "x=2"}, "-2\n"},
        {{"--rpn", "--", "-1 abs"}, "1\n"},
    };
    for (const Case& c : cases) {
        const CommandRun run = run_calc(c.args);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
}

TEST(VelmoraCalc, GivenAnUndefinedResultWhenRunThenItPrintsUndefined) {
    // An undefined operand makes = undefined, whereas <> above yields 1. 171! and e^1000 exceed
    // the range of a double. None of these is an error to the shell: the status stays 0.
    const std::vector<std::vector<std::string>> cases = {
        {"1/0"}, {"sqrt(x) = 2", "x=-1"}, {"171!"}, {"--rpn", "1000 exp"}};
    for (const std::vector<std::string>& args : cases) {
        const CommandRun run = run_calc(args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.out, "undefined\n") << args[0];
    }
}

TEST(VelmoraCalc, GivenTheCodeOptionWhenRunThenTheCellsArePrintedOneALine) {
    const CommandRun run = run_calc({"--code", "2x^2", "x=3"});
    EXPECT_EQ(run.status, 0);
    // The power comes before the implied multiplication, so x=3 gives 2 * 9 = 18, printed after
    // the cells.
    EXPECT_EQ(run.out, "CONST 2\nVAR 0\nCONST 2\nBINARY ^\nBINARY *\nEND\n18\n");
    const CommandRun rpn = run_calc({"--rpn", "--code", "x dup *"});
    // No value is given for x here, and it counts as 0.
    EXPECT_EQ(rpn.out, "VAR 0\nSTACK dup\nBINARY *\nEND\n0\n");
}

TEST(VelmoraCalc, GivenTextsThatDoNotCompileWhenRunThenTheScreensMessageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are compared whole, so spelling and the final newline must match exactly.
    const std::vector<Case> cases = {
        {{"max(1"}, "Algebraic Error: comma exepected\n"},
        {{"x, y"}, "Algebraic Error: unexepected comma\n"},
        {{""}, "Algebraic Error: no function entered\n"},
        {{"((((((((((x))))))))))"}, "Algebraic Error: unmatched parenthesis\n"},
        {{"--rpn", "1 2"}, "RPN Error: too many arguments on stack\n"},
        {{"--rpn", "x 2 rcl"}, "RPN Error: stack error\n"},
        {{"--rpn", "--code", "2x"}, "RPN Error: illegal argument on stack\n"},
    };
    for (const Case& c : cases) {
        const CommandRun run = run_calc(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_EQ(run.err, c.message) << c.args.back();
        // Even with --code, a text that fails to compile prints no cells.
        EXPECT_EQ(run.out, "") << c.args.back();
    }
}

TEST(VelmoraCalc, GivenBadArgumentsWhenRunThenUsageAndStatus64) {
    // Misuse of the command line ends with 64, apart from the 2 of a text that does not compile.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--rpn"},
        {"--fast", "x"},
        {"-x", "x=1"},        // a text beginning with a dash comes after "--"
        {"--rpn", "-v"},
        {"x+1", "y=2"},       // the relation has no y
        {"x+1", "x"},         // no value
        {"x+1", "x=one"},     // not a number
        {std::string(202, 'x')},  // longer than the settings screen accepts
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandRun run = run_calc(args);
        // The first case has no arguments, and back() on an empty vector is undefined behaviour.
        EXPECT_EQ(run.status, 64) << (args.empty() ? "" : args.back());
        EXPECT_NE(run.err.find("usage: velmora-calc [--rpn] [--code] [--] TEXT [NAME=VALUE ...]"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}
