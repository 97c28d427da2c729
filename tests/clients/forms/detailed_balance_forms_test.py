"""The rate law and the script under --detailed-balance, run by their real clients.

For every scheme of the table, at random K (one value a line) and the species at 1: the SymPy
rate law's K, after its constraint lines, gives the constrained K at those values; at them
--check-detailed-balance finds every cycle in balance and --cycles --values gives J = 0 for
every cycle. The Python and the Octave rate laws with --detailed-balance, called with the
random K, give v = 0 (every step is in balance) and the same N and D as the rate law without it
at the constrained K. The Python, SymPy and MATLAB scripts with it give the fractions of the script
without it at the constrained K; the caller's K is left as it was.

Usage: /usr/bin/python3 detailed_balance_forms_test.py LORIMEL_CLI EXAMPLES_DIR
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

TOLERANCE = 1e-9

# (scheme, rate-law step, --constrain names or None). The 8-state schemes are left out: SymPy
# takes minutes over their rate laws once a constant stands as a ratio of the others.
SCHEMES = [("cycles/hill_five_state", "1:2", None),
           ("cycles/antiporter_six_state", "1:2", None),
           ("cycles/channel_with_leak", "L", None),
           ("cycles/channel_with_leak", "L", ["k12", "k13"]),
           ("cycles/hill_five_state", "2:3", ["", "k25"])]


def run(arguments):
    done = subprocess.run(arguments, capture_output=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(arguments)} exited {done.returncode}: {done.stderr}")
    return done.stdout.decode()


def write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return path


def load(folder, name, text):
    path = write(os.path.join(folder, name + ".py"), text)
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


def variables(file):
    constants, species = [], []
    with open(file) as lines:
        for line in lines:
            factors = line.split()[2].split("*")
            constants.append(factors[0])
            species += [s for s in factors[1:] if s not in species]
    return constants, species


def close(got, want, scale=1.0):
    return abs(got - want) <= TOLERANCE * max(abs(want), scale)


def vector(xs):
    return "[" + " ".join(repr(x) for x in xs) + "]"


def check(cli, file, step, named, folder):
    problems = []
    label = f"{os.path.basename(file)} {named}"
    constants, species = variables(file)
    option = ["--detailed-balance"] + (["--constrain=" + ",".join(named)] if named else [])
    K = [10 ** random.uniform(-1, 1) for _ in constants]
    C = [1.0 for _ in species]

    # The constrained K, from the SymPy rate law's K at the random values.
    sym = load(folder, "sym_law", run([cli, "--rate-law", step, *option, "--format", "sympy",
                                       file]))
    # Its Symbols are the names, each at its first line's value.
    at = {}
    for i, name in enumerate(constants):
        at.setdefault(sympy.Symbol(name), K[i])
    at.update({sympy.Symbol(name): 1.0 for name in species})
    balanced = [float(sympy.sympify(k).xreplace(at)) for k in sym.K]
    changed = [i for i in range(len(K)) if not close(balanced[i], K[i])]
    if not changed:
        problems.append(f"{label}: no constant of K is constrained")
    if named and not {n for n in named if n} <= {constants[i] for i in changed}:
        problems.append(f"{label}: lines {changed} changed, not those of {named}")

    first = {}
    for i, name in enumerate(constants):
        first.setdefault(name, balanced[i])
    values = write(os.path.join(folder, "balanced.txt"),
                   "".join(f"{n} = {v!r}\n" for n, v in first.items()) +
                   "".join(f"{s} = 1\n" for s in species))
    done = subprocess.run([cli, "--check-detailed-balance", "--values", values, file],
                          capture_output=True, text=True)
    if done.returncode != 0:
        problems.append(f"{label}: not in balance: {done.stdout}")
    cycles = json.loads(run([cli, "--cycles", "--values", values, "--format", "json", file]))
    for cycle in cycles["cycles"]:
        if abs(cycle["net_flux"]) > TOLERANCE:
            problems.append(f"{label}: cycle {cycle['states']} has J = {cycle['net_flux']}")

    # The Python rate law at the random K: v = 0, N and D those of the plain law at the
    # constrained K, and the caller's K untouched.
    law = load(folder, "law", run([cli, "--rate-law", step, *option, "--format", "python", file]))
    free = load(folder, "free", run([cli, "--rate-law", step, "--format", "python", file]))
    given = list(K)
    v, N, D = law.rate_law(given, C)
    _, N0, D0 = free.rate_law(balanced, C)
    if given != K:
        problems.append(f"{label}: the rate law changed the caller's K")
    if not close(N, N0, abs(D0)) or not close(D, D0):
        problems.append(f"{label}: python N, D = {N}, {D}, not {N0}, {D0}")
    if abs(v) > TOLERANCE:
        problems.append(f"{label}: python v = {v} in balance")

    # The same in Octave, the MATLAB rate law called with the random K.
    if shutil.which("octave"):
        write(os.path.join(folder, "RateLaw.m"),
              run([cli, "--rate-law", step, *option, file]))
        out = subprocess.run(["octave", "--no-gui", "--quiet", "--eval",
                              f"[v N D] = RateLaw({vector(K)}, {vector(C) if C else '[]'}); "
                              "printf('%.17g %.17g\\n', N, D);"],
                             cwd=folder, capture_output=True, text=True)
        got = [float(x) for x in out.stdout.split()] if out.returncode == 0 else []
        if len(got) != 2 or not close(got[0], N0, abs(D0)) or not close(got[1], D0):
            problems.append(f"{label}: octave N, D = {out.stdout!r} {out.stderr!r}, not {N0}, "
                            f"{D0}")

    # The scripts, where the fields are names: Python and SymPy.
    if not species:
        script = load(folder, "script", run([cli, *option, "--format", "python", file]))
        bare = load(folder, "bare", run([cli, "--format", "python", file]))
        _, F, _ = script.expression(list(K))
        _, F0, _ = bare.expression(balanced)
        if any(not close(f, f0) for f, f0 in zip(F, F0)):
            problems.append(f"{label}: python script F = {F}, not {F0}")
        if shutil.which("octave"):
            write(os.path.join(folder, "Expression.m"), run([cli, *option, file]))
            out = subprocess.run(["octave", "--no-gui", "--quiet", "--eval",
                                  f"[E F D] = Expression({vector(K)}); printf('F %.17g\\n', F);"],
                                 cwd=folder, capture_output=True, text=True)
            # The script echoes its assignments: the fractions are the lines marked F.
            F2 = [float(line.split()[1]) for line in out.stdout.splitlines()
                  if line.startswith("F ")] if out.returncode == 0 else []
            if len(F2) != len(F0) or any(not close(f, f0) for f, f0 in zip(F2, F0)):
                problems.append(f"{label}: octave script F = {out.stdout!r}, not {F0}")
        symbolic = load(folder, "sym_script", run([cli, *option, "--format", "sympy", file]))
        names = {str(s): s for e in symbolic.E for s in e.free_symbols}
        at = {names[n]: first[n] for n in names}
        # The tree sums at the values (xreplace, far quicker than subs on long sums), and F
        # from them.
        E1 = [float(e.xreplace(at)) for e in symbolic.E]
        F1 = [e / sum(E1) for e in E1]
        if any(not close(f, f0) for f, f0 in zip(F1, F0)):
            problems.append(f"{label}: sympy script F = {F1}, not {F0}")
        if set(names) & {constants[i] for i in changed}:
            problems.append(f"{label}: a constrained constant stands in the sympy script")
    return problems


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    random.seed(7)
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for scheme, step, named in SCHEMES:
            problems += check(cli, os.path.join(examples, scheme + ".txt"), step, named, folder)
    for problem in problems:
        print(problem)
    print(f"{len(SCHEMES)} schemes, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
