// velmora-calc: compiles one relation the way the settings screen does,
// gives its variables values, evaluates it once and prints the value.
//
//   velmora-calc [--rpn] [--code] [--] TEXT [NAME=VALUE ...]
//
// Exit status 0 after printing the value ("%.17g" or "undefined"), 2 when the
// text does not compile (the settings screen's message on standard error), 64 for
// bad arguments. A TEXT that begins with a dash comes after "--".

#include "expr/code_listing.h"
#include "expr/expr.h"
#include "programs/common/program_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int EXIT_COMPILE_ERROR = 2;

constexpr ProgramHelp HELP = {
    "velmora-calc",
    "usage: velmora-calc [--rpn] [--code] [--] TEXT [NAME=VALUE ...]\n",
    "Compiles one relation as velmora's settings screen does, gives its\n"
    "variables the values named, evaluates it once and prints the value\n"
    "(or \"undefined\"). Exit status 2 when TEXT does not compile, 64 for bad\n"
    "arguments.\n"
    "\n"
    "  --rpn      TEXT is in RPN notation (otherwise algebraic)\n"
    "  --code     list the compiled cells first, one a line\n"
    "  --         ends the options: a TEXT beginning with a dash comes after it\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n"};

struct CalcOptions {
    bool rpn = false;
    bool code = false;
    int text_arg = 0;  // index in argv of TEXT
};

// A null problem means the caller has already printed the reason or has none to give, so only the
// usage line follows.
int usage(const char* problem) {
    if (problem != nullptr) std::fprintf(stderr, "velmora-calc: %s\n", problem);
    return usage_error(HELP);
}

// Options count only before TEXT: the first argument that is not one ends the loop, and everything
// after it is left for main to read as assignments.
bool read_options(int argc, char** argv, CalcOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rpn") {
            options.rpn = true;
        } else if (arg == "--code") {
            options.code = true;
        } else if (arg == "--") {
            // A "--" with nothing after it leaves 0, which can mean "no TEXT" because argv[0] is
            // never a candidate.
            options.text_arg = i + 1 < argc ? i + 1 : 0;
            return options.text_arg != 0;
        } else if (arg.substr(0, 1) == "-") {
            std::fprintf(stderr, "velmora-calc: unknown option %s\n", argv[i]);
            return false;
        } else {
            // An empty argument lands here too, since substr(0, 1) of an empty view is empty
            // rather than a dash.
            options.text_arg = i;
            return true;
        }
    }
    // Reached when the arguments run out before a TEXT, as with "--rpn" alone.
    return false;
}

// Reads "NAME=VALUE" into the variable that the relation uses.
bool assign(const char* arg, Variable* variables, uint8_t count, const char*& problem) {
    // The first '=' splits the argument, and one at the very start would leave an empty name. On
    // failure problem points to a string literal, so main can print it after this returns.
    const char* equals = std::strchr(arg, '=');
    if (equals == nullptr || equals == arg) {
        problem = "expected NAME=VALUE";
        return false;
    }
    std::string name(arg, size_t(equals - arg));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');  // the text was lowercased too
    const int index = find_variable(variables, count, name);
    if (index < 0) {
        problem = "the relation uses no variable of that name";
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(equals + 1, &end);
    // Both tests are needed. For "x=2k" strtod stops at the 'k', so *end is not the terminator;
    // for "x=" it consumes nothing and end already points at the terminator, which only the
    // equals[1] test catches.
    if (equals[1] == '\0' || *end != '\0') {
        problem = "VALUE is not a number";
        return false;
    }
    // A name given twice keeps its last value.
    variables[index].value = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int answered = answer_help_or_version(HELP, argc, argv);
    if (answered >= 0) return answered;
    CalcOptions options;
    if (!read_options(argc, argv, options)) return usage(nullptr);
    char text[MAX_RELATION_TEXT + 1] = {};
    // Must come before the strcpy, which checks nothing: the buffer holds MAX_RELATION_TEXT
    // characters and the terminator. The message spells the limit out as a literal, so it has to
    // change along with the constant.
    if (std::strlen(argv[options.text_arg]) > size_t(MAX_RELATION_TEXT))
        return usage("TEXT is longer than 201 characters");
    std::strcpy(text, argv[options.text_arg]);

    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;
    const Notation notation = options.rpn ? Notation::RPN : Notation::ALGEBRAIC;
    // Compiling comes before the assignments because assign looks names up in the variables and
    // count passed here.
    if (const int16_t error = compile_relation(notation, text, code, variables, count); error != COMPILE_OK) {
        std::fprintf(stderr, "%s\n", compile_error_message(notation, error));
        return EXIT_COMPILE_ERROR;
    }
    // The first bad assignment ends the program with the usage status, before anything is listed
    // or evaluated.
    for (int i = options.text_arg + 1; i < argc; ++i) {
        const char* problem = nullptr;
        if (!assign(argv[i], variables, count, problem)) {
            std::fprintf(stderr, "velmora-calc: %s: %s\n", argv[i], problem);
            return usage(nullptr);
        }
    }
    if (options.code) {
        for (const CodeCell& cell : code.cells) {
            std::puts(cell_listing(cell).c_str());
            // The end cell is itself listed, then the loop stops so that cells beyond the
            // relation's code are not printed.
            if (cell.opcode == OP_END) break;
        }
    }
    const double value = evaluate_relation(code, variables);
    // Failure is reported through this global and not through the value, so it is read after the
    // call. Seventeen significant digits are enough to read the same double back: 0.1 prints as
    // 0.10000000000000001.
    if (evaluation_error != 0)
        std::puts("undefined");
    else
        std::printf("%.17g\n", value);
    return 0;
}
