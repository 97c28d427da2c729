#pragma once

#include "cli_options.h"
#include "opened_mechanism.h"
#include "sbml/sbml_model.h"

#include <cstdio>

namespace lorimel::cli {

// The modes of lorimel-cli, one function each, in files of their own (<mode>_command.cpp).
// Each works on a mechanism that deriveCommand has opened (and, where the mode runs, checked
// with requireModel), reports problems on `err` and returns the exit status.

// --show input, links, kinetic, count or patterns: the text of that panel on `out`, or with -o
// in that file.
int showCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err);

// The script (default or --directed) on `out`, as it is made.
int scriptCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err);

// -o FILE: the script saved as the window's Save saves it, replacing FILE only once it is whole.
int outputCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err);

// --verify: the script checked numerically against the steady state; the report on `out`, or
// with -o in that file.
int verifyCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err);

// --rate-law STEP: the rate law as RateLaw(K, C) on `out` (or with -o in that file, the same
// bytes), or with --verify its numerical check; with --format sbml the model of its net
// reaction. A malformed rate field is "Invalid Input File" with its line (exit 1); a STEP that
// does not fit the mechanism is a usage error (exit 2); nothing is written then.
int rateLawCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                   std::FILE* err);

// --parameters STEP: the kinetic parameters of STEP's velocity as text (kineticParametersText)
// on `out`, or with -o in that file. Errors as for --rate-law; a velocity with no forward term
// has no V1 and is a usage error (exit 2) that says so.
int parametersCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                      std::FILE* err);

// --diagram OUT: the diagram of the mechanism laid out by Graphviz and written to OUT in the
// format of its extension, replacing OUT only once the whole file is written.
int diagramCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* err);

// --format sbml: the mechanism as an SBML model on `out`, or with -o in that file, the values
// from --values FILE. A values file that cannot be read or parsed, a malformed rate field or a
// name that is no SBML identifier is reported (exit 1) and nothing is written.
int sbmlCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                std::FILE* err);

// --cycles: every cycle (or past 100,000 the independent set) with its products and force, and
// with --values their numbers and fluxes, the state fractions and the steps' net fluxes, as
// text or JSON; with --format LANG their products, flux-diagram sums and fluxes as functions of
// K and C (writeCycleForm); --check-detailed-balance: the independent cycles whose force does not
// vanish at the values (exit 1 when there are any). On `out`, or with -o in that file. A malformed
// rate field or values file is reported (exit 1) and nothing is written.
int cyclesCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                  std::FILE* err);

// The values of --values FILE into `values` (none without it). A file that cannot be read or
// parsed is reported on `err`; returns false then.
bool readSbmlValues(const CliOptions& options, SbmlValues& values, std::FILE* err);

// Whether any link is fast: --rapid-equilibrium is given or the file marks fast steps.
bool hasFastLinks(const CliOptions& options, const OpenedMechanism& mechanism);

// --format matlab, python, sympy or latex with fast links: every form's steady-state fraction
// at the rapid-equilibrium limit (equilibriumFractionSums) as E, F and D in that language, on
// `out` or with -o in that file. --split, --data and --compact and links that do not fit are
// usage errors (exit 2); a malformed rate field or a name no variable can take is reported
// (exit 1); nothing is written then.
int equilibriumFormCommand(const CliOptions& options, OpenedMechanism& mechanism, std::FILE* out,
                           std::FILE* err);

// The script of the chosen route, handed to `sink` as it is made.
void writeChosenScript(const CliOptions& options, Workspace& workspace, ByteSink& sink);

} // namespace lorimel::cli
