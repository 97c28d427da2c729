"""Checks lorimel-cli --rate-law --rapid-equilibrium against SymPy: the limit of the null space's
steady-state velocity as the fast constants grow as F * k (F to infinity, the ratio of the leading
coefficients in F), exactly as rational functions, on the rapid-equilibrium examples and on
random mechanisms with random fast links.
Usage: /usr/bin/python3 sympy_rapid_equilibrium_test.py LORIMEL_CLI EXAMPLES_DIR"""

import os
import random
import subprocess
import sys
import tempfile

import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sympy_rate_law as reference  # noqa: E402

# Each example, its velocity, its fast links, and for a cycle of fast links the constant that
# detailed balance sets (the reverse constant of the link that closes the cycle) as a function
# of the others' names.
EXAMPLES = [
    ("henri_michaelis_menten", "2:3", "1:2,1:3", {}),
    ("ordered_bi_bi", "3:1", "1:2,2:3", {}),
    ("ordered_bi_bi", "1:2", "1:2,2:3", {}),
    ("ordered_bi_bi_a_fast", "P", "1:2", {}),
    ("ordered_bi_bi_a_fast", "2:3", "2:3,3:4", {}),
    ("transporter", "2:3", "1:2,3:4", {}),
    ("random_bi_bi", "4:1", "1:2,1:3,2:4,3:4",
     {"k8": lambda k: k["k2"] * k["k6"] * k["k7"] * k["k3"] / (k["k1"] * k["k5"] * k["k4"])}),
]


def fast_constants(lines, fast):
    pairs = set()
    for link in fast.split(","):
        a, b = (int(x) for x in link.split(":"))
        pairs.add((min(a, b), max(a, b)))
    return {constant for a, b, constant, _ in lines if (min(a, b), max(a, b)) in pairs}


def check(cli, path, step, fast, balanced):
    text = subprocess.run([cli, "--rate-law", step, "--rapid-equilibrium", fast, path],
                          check=True, capture_output=True).stdout
    lines = reference.read_mechanism(path)
    (n, d), constants, species = reference.null_space_velocity(lines, step)
    N, D = reference.run_rate_law_text(text.decode("latin-1"), lines, constants, species, n.ring)
    F = sympy.Symbol("F", positive=True)
    growing = {constants[name]: F * constants[name] for name in fast_constants(lines, fast)}
    named = {name: symbol for name, symbol in constants.items()}
    detailed = {named[name]: rule(named) for name, rule in balanced.items()}

    def leading(polynomial):
        expression = polynomial.as_expr().subs(growing, simultaneous=True)
        expression = sympy.together(expression.subs(detailed))
        numerator, denominator = sympy.fraction(expression)
        # The denominator of the detailed-balance constant holds no F.
        top = sympy.Poly(sympy.expand(numerator), F)
        return top.degree(), top.LC() / denominator

    degree_n, lead_n = leading(n)
    degree_d, lead_d = leading(d)
    if degree_n > degree_d:
        return "the null space's velocity grows without bound"
    limit = lead_n / lead_d if degree_n == degree_d else sympy.Integer(0)
    if sympy.cancel(limit - N.as_expr() / D.as_expr()) != 0:
        return "v differs from the limit of the null space's"
    return None


def random_case(rng):
    """A connected mechanism of 3 or 4 states, every link both ways, a forest of fast links with
    at least one slow link, and the flux of one of its links."""
    n = rng.randint(3, 4)
    links = [(rng.randint(1, b - 1), b) for b in range(2, n + 1)]
    for a in range(1, n + 1):
        for b in range(a + 1, n + 1):
            if (a, b) not in links and rng.random() < 0.4:
                links.append((a, b))
    lines = []
    names = 0
    for a, b in links:
        for x, y in ((a, b), (b, a)):
            names += 1
            field = "k%d" % names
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
    a, b = rng.choice(links)
    return lines, "%d:%d" % (a, b), ",".join(fast)


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    failures = 0
    for name, step, fast, balanced in EXAMPLES:
        path = os.path.join(examples, "rapid_equilibrium", name + ".txt")
        problem = check(cli, path, step, fast, balanced)
        if problem:
            print("FAIL %s %s fast %s: %s" % (name, step, fast, problem))
            failures += 1
    rng = random.Random(5)
    checked = 0
    with tempfile.TemporaryDirectory() as work:
        while checked < 20:
            lines, step, fast = random_case(rng)
            path = os.path.join(work, "mechanism%d.txt" % checked)
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            checked += 1
            problem = check(cli, path, step, fast, {})
            if problem:
                print("FAIL random %s (%s, fast %s): %s" % (lines, step, fast, problem))
                failures += 1
    print("sympy rapid equilibrium: %d examples and %d random mechanisms, %d failed"
          % (len(EXAMPLES), checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
