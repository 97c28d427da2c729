/*
 * Turns the argument list into either filled CliOptions or a text with an exit status, and hands
 * refusals back as values. One QCommandLineParser holds the options; after the parse come help and
 * version, then the file count, then one block for each mode. The blocks run in a fixed order,
 * because later ones read what earlier ones stored in the options. A request for cycles returns
 * before the language and shape of the script are read. The check of --detailed-balance comes
 * last, since it needs that form.
 */
#include "cli_options.h"

#include "cycles_options.h"
#include "diagram/diagram_format.h"
#include "output_form_options.h"
#include "session/usage_error.h"

#include <QCommandLineParser>

#include <array>
#include <optional>
#include <utility>

namespace lorimel::cli {

namespace {

// Help and version also come back without options, so this status is what tells a refusal from
// them.
constexpr int usageError = 2;

// A ShownText can be reached from --show only through a row here. The size is written out, so a
// new row needs a new count: too small a count does not compile, too large a one leaves a row
// whose name is null.
constexpr std::array<std::pair<const char*, ShownText>, 7> shownTextNames{{
    {"input", ShownText::Input},
    {"links", ShownText::Links},
    {"kinetic", ShownText::Kinetic},
    {"count", ShownText::Count},
    {"patterns", ShownText::Patterns},
    {"mechanism", ShownText::Mechanism},
    {"script", ShownText::Script},
}};

// Leaves the options empty, which tells the caller to print the message and end with the status
// instead of running.
ParsedCommandLine usage(const QString& problem, const QCommandLineParser&) {
    return {std::nullopt, usageErrorLine(QStringLiteral("lorimel-cli"), problem), usageError};
}

// Why --detailed-balance does not go with the rest of the command line, or nothing: it goes
// with the rate law and the expanded script in MATLAB, Python or SymPy, which read K at their
// start, where the constraints go.
std::optional<QString> detailedBalanceProblem(const QCommandLineParser& parser,
                                              const CliOptions& options) {
    // The option objects are local to parseCommandLine, so these are looked up by name. A name
    // changed there must change here too, since isSet answers false for a name the parser does not
    // know. The first one set, in this order, is the one the message names.
    for (const char* other : {"show", "verify", "parameters", "diagram"})
        if (parser.isSet(QLatin1String(other)))
            return QStringLiteral("--detailed-balance puts the cycles' constraints into the rate "
                                  "law or the script; --%1 does not go with it")
                .arg(QLatin1String(other));
    // Reads options.form, so readOutputFormOptions must have filled it before. The message repeats
    // the value as it was typed.
    if (options.form.sbml || options.form.language == OutputLanguage::Latex)
        return QStringLiteral("--detailed-balance writes matlab, python or sympy; --format %1 "
                              "does not go with it")
            .arg(parser.value(QStringLiteral("format")));
    // Holds with and without --rate-law, since nothing here asks which of the two is written.
    if (options.form.shape != OutputForm::Shape::Expanded)
        return QStringLiteral("--detailed-balance puts the constraints where the expanded "
                              "script reads K; --split, --data and --compact do not go with it");
    return std::nullopt;
}

} // namespace

// The first check that fails decides the message, so a command line with several conflicts gets
// one of them reported. Moving a block changes which one, and may make it read a field that is not
// filled yet.
ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Derives the steady-state rate equations of a reaction mechanism and "
                       "prints them as the MATLAB function Expression(K).\n\n"
                       "FILE has one transition per line: from-state, to-state and the name of "
                       "its rate constant, separated by single spaces (1 2 k1)."));
    // Declared by hand and tested below, so that the help text goes back to the caller as a
    // message like the others.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption showOption(
        QStringLiteral("show"),
        QStringLiteral("Print another text of the window instead of the script: input, links, "
                       "kinetic, count, patterns or script; or mechanism, the file as the "
                       "numbered lines the window opens (a reaction file converted)."),
        QStringLiteral("NAME"));
    // The long name stands last because the check for repeated options takes names().back() for
    // its message, which gives --output and not --o.
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Save the output to OUT instead of printing it: the script as the window's "
                       "Save does, any other text (--show, --verify, --rate-law) in the bytes it "
                       "prints. OUT is replaced only once it is whole."),
        QStringLiteral("OUT"));
    const QCommandLineOption directedOption(
        QStringLiteral("directed"),
        QStringLiteral("Derive the script from the spanning trees of the directed transitions: "
                       "complete also for steps listed one way only."));
    const QCommandLineOption verifyOption(
        QStringLiteral("verify"),
        QStringLiteral("Evaluate the script for random rate constants, compare every fraction "
                       "F with the steady state of the rate matrix and report; exit 0 when all "
                       "match."));
    const QCommandLineOption rateLawOption(
        QStringLiteral("rate-law"),
        QStringLiteral("Print the steady-state velocity as the MATLAB function [v N D] = "
                       "RateLaw(K, C) in coefficient form: the net flux of the step FROM:TO, "
                       "the sum of several (FROM:TO,FROM:TO), or the net rate of formation of "
                       "a species (its name); in a reaction file, the net rate of the steps "
                       "that form and consume it. A rate field k1*A*B is the rate constant k1 "
                       "times the concentrations of A and B. With --verify, check it "
                       "numerically instead."),
        QStringLiteral("STEP"));
    const QCommandLineOption parametersOption(
        QStringLiteral("parameters"),
        QStringLiteral("Print the kinetic parameters of the velocity of STEP (as for "
                       "--rate-law) in Cleland's nomenclature: V1, V2, Keq, the Michaelis "
                       "constants K_X and inhibition constants K_iX of the substrates and "
                       "products, K_is_X and K_ii_X of other species; each as the ratio of "
                       "the rate law's coefficients that defines it and its value in the rate "
                       "constants; then the Haldane relations and the rate law in these "
                       "constants (Cleland's form). With --format, as code: MATLAB's "
                       "KineticParameters(K) and ClelandRateLaw(params, C) (-o DIR writes "
                       "each to its .m file there), Python's or SymPy's "
                       "kinetic_parameters(K) and cleland_rate_law(params, C), or LaTeX's "
                       "table and equation. With --verify, check each constant and Cleland's "
                       "form numerically instead."),
        QStringLiteral("STEP"));
    const QCommandLineOption diagramOption(
        QStringLiteral("diagram"),
        QStringLiteral("Draw the mechanism to OUT (.svg, .png or .dot): states as numbered "
                       "circles, or as their forms' names with the number below where the file "
                       "names them (reactions, SBML), each transition an arrow with its "
                       "rate-constant name."),
        QStringLiteral("OUT"));
    const QCommandLineOption rapidEquilibriumOption(
        QStringLiteral("rapid-equilibrium"),
        QStringLiteral("With --rate-law or --parameters: take the links FROM:TO (joined by "
                       "commas) as fast, at equilibrium, and the other lines at steady state; "
                       "a fast link's two constants enter only through their ratio. With "
                       "--format matlab, python, sympy or latex alone: every form's fraction "
                       "with them at equilibrium. With --diagram: draw them bold and frame the "
                       "forms they join."),
        QStringLiteral("LINKS"));
    parser.addOptions({helpOption, versionOption, showOption, outputOption, directedOption,
                       verifyOption, rateLawOption, parametersOption, diagramOption,
                       rapidEquilibriumOption});
    // These two register further options on the same parser before it parses. Options such as
    // --format and --split have no object in this function, so the code below asks for them by
    // name.
    addOutputFormOptions(parser);
    addCyclesOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The mechanism file."));

    // parse, unlike process, neither prints nor exits, so an unknown option or a missing value
    // comes back here as a usage error. It skips the first element as the program's name, so the
    // list must carry one.
    if (!parser.parse(separateConstrainNames(arguments)))
        return usage(parserProblem(parser), parser);
    // Tested before the files are counted, so --help works without a FILE. It comes after the
    // parse, so --help beside an unknown option still gives the error; with --version beside it,
    // help wins.
    if (parser.isSet(helpOption))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(versionOption))
        return {std::nullopt, QStringLiteral("lorimel-cli " LORIMEL_VERSION "\n"), 0};

    const QStringList files = parser.positionalArguments();
    // None and several get separate messages; with exactly one, files.front() below is valid.
    if (files.size() != 1)
        return usage(files.isEmpty() ? QStringLiteral("no mechanism file given")
                                     : QStringLiteral("give one mechanism file only"),
                     parser);

    // value() returns the last of repeated values, so without this check --show input --show links
    // would drop the first one silently. The blocks for --parameters and --rapid-equilibrium make
    // the same check for themselves.
    for (const QCommandLineOption* once : {&showOption, &outputOption})
        if (parser.values(*once).size() > 1)
            return usage(QStringLiteral("--%1 is given more than once").arg(once->names().back()),
                         parser);

    CliOptions options;
    options.mechanismPath = files.front();
    if (parser.isSet(showOption)) {
        const QString name = parser.value(showOption);
        // The match is exact and case counts: Links is refused, links is found.
        auto known = std::find_if(shownTextNames.begin(), shownTextNames.end(),
                                  [&](const auto& entry) { return name == entry.first; });
        if (known == shownTextNames.end())
            return usage(QStringLiteral("unknown text \"%1\" for --show").arg(name), parser);
        options.shown = known->second;
    }
    if (parser.isSet(outputOption))
        options.outputPath = parser.value(outputOption);
    // Stored before the mode blocks because those for --rate-law, --parameters and --diagram read
    // these two flags.
    options.directed = parser.isSet(directedOption);
    options.verify = parser.isSet(verifyOption);
    // Asks whether --show was given, not what it chose: --show script leaves options.shown at its
    // default, yet is refused here as well.
    if (options.verify && parser.isSet(showOption))
        return usage(QStringLiteral("--verify prints a report; it does not go with --show"),
                     parser);
    // --verify is let through, and both fields are then set: the rate law is checked instead of
    // printed. STEP is kept as typed and is not taken apart here.
    if (parser.isSet(rateLawOption)) {
        if (parser.isSet(showOption) || options.directed)
            return usage(QStringLiteral("--rate-law prints the rate law (complete for any "
                                        "mechanism); it does not go with --show or --directed"),
                         parser);
        options.rateLawStep = parser.value(rateLawOption);
    }
    // Must follow the block above, whose rateLawStep it tests. The diagram is tested through the
    // parser, because diagramPath is filled only further down.
    if (parser.isSet(parametersOption)) {
        if (parser.isSet(showOption) || options.directed || options.rateLawStep ||
            parser.isSet(diagramOption))
            return usage(QStringLiteral("--parameters prints the kinetic parameters; it does not "
                                        "go with --show, --directed, --rate-law or --diagram"),
                         parser);
        // The shapes are not in options.form yet at this point, so the parser is asked for each by
        // name.
        for (const char* shape : {"split", "data", "compact", "values"})
            if (parser.isSet(QLatin1String(shape)))
                return usage(QStringLiteral("--parameters writes the constants as text or as "
                                            "matlab, python, sympy or latex; --%1 does not go "
                                            "with it")
                                 .arg(QLatin1String(shape)),
                             parser);
        // Only sbml is turned away by its value; any other value passes this block and is left to
        // readOutputFormOptions.
        if (parser.isSet(QStringLiteral("format"))) {
            if (parser.value(QStringLiteral("format")) == QStringLiteral("sbml"))
                return usage(QStringLiteral("--parameters writes the constants as text or as "
                                            "matlab, python, sympy or latex; --format sbml does "
                                            "not go with it"),
                             parser);
            if (options.verify)
                return usage(QStringLiteral("--verify --parameters checks the constants and "
                                            "prints a report; it does not go with --format"),
                             parser);
        }
        if (parser.values(parametersOption).size() > 1)
            return usage(QStringLiteral("--parameters is given more than once"), parser);
        options.parametersStep = parser.value(parametersOption);
        // Records that --format was given, whatever its language, so --parameters 1:2 gives text
        // while --parameters 1:2 --format matlab gives code.
        options.parametersCode = parser.isSet(QStringLiteral("format"));
    }
    // Needs rateLawStep and parametersStep already stored. Alone, --rapid-equilibrium 1:2 is
    // refused; adding --format matlab makes fractions true and it passes. With --rate-law it
    // passes whatever the format, as the first test already settles it.
    if (parser.isSet(rapidEquilibriumOption)) {
        const bool fractions = parser.isSet(QStringLiteral("format")) &&
                               parser.value(QStringLiteral("format")) != QStringLiteral("sbml");
        if (!options.rateLawStep && !options.parametersStep && !parser.isSet(diagramOption) &&
            !fractions)
            return usage(QStringLiteral("--rapid-equilibrium sets fast links of a rate law, of "
                                        "the fractions or of a diagram; it goes with --rate-law, "
                                        "--parameters, --format matlab, python, sympy or latex, "
                                        "or --diagram (the Expression script is the full steady "
                                        "state)"),
                         parser);
        if (parser.values(rapidEquilibriumOption).size() > 1)
            return usage(QStringLiteral("--rapid-equilibrium is given more than once"), parser);
        options.rapidEquilibrium = parser.value(rapidEquilibriumOption);
    }
    // Here the chosen text matters, not the presence of --show: --directed --show links passes,
    // and so does the default script.
    if (options.directed &&
        (options.shown == ShownText::Count || options.shown == ShownText::Patterns))
        return usage(QStringLiteral("--directed derives the script without patterns; it does "
                                    "not go with --show count or --show patterns"),
                     parser);
    // --parameters with --diagram was refused above, so it is not tested again.
    // --rapid-equilibrium is let through, since a diagram can mark the fast links.
    if (parser.isSet(diagramOption)) {
        if (parser.isSet(showOption) || options.outputPath || options.verify || options.directed ||
            options.rateLawStep)
            return usage(QStringLiteral("--diagram draws the mechanism; it goes with no other "
                                        "option"),
                         parser);
        options.diagramPath = parser.value(diagramOption);
        // The ending of the path selects the drawing format, so one that selects none is refused
        // before the mechanism is read.
        if (!diagramFormatOfPath(options.diagramPath->toStdString()))
            return usage(QStringLiteral("--diagram writes .svg, .png or .dot, not \"%1\"")
                             .arg(*options.diagramPath),
                         parser);
    }
    // emplace makes the CyclesOptions inside options and readCyclesOptions fills it there. The
    // early return leaves form, formatNamed and detailedBalance at their defaults, so code that
    // finds cycles set must take its format from the CyclesOptions.
    if (asksForCycles(parser)) {
        if (auto problem = readCyclesOptions(parser, options.cycles.emplace()))
            return usage(*problem, parser);
        return {std::move(options), QString(), 0};
    }
    // The values go in by position and all are bool, so two swapped ones would still compile;
    // their order must follow the fields of FormContext. The second is true for --show input but
    // false for --show script, which prints the script all the same.
    const FormContext context{options.outputPath.has_value(),
                              parser.isSet(showOption) && options.shown != ShownText::Script,
                              options.directed,
                              options.verify,
                              options.rateLawStep.has_value() || options.parametersStep.has_value(),
                              options.diagramPath.has_value()};
    if (auto problem = readOutputFormOptions(parser, context, options.form))
        return usage(*problem, parser);
    options.formatNamed = parser.isSet(QStringLiteral("format"));
    // Must come after readOutputFormOptions, because detailedBalanceProblem judges the language
    // and shape it stored.
    if (parser.isSet(QStringLiteral("detailed-balance"))) {
        if (auto problem = detailedBalanceProblem(parser, options))
            return usage(*problem, parser);
        // An empty list is not the same as none: it asks for the constraints with the default
        // choice in each cycle. The split keeps empty parts, so k1,,k6 gives three entries and the
        // middle one leaves its cycle at the default.
        options.detailedBalance.emplace();
        if (parser.isSet(QStringLiteral("constrain-names")))
            *options.detailedBalance =
                parser.value(QStringLiteral("constrain-names")).split(QLatin1Char(','));
    }
    return {std::move(options), QString(), 0};
}

} // namespace lorimel::cli
