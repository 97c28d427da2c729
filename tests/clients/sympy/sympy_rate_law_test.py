"""Checks lorimel-cli --rate-law against SymPy's null space of the rate matrix, exactly, on the
rate-law examples and on random mechanisms with concentrations.
Usage: /usr/bin/python3 sympy_rate_law_test.py LORIMEL_CLI EXAMPLES_DIR"""

import os
import random
import subprocess
import sys
import tempfile


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sympy_rate_law as reference  # noqa: E402

EXAMPLES = [
    ("ordered_bi_bi", "P"),
    ("ordered_bi_bi", "3:4"),
    ("theorell_chance", "2:3"),
    ("ping_pong_bi_bi", "Q"),
    ("ordered_uni_bi", "P"),
    ("random_bi_bi", "5:1,6:1"),
    ("random_bi_bi", "P"),
    ("ordered_bi_bi_irreversible", "4:1"),
]


def check(cli, path, step):
    text = subprocess.run([cli, "--rate-law", step, path], check=True, capture_output=True).stdout
    lines = reference.read_mechanism(path)
    expected, constants, species = reference.null_space_velocity(lines, step)
    n, d = expected
    N, D = reference.run_rate_law_text(text.decode("latin-1"), lines, constants, species, n.ring)
    # N/D equals n/d exactly.
    if N * d != n * D:
        return "v differs from the null space's"
    return None


def random_mechanism(rng):
    n = rng.randint(2, 4)
    lines = []
    names = 0
    for a in range(1, n + 1):
        for b in range(a + 1, n + 1):
            if rng.random() < 0.7 or b == a + 1:
                for x, y in ((a, b), (b, a)):
                    if rng.random() < 0.85 or (x, y) == (a, b):
                        names += 1
                        field = "k%d" % names
                        while rng.random() < 0.35:
                            field += "*" + rng.choice("ABPQ")
                        lines.append("%d %d %s" % (x, y, field))
    rng.shuffle(lines)
    return lines


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    failures = 0
    for name, step in EXAMPLES:
        problem = check(cli, os.path.join(examples, name + ".txt"), step)
        if problem:
            print("FAIL %s %s: %s" % (name, step, problem))
            failures += 1
    rng = random.Random(11)
    checked = 0
    with tempfile.TemporaryDirectory() as work:
        while checked < 25:
            lines = random_mechanism(rng)
            path = os.path.join(work, "mechanism%d.txt" % checked)
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            first = lines[0].split(" ")
            step = first[0] + ":" + first[1]
            try:
                problem = check(cli, path, step)
            except AssertionError:
                continue  # no unique steady state
            checked += 1
            if problem:
                print("FAIL random %s (%s): %s" % (lines, step, problem))
                failures += 1
    print("sympy rate laws: %d examples and %d random mechanisms, %d failed"
          % (len(EXAMPLES), checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
