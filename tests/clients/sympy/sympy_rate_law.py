"""The steady-state velocity of a mechanism by SymPy's null space of its rate matrix: an
independent route to the rate law that lorimel-cli --rate-law writes, and the reference the
rate-law benchmark times it against.

A mechanism file has one transition per line, "FROM TO FIELD", FIELD a rate constant with
concentrations, k1*A*B. A name on several lines is one symbol."""

import re

import sympy
from sympy.polys.matrices import DomainMatrix


def read_mechanism(path):
    lines = []
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").splitlines():
            fields = raw.strip(" \t\"").split(" ")
            factors = fields[2].split("*")
            lines.append((int(fields[0]), int(fields[1]), factors[0], factors[1:]))
    return lines


def species_steps(lines, species):
    """The steps where `species` forms: it binds on one direction of a step, forms on the other."""
    steps = []
    carried = {}
    for a, b, _, names in lines:
        if a != b:
            carried.setdefault((a, b), 0)
            carried[(a, b)] = max(carried[(a, b)], names.count(species))
    for (a, b), power in sorted(carried.items()):
        if power and not carried.get((b, a)):
            steps.append((b, a, power))
    return steps


def selected_steps(lines, step):
    if ":" not in step:
        return species_steps(lines, step)
    return [tuple(int(x) for x in s.split(":")) + (1,) for s in step.split(",")]


def null_space_velocity(lines, step):
    """v = sum of weight * (rate(F->T) p_F - rate(T->F) p_T) with p the normalised null vector
    of the transposed rate matrix, as a pair (numerator, denominator) of polynomials in SymPy's
    sparse ring of the symbols (not cancelled), and the symbols of the constants and species."""
    n = max(max(a, b) for a, b, _, _ in lines)
    constants = {}
    species = {}
    Q = sympy.zeros(n, n)
    for a, b, constant, names in lines:
        k = constants.setdefault(constant, sympy.Symbol("k_" + str(len(constants))))
        rate = k
        for name in names:
            rate *= species.setdefault(name, sympy.Symbol("c_" + str(len(species))))
        if a != b:
            Q[a - 1, b - 1] += rate
    for i in range(n):
        Q[i, i] = -sum(Q[i, j] for j in range(n) if j != i)
    # The null space over the field of rational functions of the symbols, where SymPy's
    # fraction-free elimination keeps every entry reduced.
    M = DomainMatrix.from_Matrix(Q.T).to_field()
    basis = M.nullspace()
    assert basis.shape[0] == 1, "the mechanism has no unique steady state"
    field = basis.domain
    entries = basis.to_list()[0]
    # Scaled to polynomials by the least common multiple of the denominators.
    common = entries[0].denom
    for entry in entries[1:]:
        common = common.lcm(entry.denom)
    p = [entry.numer * common.exquo(entry.denom) for entry in entries]
    ring = common.ring
    numerator = ring.zero
    for a, b, weight in selected_steps(lines, step):
        numerator += weight * (ring.from_expr(Q[a - 1, b - 1]) * p[a - 1] -
                               ring.from_expr(Q[b - 1, a - 1]) * p[b - 1])
    v = (numerator, sum(p, ring.zero))
    return v, constants, species


def run_rate_law_text(text, lines, constants, species, ring):
    """Runs the statements of RateLaw(K, C) up to N and D with K and C the mechanism's symbols
    as elements of `ring` (sparse polynomials, fast to multiply); returns N and D."""
    def element(symbol):
        return ring.from_expr(symbol)
    K = []
    for _, _, constant, _ in lines:
        K.append(element(constants[constant]))
    order = []
    for _, _, _, names in lines:
        for name in names:
            if name not in order:
                order.append(name)
    C = [element(species[name]) for name in order]
    values = {}
    for line in text.split("\n"):
        code = line.split("%")[0].strip()
        if not code or code == "end" or code.startswith("function"):
            continue
        name, expression = code.rstrip(";").split(" = ", 1)
        if name == "v":
            continue
        expression = re.sub(r"\bK\((\d+)\)", lambda m: "K[%d]" % (int(m.group(1)) - 1), expression)
        expression = re.sub(r"\bC\((\d+)\)", lambda m: "C[%d]" % (int(m.group(1)) - 1), expression)
        expression = expression.replace("^", "**")
        value = eval(expression, {"K": K, "C": C}, values)
        values[name] = value if hasattr(value, "ring") else ring(value)
    return values["N"], values["D"]
