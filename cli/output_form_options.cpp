/*
 * Declares the options that choose the script's language and shape, and turns the parsed command
 * line into an OutputForm. The parser must have been given the options by the first step before
 * the second reads them. Reading returns nothing when the combination is accepted, else the
 * message of a usage error. The sbml form branches off early to checks of its own; the script
 * forms are checked first for language against shape, then against the mode described by the
 * context.
 */
#include "output_form_options.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <utility>

namespace lorimel::cli {

namespace {

// Read both ways: from the word after --format to the language, and by nameOf back to the word for
// the messages. The match is exact, so "Matlab" with a capital is refused as unknown.
constexpr std::array<std::pair<const char*, OutputLanguage>, 4> languageNames{{
    {"matlab", OutputLanguage::Matlab},
    {"python", OutputLanguage::Python},
    {"sympy", OutputLanguage::Sympy},
    {"latex", OutputLanguage::Latex},
}};

QString nameOf(OutputLanguage language) {
    for (const auto& [name, known] : languageNames) {
        if (known == language)
            return QString::fromLatin1(name);
    }
    // Reached only for a language without an entry in the table, which a message would then show
    // as an empty name.
    return {};
}

// --format sbml: the model, not a script, so no shape applies; --values only goes with it.
std::optional<QString> readSbmlForm(const QCommandLineParser& parser, const FormContext& context,
                                    OutputForm& form) {
    // Set before the checks, as is valuesPath, so `form` is already changed when a message is
    // returned.
    form.sbml = true;
    if (parser.isSet(QStringLiteral("values")))
        form.valuesPath = parser.value(QStringLiteral("values"));
    // The first option in this order is the one named: --document together with --split is
    // answered for --split.
    for (const char* shape : {"split", "data", "compact", "document"})
        if (parser.isSet(QString::fromLatin1(shape)))
            return QStringLiteral("--%1 shapes a script; it does not apply to the sbml form")
                .arg(QString::fromLatin1(shape));
    if (context.diagram)
        return QStringLiteral("--diagram draws the mechanism; --format and the shapes do not go "
                              "with it");
    // The rate law alone passes, since it has an sbml model of its net reaction; only its
    // numerical check is refused here.
    if (context.verify)
        return context.rateLaw ? QStringLiteral("--verify checks the matlab rate law; it does not "
                                                "go with --format sbml")
                               : QStringLiteral("--verify checks the default matlab script; it "
                                                "does not go with --format sbml");
    if (context.otherText)
        return QStringLiteral("--format and the shapes choose the script's form; they do not "
                              "go with --show other than script");
    if (context.directed)
        return QStringLiteral("--format sbml writes the mechanism's steps; --directed does not "
                              "apply to it");
    return std::nullopt;
}

} // namespace

// The names here must match the literals in the two readers: QCommandLineParser warns about a name
// it does not know and treats it as not set. An option with a value name (LANG, FILE) takes a
// value; the four shape options are plain flags.
void addOutputFormOptions(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("format"),
         QStringLiteral("Write the script in LANG: matlab (the default, the "
                        "window's script), python, sympy or latex; or sbml, the mechanism as an "
                        "SBML model. The scripts other than the default read a rate field k1*A as "
                        "the rate law does (the rate constant from K times the concentration "
                        "from C) and name the states the file names."),
         QStringLiteral("LANG")});
    parser.addOption({QStringLiteral("values"),
                      QStringLiteral("SBML: the values of the rate constants, concentrations and "
                                     "Etot from FILE (NAME = VALUE a line, the viewer's values "
                                     "file); 1 for any not given. --cycles and "
                                     "--check-detailed-balance: the values of every rate "
                                     "constant and species of the mechanism."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("split"),
                      QStringLiteral("MATLAB: keep every statement within 1000 terms, which "
                                     "Octave runs at any size.")});
    parser.addOption({QStringLiteral("data"),
                      QStringLiteral("MATLAB or Python: the terms as an integer matrix in a "
                                     "data file beside the -o file (.terms), read by a short "
                                     "vectorised function.")});
    parser.addOption({QStringLiteral("compact"),
                      QStringLiteral("MATLAB, Python or SymPy: a short script that eliminates "
                                     "states one at a time, of the same E, D and F.")});
    parser.addOption({QStringLiteral("document"),
                      QStringLiteral("LaTeX: a whole document for pdflatex instead of a "
                                     "fragment.")});
}

std::optional<QString> readOutputFormOptions(const QCommandLineParser& parser,
                                             const FormContext& context, OutputForm& form) {
    if (parser.isSet(QStringLiteral("format"))) {
        const QString name = parser.value(QStringLiteral("format"));
        // Looked for before the table, which holds script languages only. None of the checks
        // further down apply to the sbml form.
        if (name == QStringLiteral("sbml"))
            return readSbmlForm(parser, context, form);
        auto known = std::find_if(languageNames.begin(), languageNames.end(),
                                  [&](const auto& entry) { return name == entry.first; });
        if (known == languageNames.end())
            return QStringLiteral("unknown language \"%1\" for --format: matlab, python, sympy, "
                                  "latex or sbml")
                .arg(name);
        form.language = known->second;
    }
    const bool split = parser.isSet(QStringLiteral("split"));
    const bool data = parser.isSet(QStringLiteral("data"));
    const bool compact = parser.isSet(QStringLiteral("compact"));
    // Counted before the shape is chosen, so at most one of the three is set below and the order
    // of the conditional chain decides nothing.
    if (int(split) + int(data) + int(compact) > 1)
        return QStringLiteral("choose one of --split, --data and --compact");
    form.shape = split     ? OutputForm::Shape::Split
                 : data    ? OutputForm::Shape::Data
                 : compact ? OutputForm::Shape::Compact
                           : OutputForm::Shape::Expanded;
    form.wholeDocument = parser.isSet(QStringLiteral("document"));
    // The sbml form has returned above, so --values stands beside a script language here, whether
    // named or the default.
    if (parser.isSet(QStringLiteral("values")))
        return QStringLiteral("--values gives the values of the sbml form; it goes with --format "
                              "sbml only");

    const QString language = nameOf(form.language);
    // From here to the test for the default form, the checks weigh language against shape alone
    // and so hold in every mode. For example, --format python --split is refused here even with
    // --rate-law.
    if (split && form.language != OutputLanguage::Matlab)
        return QStringLiteral("--split shapes the matlab form; the %1 form keeps its "
                              "statements short already")
            .arg(language);
    if (data && form.language != OutputLanguage::Matlab && form.language != OutputLanguage::Python)
        return QStringLiteral("--data does not apply to the %1 form: it is for matlab and "
                              "python")
            .arg(language);
    if (compact && form.language == OutputLanguage::Latex)
        return QStringLiteral("--compact does not apply to the latex form: it is for matlab, "
                              "python and sympy");
    if (form.wholeDocument && form.language != OutputLanguage::Latex)
        return QStringLiteral("--document does not apply to the %1 form: it is for latex")
            .arg(language);
    // The default form goes with every mode, so the checks of the context below are skipped:
    // --format matlab --verify passes just as --verify alone does. A stray --document cannot slip
    // through, although isDefault ignores it, because it was refused above for any language but
    // latex.
    if (form.isDefault())
        return std::nullopt;
    if (context.diagram)
        return QStringLiteral("--diagram draws the mechanism; --format and the shapes do not go "
                              "with it");
    // The rate law takes any of the languages but only the expanded shape. It returns from this
    // block either way, so the checks below concern the other modes.
    if (context.rateLaw) {
        if (form.shape != OutputForm::Shape::Expanded)
            return QStringLiteral("--split, --data and --compact shape the expression script; "
                                  "they do not apply to --rate-law");
        if (context.verify)
            return QStringLiteral("--verify checks the matlab rate law; it does not go with "
                                  "--format");
        return std::nullopt;
    }
    if (context.otherText)
        return QStringLiteral("--format and the shapes choose the script's form; they do not "
                              "go with --show other than script");
    if (context.verify)
        return QStringLiteral("--verify checks the default matlab script; it does not go with "
                              "--format, --split, --data or --compact");
    // Only the compact shape is refused with --directed; the expanded, split and data shapes write
    // their terms from the directed trees when it is given.
    if (compact && context.directed)
        return QStringLiteral("--compact is complete also for one-way steps; --directed does "
                              "not apply to it");
    // writeData builds both paths from the output path and dereferences it unchecked, so the data
    // shape must not get through without a file: -o out/k.m gives out/k.m and out/k.terms.
    if (data && !context.toFile)
        return QStringLiteral("--data writes two files, the function and its .terms data: "
                              "give -o FILE");
    return std::nullopt;
}

} // namespace lorimel::cli
