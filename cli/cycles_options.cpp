/*
 * Declares the options of the cycles modes and turns a parsed command line into a CyclesOptions or
 * a message about its misuse. The arguments have to pass through separateConstrainNames before the
 * parser reads them, because that step produces the hidden --constrain-names option from which
 * readCyclesOptions takes the names. asksForCycles tells whether readCyclesOptions has anything to
 * judge. The reader fills the struct while it checks, so after a returned message the struct can
 * be partly filled and is not to be used.
 */
#include "cycles_options.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <utility>

namespace lorimel::cli {

namespace {

// The lookup in readCyclesOptions compares these spellings exactly, so "JSON" is not "json". The
// array size is written out: a new format needs it raised along with its entry, and the message
// for an unknown format lists the names separately.
constexpr std::array<std::pair<const char*, CyclesOptions::Format>, 6> formatNames{{
    {"text", CyclesOptions::Format::Text},
    {"json", CyclesOptions::Format::Json},
    {"matlab", CyclesOptions::Format::Matlab},
    {"python", CyclesOptions::Format::Python},
    {"sympy", CyclesOptions::Format::Sympy},
    {"latex", CyclesOptions::Format::Latex},
}};

} // namespace

void addCyclesOptions(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("cycles"),
         QStringLiteral("Print every cycle of the mechanism's state graph (its states, whether "
                        "it is one of an independent set, the products Pi+ and Pi- of the rate "
                        "fields around it each way and its force ln(Pi+/Pi-)). With --values, "
                        "also their numbers, Hill's cycle fluxes, the state fractions and the "
                        "net flux of every step; as one JSON object with --format json. With "
                        "--format matlab, python, sympy or latex: the products, the sums over "
                        "the flux diagrams and the fluxes as functions of K and C.")});
    parser.addOption(
        {QStringLiteral("check-detailed-balance"),
         QStringLiteral("With --values: name each independent cycle whose force ln(Pi+/Pi-) "
                        "does not vanish at those values; exit 0 when none, 1 when some.")});
    // Declared without a value name, so the parser treats it as a plain flag and never takes the
    // following word, which may be the mechanism file. Names reach the program through
    // --constrain-names instead.
    parser.addOption(
        {QStringLiteral("constrain"),
         QStringLiteral("--cycles: for each independent cycle, one rate constant in terms of the "
                        "others such that Pi+ = Pi- (of the rate constants), in Python syntax: "
                        "the last-listed constant of the cycle, or the one named for it "
                        "(--constrain NAME,... before FILE, one name a cycle in their order, an "
                        "empty one for the default).")});
    parser.addOption(
        {QStringLiteral("detailed-balance"),
         QStringLiteral("With --rate-law or the script (MATLAB, python or sympy): compute one "
                        "rate constant of each independent cycle from the others where K is "
                        "read, so that Pi+ = Pi- on every cycle whatever K is given; the "
                        "constants as for --cycles --constrain, or those --constrain NAME,... "
                        "names.")});
    // The value name is what makes this option take an argument. It stays out of the help because
    // separateConstrainNames writes it; users type --constrain.
    QCommandLineOption names(QStringLiteral("constrain-names"), QString(), QStringLiteral("NAMES"));
    names.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(names);
    parser.addOption({QStringLiteral("all-cycles"),
                      QStringLiteral("--cycles: list every cycle also past 100000 of them (only "
                                     "the independent set otherwise).")});
}

// Rewrites `--constrain k1,,k3 FILE` as `--constrain --constrain-names k1,,k3 FILE` and copies
// other arguments in their order. `--constrain FILE` at the end of the line stays as it is, so
// FILE remains the positional argument.
QStringList separateConstrainNames(const QStringList& arguments) {
    const QString option = QStringLiteral("--constrain");
    QStringList separated;
    // Argument 0 is the program's name and is copied whatever it looks like, hence the i > 0
    // tests.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The '=' belongs to the test, so --constrain-names itself does not match. The names begin
        // after the 11 characters of the option and the '=', at position 12.
        if (i > 0 && argument.startsWith(option + QLatin1Char('='))) {
            separated << option << QStringLiteral("--constrain-names")
                      << argument.mid(option.size() + 1);
        } else if (i > 0 && argument == option && i + 2 < arguments.size() &&
                   !arguments[i + 1].startsWith(QLatin1Char('-'))) {
            // The increment consumes the names, which would otherwise be copied a second time as a
            // positional argument. With the five arguments `prog --cycles --constrain k1 FILE`, i
            // is 2 and i + 2 is 4, below 5, so k1 is taken; without k1 there are four and FILE is
            // left alone.
            separated << option << QStringLiteral("--constrain-names") << arguments[++i];
        } else {
            separated << argument;
        }
    }
    return separated;
}

// Counts --all-cycles and --constrain too, although neither is a mode, so that readCyclesOptions
// can report them when --cycles is missing.
bool asksForCycles(const QCommandLineParser& parser) {
    for (const char* name : {"cycles", "check-detailed-balance", "all-cycles"})
        if (parser.isSet(QLatin1String(name)))
            return true;
    // With --detailed-balance, --constrain names the constants of the rate law or the script.
    return parser.isSet(QStringLiteral("constrain")) &&
           !parser.isSet(QStringLiteral("detailed-balance"));
}

// Returns at the first problem found, so the order of the checks decides which message a command
// line with several faults gets. std::nullopt means that the options are consistent and `cycles`
// is complete.
std::optional<QString> readCyclesOptions(const QCommandLineParser& parser, CyclesOptions& cycles) {
    const bool list = parser.isSet(QStringLiteral("cycles"));
    const bool check = parser.isSet(QStringLiteral("check-detailed-balance"));
    // Expects asksForCycles to have returned true: with neither mode set, one of --constrain and
    // --all-cycles must then be there, and --constrain is named first when both are.
    if (!list && !check)
        return parser.isSet(QStringLiteral("constrain"))
                   ? QStringLiteral("--constrain goes with --cycles")
                   : QStringLiteral("--all-cycles goes with --cycles");
    if (list && check)
        return QStringLiteral("choose one of --cycles and --check-detailed-balance");
    const QString mode =
        list ? QStringLiteral("--cycles") : QStringLiteral("--check-detailed-balance");
    // Each of these options selects or shapes another kind of output. The parser must know all of
    // them, and addCyclesOptions adds just detailed-balance, so the others have to be declared on
    // the same parser elsewhere.
    for (const char* other : {"show", "directed", "verify", "rate-law", "parameters", "diagram",
                              "split", "data", "compact", "detailed-balance"})
        if (parser.isSet(QLatin1String(other)))
            return QStringLiteral("%1 works on the cycles; --%2 does not go with it")
                .arg(mode, QLatin1String(other));
    cycles.mode = list ? CyclesOptions::Mode::List : CyclesOptions::Mode::CheckDetailedBalance;
    cycles.allCycles = parser.isSet(QStringLiteral("all-cycles"));
    // Set only when --values is given, so the checks below can use the optional itself as the test
    // for it. It has to be read before them.
    if (parser.isSet(QStringLiteral("values")))
        cycles.valuesPath = parser.value(QStringLiteral("values"));
    if (check && cycles.allCycles)
        return QStringLiteral("--check-detailed-balance checks the independent cycles; "
                              "--all-cycles does not go with it");
    if (check && !cycles.valuesPath)
        return QStringLiteral("--check-detailed-balance needs the values of the rate constants "
                              "and species: give --values FILE");
    const bool document = parser.isSet(QStringLiteral("document"));
    if (parser.isSet(QStringLiteral("format"))) {
        const QString format = parser.value(QStringLiteral("format"));
        if (check)
            return QStringLiteral("--check-detailed-balance prints a report; it does not go "
                                  "with --format");
        auto known = std::find_if(formatNames.begin(), formatNames.end(),
                                  [&](const auto& entry) { return format == entry.first; });
        if (known == formatNames.end())
            return QStringLiteral("--cycles writes text, json, matlab, python, sympy or latex, "
                                  "not \"%1\"")
                .arg(format);
        cycles.format = known->second;
        // --constrain is let through without values because its JSON holds formulas rather than
        // numbers, and the --constrain checks further down refuse --values altogether.
        if (cycles.format == CyclesOptions::Format::Json && !cycles.valuesPath &&
            !parser.isSet(QStringLiteral("constrain")))
            return QStringLiteral("--cycles --format json writes the cycles' numbers: give "
                                  "--values FILE");
        // Leaves the four language formats, whose output keeps K and C as arguments, so numbers
        // for them would have no place. Text and JSON accept values.
        if (cycles.format != CyclesOptions::Format::Json &&
            cycles.format != CyclesOptions::Format::Text && cycles.valuesPath)
            return QStringLiteral("--cycles --format %1 writes functions of K and C; --values "
                                  "does not go with it")
                .arg(format);
    }
    // Stands outside the --format block so that --document without --format is caught as well: the
    // format is then still the struct's default, Text.
    if (document && cycles.format != CyclesOptions::Format::Latex)
        return QStringLiteral("--document does not apply to --cycles but with --format latex");
    cycles.wholeDocument = document;
    if (parser.isSet(QStringLiteral("constrain"))) {
        if (check)
            return QStringLiteral("--constrain goes with --cycles, not with "
                                  "--check-detailed-balance");
        // Also reached by --constrain --format json --values FILE, which passes the JSON check
        // above.
        if (cycles.valuesPath)
            return QStringLiteral("--constrain writes constants in terms of the others; "
                                  "--values does not go with it");
        if (cycles.format != CyclesOptions::Format::Text &&
            cycles.format != CyclesOptions::Format::Json)
            return QStringLiteral("--constrain writes text or json");
        if (cycles.allCycles)
            return QStringLiteral("--constrain works on the independent cycles; --all-cycles "
                                  "does not go with it");
        // An engaged but empty list means that --constrain was given without names, while a
        // disengaged optional means that it was not given. The two must stay distinct.
        cycles.constrain.emplace();
        // split keeps empty parts, and the position in the list is the cycle's: "k1,,k3" gives
        // three entries, the middle one empty, so k3 still belongs to the third cycle.
        if (parser.isSet(QStringLiteral("constrain-names")))
            *cycles.constrain =
                parser.value(QStringLiteral("constrain-names")).split(QLatin1Char(','));
    }
    return std::nullopt;
}

} // namespace lorimel::cli
