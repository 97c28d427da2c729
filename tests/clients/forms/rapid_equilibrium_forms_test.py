"""Runs the --format fractions with fast links in their clients (Python, SymPy and GNU Octave)
and checks them against the full steady state of the rate matrix as the fast lines' constants
grow with their ratios fixed, on the rapid-equilibrium examples and on random mechanisms with
random forests of fast links; the fractions must sum to 1.
A LaTeX document of each is compiled by pdflatex.
Usage: /usr/bin/python3 rapid_equilibrium_forms_test.py LORIMEL_CLI EXAMPLES_DIR"""

import os
import random
import re
import subprocess
import sys
import tempfile

import numpy
import sympy

# Each example, its fast links (None where a reaction file marks its own fast steps), and for a
# cycle of fast links the constant that detailed balance sets from the others.
EXAMPLES = [
    ("henri_michaelis_menten.txt", "1:2,1:3", {}),
    ("ordered_bi_bi.txt", "1:2,2:3", {}),
    ("ordered_bi_bi.txt", "2:3", {}),
    ("ordered_bi_bi_a_fast.txt", "1:2", {}),
    ("ordered_bi_bi_a_fast.txt", "2:3,3:4", {}),
    ("transporter.txt", "1:2,3:4", {}),
    ("random_bi_bi.txt", "1:2,1:3,2:4,3:4",
     {"k8": lambda k: k["k2"] * k["k6"] * k["k7"] * k["k3"] / (k["k1"] * k["k5"] * k["k4"])}),
    ("henri_michaelis_menten_reactions.txt", None, {}),
    ("ordered_bi_bi_a_fast_reactions.txt", None, {}),
    ("random_bi_bi_reactions.txt", None,
     {"K_A": lambda k: k["K_iA"] * k["K_B"] / k["K_iB"]}),
]

FACTORS = [1e6, 1e7, 1e8, 1e9]


def run(cli, *arguments):
    return subprocess.run([cli, *arguments], check=True, capture_output=True).stdout.decode()


def numbered_lines(cli, path):
    """The numbered lines as (from, to, constant, species list)."""
    lines = []
    for line in run(cli, "--show", "mechanism", path).splitlines():
        a, b, field = line.split()
        parts = field.split("*")
        lines.append((int(a), int(b), parts[0], parts[1:]))
    return lines


def fast_lines(path, lines, fast):
    """By line, whether it is fast: the lines of the named links, or a reaction file's fast
    steps, whose lines come in the file's order, the forward one first."""
    if fast is not None:
        pairs = {tuple(sorted(int(x) for x in link.split(":"))) for link in fast.split(",")}
        return [tuple(sorted((a, b))) in pairs for a, b, _, _ in lines]
    marks = []
    with open(path) as f:
        for text in f:
            text = text.split("#")[0].strip()
            if not text or text.startswith("enzyme:"):
                continue
            step, constants = text.split(":", 1)
            is_fast = constants.split()[0] == "fast"
            marks += [is_fast] * (2 if "<=>" in step else 1)
    assert len(marks) == len(lines), path
    return marks


def steady_state(lines, values, concentrations, fast, factor):
    n = max(max(a, b) for a, b, _, _ in lines)
    matrix = numpy.zeros((n, n))
    for (a, b, constant, species), is_fast in zip(lines, fast):
        rate = values[constant] * (factor if is_fast else 1.0)
        for s in species:
            rate *= concentrations[s]
        matrix[b - 1, a - 1] += rate
        matrix[a - 1, a - 1] -= rate
    # The null vector normalised to sum 1: one balance row replaced by the sum.
    system = matrix.copy()
    system[0, :] = 1.0
    right = numpy.zeros(n)
    right[0] = 1.0
    return numpy.linalg.solve(system, right)


def octave_fractions(script, k, c, work):
    with open(os.path.join(work, "Expression.m"), "w") as f:
        f.write(script)
    call = "[E F D] = Expression([%s], [%s]); printf('%%.17g\\n', F, sum(E) - D);" % (
        " ".join(repr(x) for x in k), " ".join(repr(x) for x in c))
    text = subprocess.run(["octave", "--no-gui", "--norc", "--quiet", "--eval", call], cwd=work,
                          check=True, capture_output=True).stdout.decode()
    numbers = [float(x) for x in text.split()]
    assert abs(numbers[-1]) < 1e-12, "octave: D is not the sum of E"
    return numbers[:-1]


def python_fractions(script, k, c):
    scope = {}
    exec(script, scope)
    e, f, d = scope["expression"](k, c)
    assert abs(sum(e) - d) <= 1e-12 * abs(d), "python: D is not the sum of E"
    return f


def sympy_fractions(script, k, c):
    scope = {}
    exec(script, scope)
    values = {}
    for symbol, value in zip(scope["K"], k):
        if isinstance(symbol, sympy.Symbol):
            values[symbol] = value
    for symbol, value in zip(scope["C"], c):
        values[symbol] = value
    assert sympy.simplify(sympy.Add(*scope["F"]) - 1) == 0, "sympy: F does not sum to 1"
    return [float(f.subs(values)) for f in scope["F"]]


def check(cli, path, fast, balanced, rng, work):
    option = [] if fast is None else ["--rapid-equilibrium", fast]
    lines = numbered_lines(cli, path)
    marks = fast_lines(path, lines, fast)
    species = []
    for _, _, _, names in lines:
        species += [s for s in names if s not in species]
    values = {constant: rng.uniform(0.5, 2.0) for _, _, constant, _ in lines}
    values["1"] = 1.0
    for constant, rule in balanced.items():
        values[constant] = rule(values)
    concentrations = {s: rng.uniform(0.5, 2.0) for s in species}
    k = [values[constant] for _, _, constant, _ in lines]
    c = [concentrations[s] for s in species]

    forms = {
        "python": python_fractions(run(cli, "--format", "python", *option, path), k, c),
        "sympy": sympy_fractions(run(cli, "--format", "sympy", *option, path), k, c),
        "octave": octave_fractions(run(cli, "--format", "matlab", *option, path), k, c, work),
    }
    problems = []
    for form, fractions in forms.items():
        if abs(sum(fractions) - 1.0) > 1e-12:
            problems.append("%s: the fractions sum to %r" % (form, sum(fractions)))
        for factor in FACTORS:
            full = steady_state(lines, values, concentrations, marks, factor)
            # The full steady state nears the limit as 1/factor.
            error = max(abs(a - b) for a, b in zip(full, fractions))
            if error > 100.0 / factor + 1e-8:
                problems.append("%s: %r from the full steady state at the fast constants "
                                "times %g" % (form, error, factor))
    latex = run(cli, "--format", "latex", "--document", *option, path)
    with open(os.path.join(work, "fractions.tex"), "w") as f:
        f.write(latex)
    compiled = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                               "fractions.tex"], cwd=work, capture_output=True)
    if compiled.returncode != 0:
        problems.append("latex: pdflatex fails")
    return problems


def random_case(rng):
    """A connected mechanism of 3 to 5 states, every link both ways and some with a parallel
    line, and a forest of fast links that leaves a slow link."""
    n = rng.randint(3, 5)
    links = [(rng.randint(1, b - 1), b) for b in range(2, n + 1)]
    for a in range(1, n + 1):
        for b in range(a + 1, n + 1):
            if (a, b) not in links and rng.random() < 0.4:
                links.append((a, b))
    lines = []
    for a, b in links:
        for x, y in [(a, b), (b, a)] + ([(a, b)] if rng.random() < 0.2 else []):
            field = "k%d" % (len(lines) + 1)
            if rng.random() < 0.4:
                field += "*" + rng.choice("ABP")
            lines.append("%d %d %s" % (x, y, field))
    root = list(range(n + 1))

    def find(s):
        while root[s] != s:
            s = root[s]
        return s
    fast = []
    for a, b in links:
        if rng.random() < 0.5 and find(a) != find(b) and len(fast) + 1 < len(links):
            root[find(a)] = find(b)
            fast.append("%d:%d" % (a, b))
    if not fast:
        fast.append("%d:%d" % links[0])
    return lines, ",".join(fast)


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    rng = random.Random(11)
    failures = 0
    for name, fast, balanced in EXAMPLES:
        path = os.path.join(examples, "rapid_equilibrium", name)
        with tempfile.TemporaryDirectory() as work:
            for problem in check(cli, path, fast, balanced, rng, work):
                print("FAIL %s fast %s: %s" % (name, fast or "(the file's)", problem))
                failures += 1
    randoms = 15
    for _ in range(randoms):
        lines, fast = random_case(rng)
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "mechanism.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            for problem in check(cli, path, fast, {}, rng, work):
                print("FAIL random %s fast %s: %s" % (lines, fast, problem))
                failures += 1
    print("rapid-equilibrium forms: %d examples and %d random mechanisms, %d failures"
          % (len(EXAMPLES), randoms, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
