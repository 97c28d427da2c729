"""Checks lorimel-cli --parameters against SymPy: for each textbook mechanism, the velocity comes
from SymPy's null space of the rate matrix, and every constant's printed value, every Haldane
relation and Cleland's form must equal what SymPy's own coefficients give.
Usage: /usr/bin/python3 sympy_parameters_test.py LORIMEL_CLI EXAMPLES_DIR"""

import os
import re
import subprocess
import sys
import tempfile

import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sympy_rate_law as reference  # noqa: E402

# (name, the file under EXAMPLES_DIR/rate_laws or the mechanism's lines, step, the constants
# the text must define in this order).
REVERSIBLE_BI_BI = "V1 V2 Keq K_A K_B K_P K_Q K_iA K_iB K_iP K_iQ"
CASES = [
    ("reversible Michaelis-Menten",
     ["1 2 k1*S", "2 1 k2", "2 3 k3", "3 2 k4", "3 1 k5", "1 3 k6*P"], "P",
     "V1 V2 Keq K_S K_P"),
    ("irreversible Michaelis-Menten", ["1 2 k1*S", "2 1 k2", "2 3 k3", "3 1 k4"], "3:1",
     "V1 K_S"),
    ("ordered uni-bi", "ordered_uni_bi", "P", "V1 V2 Keq K_A K_P K_Q K_iP K_iQ"),
    ("ordered bi-bi", "ordered_bi_bi", "P", REVERSIBLE_BI_BI),
    ("irreversible ordered bi-bi", "ordered_bi_bi_irreversible", "4:1",
     "V1 K_A K_B K_iA K_iB K_is_P K_ii_P"),
    ("Theorell-Chance", "theorell_chance", "2:3", REVERSIBLE_BI_BI),
    ("ping-pong bi-bi", "ping_pong_bi_bi", "Q", REVERSIBLE_BI_BI),
]

ROW = re.compile(r"^(\S+)\s+(-?)([ND]_\w+) / ([ND]_\w+)\s+(\S.*)$")
OTHER = re.compile(r"^\s+not (-?)([ND]_\w+) / ([ND]_\w+) = (\S.*)$")


def expression(text, symbols):
    """The text (names, *, /, ^, +, -, parentheses) as a SymPy expression, every name a symbol
    of `symbols` (made when new), so that names such as Q or E stay plain symbols."""
    for name in re.findall(r"[A-Za-z_]\w*", text):
        symbols.setdefault(name, sympy.Symbol(name))
    return sympy.parse_expr(text.replace("^", "**"), local_dict=dict(symbols))


def coefficients(polynomial, species, named):
    """{monomial as ((species name, power), ...) by name: its coefficient}, `species` the
    (name, symbol) pairs by name and `named` the symbols of the null space renamed."""
    poly = sympy.Poly(polynomial.as_expr().subs(named), *[s for _, s in species])
    result = {}
    for powers, coefficient in poly.as_dict().items():
        monomial = tuple((name, p) for (name, _), p in zip(species, powers) if p)
        result[monomial] = coefficient
    return result


def monomial_of(label, species_names):
    """The monomial a coefficient's label names: D_1 the constant term, D_A_B2 A*B^2."""
    if label == "1":
        return ()
    factors = []
    for part in label.split("_"):
        name = max((s for s in species_names if part.startswith(s)), key=len)
        rest = part[len(name):].lstrip("p")
        factors.append((name, int(rest) if rest else 1))
    return tuple(sorted(factors))


def check(cli, path, step, expected_names):
    lines = reference.read_mechanism(path)
    (n, d), constants, species = reference.null_space_velocity(lines, step)
    names = {}
    named = {}
    for name, symbol in constants.items():
        names[name] = sympy.Symbol(name)
        named[symbol] = names[name]
    for name, symbol in species.items():
        names[name] = sympy.Symbol(name)
        named[symbol] = names[name]
    by_name = sorted((name, names[name]) for name in species)
    sums = {"N": coefficients(n, by_name, named), "D": coefficients(d, by_name, named)}

    def ratio(negated, top, bottom):
        value = []
        for label in (top, bottom):
            side, monomial = label[0], monomial_of(label[2:], species)
            value.append(sums[side].get(monomial, sympy.Integer(0)))
        return sympy.cancel((-1 if negated else 1) * value[0] / value[1])

    result = subprocess.run([cli, "--parameters", step, path], capture_output=True)
    if result.returncode != 0 or result.stderr:
        return ["exit %d: %s" % (result.returncode, result.stderr.decode("latin-1"))]
    text = result.stdout.decode("latin-1").split("\n")
    problems = []
    values = {}
    defined = []
    start = text.index(next(t for t in text if t.startswith("Constant  Definition")))
    for line in text[start + 1:]:
        row, other = ROW.match(line), OTHER.match(line)
        if row:
            name, negated, top, bottom, printed = row.groups()
            defined.append(name)
            value = values[sympy.Symbol(name)] = ratio(negated == "-", top, bottom)
        elif other:
            # Another ratio the rule allows for the constant above: printed as its own value,
            # which differs from the one taken.
            negated, top, bottom, printed = other.groups()
            value = ratio(negated == "-", top, bottom)
            if sympy.cancel(value - values[sympy.Symbol(name)]) == 0:
                problems.append("%s: not %s%s / %s has the value taken" % (name, negated, top,
                                                                          bottom))
        else:
            break
        if sympy.cancel(expression(printed, dict(names)) - value) != 0:
            problems.append("%s = %s%s / %s is printed %s, SymPy has %s" %
                            (name, negated, top, bottom, printed, value))
    if defined != expected_names.split():
        problems.append("constants %s, expected %s" % (" ".join(defined), expected_names))

    symbols = dict(names)
    for name in defined:
        symbols[name] = sympy.Symbol(name)
    haldane = [t.strip() for t in text if t.startswith("  Keq = ")]
    for relation in haldane:
        right = expression(relation.split("=", 1)[1], symbols).subs(values)
        if sympy.cancel(right - values[sympy.Symbol("Keq")]) != 0:
            problems.append("the Haldane relation %s does not hold" % relation)
    if "Keq" in defined and not haldane:
        problems.append("no Haldane relation")

    form = text.index("Cleland's form:")
    body = []
    for line in text[form + 1:]:
        if not line.strip():
            break
        body.append(line.strip())
    cleland = expression(" ".join(body).split("=", 1)[1], symbols).subs(values)
    velocity = n.as_expr().subs(named) / d.as_expr().subs(named)
    if sympy.cancel(cleland - velocity) != 0:
        problems.append("Cleland's form is not SymPy's v")
    return problems


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, mechanism, step, expected_names in CASES:
            if isinstance(mechanism, list):
                path = os.path.join(work, "mechanism.txt")
                with open(path, "w") as f:
                    f.write("\n".join(mechanism) + "\n")
            else:
                path = os.path.join(examples, "rate_laws", mechanism + ".txt")
            for problem in check(cli, path, step, expected_names):
                print("FAIL %s (%s): %s" % (name, step, problem))
                failures += 1
    print("sympy parameters: %d mechanisms, %d problems" % (len(CASES), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
