"""The kinetic parameters as code (--parameters STEP --format ...) run by their real clients.

For every case of the table, Cleland's form evaluated from the constants gives the rate law's v:
in GNU Octave, ClelandRateLaw(KineticParameters(K), C) against RateLaw(K, C); in Python,
cleland_rate_law(kinetic_parameters(K), C) against rate_law(K, C); both at random values
(relative 1e-9). In SymPy the module's v equals the rate law's v exactly at random rationals.
pdflatex compiles the LaTeX document.

Usage: /usr/bin/python3 parameters_forms_test.py LORIMEL_CLI EXAMPLES_DIR
"""
import importlib.machinery
import os
import random
import shutil
import subprocess
import sys
import tempfile
import types

import sympy

TOLERANCE = 1e-9
SETS = 3

# Every mechanism of examples/rate_laws and every reaction example with Cleland's constants, with
# the step whose velocity is taken. Terms that keep a ratio of coefficients (substrate_inhibition)
# and one-way velocities (the irreversible ones) are among them.
CASES = [
    ("rate_laws/ordered_bi_bi", "P"),
    ("rate_laws/ordered_bi_bi_irreversible", "4:1"),
    ("rate_laws/ordered_uni_bi", "P"),
    ("rate_laws/ping_pong_bi_bi", "Q"),
    ("rate_laws/theorell_chance", "2:3"),
    ("reactions/two_state_michaelis_menten", "P"),
    ("reactions/fumarase_two_state", "M"),
    ("reactions/dead_end_inhibitor", "P"),
    ("reactions/substrate_inhibition", "P"),
    ("reactions/ordered_bi_bi", "Q"),
    ("reactions/ordered_bi_bi_irreversible", "Q"),
    ("reactions/ordered_uni_bi", "Q"),
    ("reactions/ping_pong_bi_bi", "P"),
    ("reactions/theorell_chance", "P"),
]

# Random bi bi's velocity has several forward terms: no Cleland's form, so no code, exit 1.
REFUSED = [("rate_laws/random_bi_bi", "Q"), ("reactions/random_bi_bi", "P")]


def run(arguments):
    done = subprocess.run(arguments, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} exited {done.returncode}: {done.stderr}")
    return done.stdout


def load_module(path, name):
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


def write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return path


def check_python(cli, file, step, folder, lines, concentrations):
    law = load_module(write(os.path.join(folder, "law.py"),
                            run([cli, "--rate-law", step, "--format", "python", file])), "law")
    code = load_module(write(os.path.join(folder, "params.py"),
                             run([cli, "--parameters", step, "--format", "python", file])),
                       "params")
    for _ in range(SETS):
        K = [10 ** random.uniform(-1, 1) for _ in range(lines)]
        C = [10 ** random.uniform(-1, 1) for _ in range(concentrations)]
        want = law.rate_law(K, C)[0]
        got = code.cleland_rate_law(code.kinetic_parameters(K), C)
        if abs(got - want) > TOLERANCE * abs(want):
            return f"python: v = {got} in Cleland's form, {want} in rate_law"
    return None


def check_sympy(cli, file, step, folder):
    law = load_module(write(os.path.join(folder, "law_sympy.py"),
                            run([cli, "--rate-law", step, "--format", "sympy", file])),
                      "law_sympy")
    code = load_module(write(os.path.join(folder, "params_sympy.py"),
                             run([cli, "--parameters", step, "--format", "sympy", file])),
                       "params_sympy")
    if [str(k) for k in code.K] != [str(k) for k in law.K] or \
            [str(c) for c in code.C] != [str(c) for c in law.C]:
        return "sympy: the symbols K and C differ from the rate law's"
    values = {s: sympy.Rational(random.randint(1, 30), random.randint(1, 30))
              for s in set(law.K) | set(law.C)}
    if sympy.simplify(code.v.subs(values) - law.v.subs(values)) != 0:
        return "sympy: Cleland's form differs from v at rational values"
    return None


def check_octave(cli, file, step, folder, lines, concentrations):
    write(os.path.join(folder, "RateLaw.m"), run([cli, "--rate-law", step, file]))
    run([cli, "--parameters", step, "--format", "matlab", "-o", folder, file])
    script = (f"addpath('{folder}'); rand('seed', 7); worst = 0;"
              f"for s = 1:{SETS}, K = 10 .^ (2 * rand(1, {lines}) - 1);"
              f" C = 10 .^ (2 * rand(1, {concentrations}) - 1);"
              " want = RateLaw(K, C); got = ClelandRateLaw(KineticParameters(K), C);"
              " worst = max(worst, abs(got - want) / abs(want)); end;"
              " printf('%.3g\\n', worst);")
    worst = float(run(["octave-cli", "--no-history", "--norc", "--quiet", "--eval", script]))
    if not worst <= TOLERANCE:
        return f"octave: relative difference {worst}"
    return None


def check_latex(cli, file, step, folder):
    tex = os.path.join(folder, "parameters.tex")
    run([cli, "--parameters", step, "--format", "latex", "--document", "-o", tex, file])
    done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                           "parameters.tex"], cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        return "latex: pdflatex fails: " + done.stdout[-400:]
    return None


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    for client in ("octave-cli", "pdflatex"):
        if shutil.which(client) is None:
            print(f"{client} is missing: scripts/install-deps.sh --tests installs it",
                  file=sys.stderr)
            return 1
    random.seed(11)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, step in CASES:
            file = os.path.join(examples, name + ".txt")
            folder = os.path.join(work, name.replace("/", "_"))
            os.makedirs(folder)
            try:
                law = load_module(
                    write(os.path.join(folder, "sizes.py"),
                          run([cli, "--rate-law", step, "--format", "sympy", file])), "sizes")
                lines, concentrations = len(law.K), len(law.C)
                problems = [check_python(cli, file, step, folder, lines, concentrations),
                            check_sympy(cli, file, step, folder),
                            check_octave(cli, file, step, folder, lines, concentrations),
                            check_latex(cli, file, step, folder)]
            except (RuntimeError, ValueError, SyntaxError, NameError, KeyError) as error:
                problems = [f"{type(error).__name__}: {error}"]
            failures += [f"{name} {step}: {p}" for p in problems if p]
        for name, step in REFUSED:
            done = subprocess.run([cli, "--parameters", step, "--format", "python",
                                   os.path.join(examples, name + ".txt")],
                                  capture_output=True, text=True)
            if done.returncode != 1 or done.stdout or "is not defined" not in done.stderr:
                failures.append(f"{name} {step}: not refused as it should be")
    for failure in failures:
        print("FAIL", failure)
    print(f"parameters forms of {len(CASES)} velocities and {len(REFUSED)} refused: "
          f"{len(failures)} failures")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
