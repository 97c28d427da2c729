#pragma once

#include "expressions/printers/language_names.h"

#include <QString>

namespace lorimel::cli {

// The language and shape of the script lorimel-cli writes. The default, MATLAB in the expanded
// shape, is the window's script byte for byte.
struct OutputForm {
    enum class Shape { Expanded, Split, Data, Compact };
    OutputLanguage language = OutputLanguage::Matlab;
    Shape shape = Shape::Expanded;
    bool wholeDocument = false; // LaTeX: a document of its own instead of a fragment
    bool sbml = false;          // --format sbml: the mechanism as an SBML model, no script
    QString valuesPath;         // --values FILE of the sbml form; empty without it

    bool isDefault() const {
        return !sbml && language == OutputLanguage::Matlab && shape == Shape::Expanded;
    }
};

} // namespace lorimel::cli
