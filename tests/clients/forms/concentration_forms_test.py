"""The output forms of mechanisms whose rate fields carry concentrations, run by their clients.

A rate field k1*A*B is the rate constant k1 times the concentrations of A and B. For each case
every form is evaluated at random K (one entry per line) and C (one per species, in order of
first appearance): GNU Octave runs the MATLAB forms (split, data, compact), Debian's python3
imports the Python forms (expanded, data, compact) and the SymPy forms (expanded, compact), whose
symbols are replaced by the values. Each F must equal the steady state of the rate matrix built
here from the numbered lines, each rate its constant's K (from the constant's first line) times
its concentrations, to relative 1e-9. pdflatex compiles the LaTeX document. Where the file names
its states, the comments name them.

Usage: /usr/bin/python3 concentration_forms_test.py LORIMEL_CLI EXAMPLES_DIR
"""
import importlib.machinery
import os
import random
import subprocess
import sys
import tempfile
import types

import numpy
import sympy

TOLERANCE = 1e-9

# name, file (relative to EXAMPLES_DIR, or the lines of a file written here), states it names
CASES = [
    ("ordered_bi_bi", "reactions/ordered_bi_bi.txt", ["E", "EA", "EAB", "EQ"]),
    ("substrate_inhibition", "reactions/substrate_inhibition.txt", ["E", "ES", "EP", "ESS"]),
    # A stoichiometric number: two A bind at once (k1*A*A), and P and Q leave together.
    ("two_a", ["E + 2 A <=> EA2 : k1 k2", "EA2 + B <=> EA2B : k3 k4",
               "EA2B <=> E + P + Q : k5 k6"], ["E", "EA2", "EA2B"]),
    # A numbered file: parallel lines, a constant on two lines, a squared concentration.
    ("numbered", ["1 2 k1*A", "1 2 k9", "2 1 k2", "2 3 k3*A*A", "3 2 k4", "3 1 k5",
                  "1 3 k1*B", "3 1 k6*B*A"], []),
]


def run(arguments, **options):
    return subprocess.run(arguments, capture_output=True, text=True, **options)


def load_module(path, name):
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


class Mechanism:
    """The numbered lines with their constants and species, as the forms read them."""

    def __init__(self, numbered):
        self.lines = []
        self.constants = []
        self.species = []
        for text in numbered:
            a, b, field = text.split()
            factors = field.split("*")
            if factors[0] not in self.constants:
                self.constants.append(factors[0])
            for name in factors[1:]:
                if name not in self.species:
                    self.species.append(name)
            self.lines.append((int(a), int(b), factors[0], factors[1:]))
        self.states = max(max(a, b) for a, b, _, _ in self.lines)

    def constant_values(self, K):
        values = {}
        for (_, _, constant, _), value in zip(self.lines, K):
            values.setdefault(constant, value)
        return values

    def steady_state(self, K, C):
        """F from the null space of the rate matrix, each rate K times its concentrations."""
        values = self.constant_values(K)
        concentration = dict(zip(self.species, C))
        n = self.states
        Q = numpy.zeros((n, n))
        for a, b, constant, species in self.lines:
            rate = values[constant] * numpy.prod([concentration[s] for s in species])
            Q[b - 1, a - 1] += rate
            Q[a - 1, a - 1] -= rate
        _, _, vh = numpy.linalg.svd(Q)
        p = vh[-1]
        return p / p.sum()


def close(got, want):
    got, want = list(map(float, got)), list(map(float, want))
    return len(got) == len(want) and all(
        abs(g - w) <= TOLERANCE * max(abs(g), abs(w)) for g, w in zip(got, want))


class Checker:
    def __init__(self, cli, examples, work):
        self.cli = cli
        self.examples = examples
        self.work = work
        self.failures = []

    def write(self, arguments, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        result = run([self.cli] + arguments + ["-o", path])
        if result.returncode != 0 or result.stderr:
            self.failures.append(f"lorimel-cli {' '.join(arguments)}: status "
                                 f"{result.returncode}, {result.stderr.strip()}")
        with open(path, errors="replace") as text:
            return text.read()

    def octave_fractions(self, folders, K, C):
        values = lambda v: " ".join(repr(x) for x in v)
        program = ["format long;"]
        for folder in folders:
            program.append(
                f"cd('{folder}'); clear Expression; "
                f"evalc('[E, F, D] = Expression([{values(K)}], [{values(C)}]);'); "
                f"printf('%s', '{os.path.basename(folder)}'); printf(' %.17g', F); "
                "printf('\\n');")
        script = os.path.join(self.work, "fractions.m")
        with open(script, "w") as out:
            out.write("\n".join(program) + "\n")
        result = run(["octave-cli", "--no-history", "--norc", "--quiet", script])
        if result.returncode != 0:
            raise RuntimeError(f"octave-cli failed: {result.stderr}")
        fractions = {}
        for line in result.stdout.splitlines():
            fields = line.split()
            fractions[fields[0]] = [float(v) for v in fields[1:]]
        return fractions

    def check(self, name, source, states):
        here = os.path.join(self.work, name)
        os.makedirs(here)
        if isinstance(source, str):
            path = os.path.join(self.examples, source)
        else:
            path = os.path.join(here, "mechanism.txt")
            with open(path, "w") as out:
                out.write("\n".join(source) + "\n")
        shown = run([self.cli, "--show", "mechanism", path])
        if shown.returncode != 0:
            raise RuntimeError(f"{name}: --show mechanism failed: {shown.stderr}")
        mechanism = Mechanism([line for line in shown.stdout.splitlines() if line.strip()])

        matlab = {"split": ["--split"], "data": ["--data"], "compact": ["--compact"]}
        texts = {}
        for form, options in matlab.items():
            texts[form] = self.write(options + [path], os.path.join(here, form, "Expression.m"))
        python = {"python": [], "python_data": ["--data"], "python_compact": ["--compact"],
                  "sympy": [], "sympy_compact": ["--compact"]}
        for form, options in python.items():
            language = "sympy" if form.startswith("sympy") else "python"
            texts[form] = self.write(["--format", language] + options + [path],
                                     os.path.join(here, form, "expression.py"))
        texts["latex"] = self.write(["--format", "latex", "--document", path],
                                    os.path.join(here, "latex", "document.tex"))

        for form, text in texts.items():
            for state, state_name in enumerate(states, 1):
                if state_name not in text:
                    self.failures.append(f"{name} {form}: state {state} ({state_name}) unnamed")
            if form != "latex" and "C(1)" not in text and "C[0]" not in text:
                self.failures.append(f"{name} {form}: C is not described")

        generator = random.Random(name)
        K = [10 ** generator.uniform(-1, 1) for _ in mechanism.lines]
        C = [10 ** generator.uniform(-1, 1) for _ in mechanism.species]
        want = mechanism.steady_state(K, C)

        octave = self.octave_fractions([os.path.join(here, form) for form in matlab], K, C)
        for form in matlab:
            if not close(octave.get(form, []), want):
                self.failures.append(f"{name} {form} (Octave): F = {octave.get(form)}, "
                                     f"want {list(want)}")
        for form in python:
            module = load_module(os.path.join(here, form, "expression.py"), f"{name}_{form}")
            if form.startswith("sympy"):
                values = {}
                for symbol, value in zip(module.K, K):
                    values.setdefault(symbol, value)
                values.update(zip(module.C, C))
                F = [sympy.N(f.subs(values), 30) for f in module.F]
            else:
                _, F, _ = module.expression(K, C)
            if not close(F, want):
                self.failures.append(f"{name} {form}: F = {list(F)}, want {list(want)}")

        latex = run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "document.tex"],
                    cwd=os.path.join(here, "latex"))
        if latex.returncode != 0:
            self.failures.append(f"{name} latex: pdflatex failed:\n{latex.stdout[-2000:]}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cli, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        checker = Checker(cli, examples, work)
        for name, source, states in CASES:
            checker.check(name, source, states)
    for failure in checker.failures:
        print(failure)
    print(f"concentration forms: {len(CASES)} mechanisms, {len(checker.failures)} failures")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
