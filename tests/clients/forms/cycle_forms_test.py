"""The cycles' forms (--cycles --format matlab|python|sympy|latex) run by their real clients.

For every scheme of the table, at random values of its rate constants and species, each cycle's
Pi+, Pi-, J+, J- and J from the form equal the numbers that --cycles --values --format json
prints (relative 1e-10): in GNU Octave (CycleFluxes(K, C)), in Python (cycle_fluxes(K, C)) and
in SymPy (the module's expressions evaluated at the values). Each form's sigma times Pi+
over D is its J+. pdflatex compiles the LaTeX document, which the schemes of too many terms are refused.
The constraints of --cycles --constrain (JSON), evaluated in Python at random values of the free
constants (the species at 1), give values at which --check-detailed-balance finds every cycle in
balance; no chosen constant stands in any value, and named ones are chosen. A cycle closed one
way only is refused.

Usage: /usr/bin/python3 cycle_forms_test.py LORIMEL_CLI EXAMPLES_DIR
"""
import importlib.machinery
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import types

import sympy

TOLERANCE = 1e-10

# The schemes of examples/cycles, the three-state cycle, and one with parallel lines, a one-way
# step, a repeated rate constant and a squared species, written below.
SCHEMES = ["cycles/hill_five_state", "cycles/hill_eight_state", "cycles/antiporter_six_state",
           "cycles/two_site_cube", "cycles/channel_with_leak", "three_state_cycle"]
# Their sums are too long for a page: the LaTeX form refuses them.
LATEX_REFUSED = {"cycles/hill_eight_state", "cycles/two_site_cube"}
ODD = "1 2 k1*A\n2 1 k2\n1 2 k3*A*A\n2 3 k4\n3 1 k5\n3 2 k6*B\n1 3 k1\n3 4 k7\n4 3 k8\n4 1 k9\n"


def run(arguments):
    done = subprocess.run(arguments, capture_output=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} exited {done.returncode}: {done.stderr}")
    return done.stdout.decode()


def write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return path


def load_module(path, name):
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


def variables(file):
    """The rate constant of each line and the species in order of first appearance."""
    constants, species = [], []
    with open(file) as lines:
        for line in lines:
            factors = line.split()[2].split("*")
            constants.append(factors[0])
            species += [s for s in factors[1:] if s not in species]
    return constants, species


def close(got, want):
    return abs(got - want) <= TOLERANCE * max(abs(want), 1e-300)


def compare(client, got, cycles):
    """got: (pi_plus, pi_minus, sigma, flux_plus, flux_minus, net_flux), each by cycle."""
    problems = []
    if len(got[0]) != len(cycles):
        return [f"{client}: {len(got[0])} cycles, not {len(cycles)}"]
    keys = ["pi_plus", "pi_minus", None, "flux_plus", "flux_minus", "net_flux"]
    for c, cycle in enumerate(cycles):
        for k, key in enumerate(keys):
            if key is not None and not close(float(got[k][c]), cycle[key]):
                problems.append(f"{client}: cycle {cycle['states']} {key} {got[k][c]} != "
                                f"{cycle[key]}")
        # J- from sigma the same way, where Pi- is not 0: sigma is the sum the fluxes use.
        if cycle["pi_minus"] != 0 and not close(float(got[1][c]) * float(got[3][c]),
                                                float(got[0][c]) * float(got[4][c])):
            problems.append(f"{client}: cycle {cycle['states']} sigma does not fit")
    return problems


def check_constraints(cli, file, folder, named=None):
    constants, species = variables(file)
    names = list(dict.fromkeys(constants))
    option = ["--constrain=" + ",".join(named)] if named else ["--constrain"]
    constraints = json.loads(run([cli, "--cycles", *option, "--format", "json", file]))
    constraints = constraints["constraints"]
    chosen = [c["constant"] for c in constraints]
    problems = []
    if len(set(chosen)) != len(chosen):
        problems.append(f"constrain: a constant chosen twice: {chosen}")
    if named and any(n and n != c for n, c in zip(named, chosen)):
        problems.append(f"constrain: {chosen} are not the named {named}")
    # The species at 1, where the rates are the constants whose products the constraints match.
    value = {name: 10 ** random.uniform(-1, 1) for name in names}
    value.update({name: 1.0 for name in species})
    # The names K[i] stand for (line i + 1), for names that are no identifiers.
    scope = {name: value[name] for name in names + species if name.isidentifier()}
    for constraint in constraints:
        scope["K"] = [value[name] for name in constants]
        scope["C"] = [value[name] for name in species]
        for other in chosen:
            if other.isidentifier() and other in constraint["value_of"].replace("*", " ").replace(
                    "/", " ").replace("(", " ").replace(")", " ").split():
                problems.append(f"constrain: {other} stands in {constraint['value_of']}")
        value[constraint["constant"]] = eval(constraint["value_of"], {}, scope)
    values = write(os.path.join(folder, "balanced.txt"),
                   "".join(f"{name} = {value[name]!r}\n" for name in names + species))
    done = subprocess.run([cli, "--check-detailed-balance", "--values", values, file],
                          capture_output=True, text=True)
    if done.returncode != 0:
        problems.append(f"constrain {named}: not in balance: {done.stdout}")
    return problems


def check_one_way_refused(cli, file):
    done = subprocess.run([cli, "--cycles", "--constrain", file], capture_output=True, text=True)
    want = ("lorimel-cli: --constrain: cycle 1 3 4 has the one-way step 4 -> 1: no rate "
            "constant balances it\n")
    if done.returncode != 1 or done.stdout or done.stderr != want:
        return [f"constrain: the one-way cycle not refused: {done.stderr}"]
    return []


def check(cli, name, file, folder):
    constants, species = variables(file)
    names = list(dict.fromkeys(constants))
    value = {name: 10 ** random.uniform(-1, 1) for name in names + species}
    values = write(os.path.join(folder, "values.txt"),
                   "".join(f"{name} = {value[name]!r}\n" for name in names + species))
    cycles = json.loads(run([cli, "--cycles", "--values", values, "--format", "json",
                             file]))["cycles"]
    K = [value[name] for name in constants]
    C = [value[name] for name in species]
    problems = []

    python = load_module(write(os.path.join(folder, "cycles.py"),
                               run([cli, "--cycles", "--format", "python", file])), "cycles")
    problems += compare("python", python.cycle_fluxes(K, C), cycles)

    module = load_module(write(os.path.join(folder, "cycles_sympy.py"),
                               run([cli, "--cycles", "--format", "sympy", file])), "cycles_sympy")
    # The symbols replaced by 30-digit numbers, each product and sum then evaluated at once
    # (subs would rebuild sums of thousands of terms symbol by symbol).
    numbers = {symbol: sympy.Float(value[symbol.name], 30) for symbol in module.K + module.C}
    problems += compare("sympy", [[sympy.sympify(e).xreplace(numbers) for e in column]
                                  for column in (module.pi_plus, module.pi_minus, module.sigma,
                                                 module.flux_plus, module.flux_minus,
                                                 module.net_flux)], cycles)

    run([cli, "--cycles", "--format", "matlab", "-o", os.path.join(folder, "CycleFluxes.m"),
         file])
    script = (f"addpath('{folder}'); K = [{' '.join(repr(k) for k in K)}];"
              f" C = [{' '.join(repr(c) for c in C)}];"
              " [a, b, s, p, m, n] = CycleFluxes(K, C);"
              " printf('%.17g %.17g %.17g %.17g %.17g %.17g\\n', [a b s p m n]');")
    rows = [list(map(float, row.split()))
            for row in run(["octave-cli", "--no-history", "--norc", "--quiet", "--eval",
                            script]).splitlines()]
    problems += compare("octave", [[row[k] for row in rows] for k in range(6)], cycles)

    tex = os.path.join(folder, "cycles.tex")
    if name in LATEX_REFUSED:
        done = subprocess.run([cli, "--cycles", "--format", "latex", file], capture_output=True,
                              text=True)
        if done.returncode != 1 or done.stdout or "holds at most 1000 terms" not in done.stderr:
            problems.append("latex: not refused as it should be")
        return problems
    run([cli, "--cycles", "--format", "latex", "--document", "-o", tex, file])
    done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                           "cycles.tex"], cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        problems.append("latex: pdflatex fails: " + done.stdout[-400:])
    return problems


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    for client in ("octave-cli", "pdflatex"):
        if shutil.which(client) is None:
            print(f"{client} is missing: scripts/install-deps.sh --tests installs it",
                  file=sys.stderr)
            return 1
    random.seed(13)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        files = [(name, os.path.join(examples, name + ".txt")) for name in SCHEMES]
        files.append(("odd", write(os.path.join(work, "odd.txt"), ODD)))
        for name, file in files:
            folder = os.path.join(work, name.replace("/", "_"))
            os.makedirs(folder)
            try:
                problems = check(cli, name, file, folder)
                if name == "odd":
                    problems += check_one_way_refused(cli, file)
                else:
                    problems += check_constraints(cli, file, folder)
            except (RuntimeError, ValueError, SyntaxError, NameError, KeyError) as error:
                problems = [f"{type(error).__name__}: {error}"]
            failures += [f"{name}: {p}" for p in problems]
        # Constants named for the cycles of the cube, the default where a name is empty.
        cube = os.path.join(examples, "cycles/two_site_cube.txt")
        for named in (["k43", "k87", "", "k57", "k68"], ["", "", "k26"]):
            failures += [f"cube: {p}" for p in check_constraints(cli, cube, work, named)]
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(SCHEMES) + 1} schemes, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
