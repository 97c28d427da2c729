"""Every language and shape of lorimel-cli run by its real client, for every example mechanism.

GNU Octave runs the MATLAB forms (split, data, compact), Debian's python3 imports the Python forms
(expanded, data, compact; NumPy arrays as K too) and the SymPy forms (expanded, compact). Each
gives the same F as the default script, which Octave runs, at random rate constants (relative
1e-12); for mechanisms of at most five states the SymPy numerators equal the cofactors of the
rate matrix symbolically. Mechanisms with one-way steps are compared with the --directed script.
The Python and SymPy rate laws of examples/rate_laws give the velocity of the MATLAB one.

Usage: /usr/bin/python3 forms_test.py LORIMEL_CLI EXAMPLES_DIR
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

TOLERANCE = 1e-12
SETS = 3


def run(arguments, **options):
    return subprocess.run(arguments, capture_output=True, text=True, **options)


def read_mechanism(path):
    lines = []
    with open(path) as text:
        for line in text.read().replace("\r", "").split("\n"):
            if line.strip():
                fields = line.split()
                lines.append((int(fields[0]), int(fields[1]), fields[2]))
    return lines


def one_way(lines):
    steps = {(a, b) for a, b, _ in lines if a >= 1 and b >= 1 and a != b}
    return any((b, a) not in steps for a, b in steps)


def load_module(path, name):
    # The written file as a module of its own name, without putting its folder on sys.path.
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


def close(got, want):
    got, want = list(map(float, got)), list(map(float, want))
    if len(got) != len(want):
        return False
    return all(abs(g - w) <= TOLERANCE * max(abs(g), abs(w)) for g, w in zip(got, want))


class Checker:
    def __init__(self, cli, work):
        self.cli = cli
        self.work = work
        self.failures = []

    def write(self, arguments, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        result = run([self.cli] + arguments + ["-o", path])
        if result.returncode != 0:
            raise RuntimeError(f"lorimel-cli {' '.join(arguments)} failed: {result.stderr}")
        return result.stderr

    def octave_fractions(self, folders, rate_sets):
        """F of the Expression.m in each folder for each rate set, as Octave computes it."""
        program = ["format long;"]
        for folder in folders:
            for index, rates in enumerate(rate_sets):
                values = " ".join(repr(r) for r in rates)
                program.append(
                    f"cd('{folder}'); clear Expression; "
                    f"evalc('[E, F, D] = Expression([{values}]);'); "
                    f"printf('%s %d', '{os.path.basename(folder)}', {index}); "
                    "printf(' %.17g', F); printf('\\n');")
        script = os.path.join(self.work, "fractions.m")
        with open(script, "w") as out:
            out.write("\n".join(program) + "\n")
        result = run(["octave-cli", "--no-history", "--norc", "--quiet", script])
        if result.returncode != 0:
            raise RuntimeError(f"octave-cli failed: {result.stderr}")
        fractions = {}
        for line in result.stdout.splitlines():
            fields = line.split()
            fractions[(fields[0], int(fields[1]))] = [float(v) for v in fields[2:]]
        return fractions

    def expect(self, label, got, want):
        if not close(got, want):
            self.failures.append(f"{label}: F = {list(got)}, the default script's {list(want)}")

    def check_example(self, example, name):
        lines = read_mechanism(example)
        directed = ["--directed"] if one_way(lines) else []
        here = os.path.join(self.work, name)
        # Names as lorimel-cli suggests them where the file's are no identifiers (k-1 -> km1).
        respelled = os.path.join(here, "mechanism.txt")
        os.makedirs(here)
        with open(respelled, "w") as out:
            for a, b, rate in lines:
                out.write(f"{a} {b} {rate.replace('-', 'm').replace('+', 'p')}\n")

        matlab = {"reference": directed, "split": directed + ["--split"],
                  "data": directed + ["--data"], "compact": ["--compact"]}
        for form, options in matlab.items():
            self.write(options + [respelled], os.path.join(here, form, "Expression.m"))
        python = {"python": directed, "python_data": directed + ["--data"],
                  "python_compact": ["--compact"], "sympy": directed,
                  "sympy_compact": ["--compact"]}
        for form, options in python.items():
            language = "sympy" if form.startswith("sympy") else "python"
            warnings = self.write(["--format", language] + options + [respelled],
                                  os.path.join(here, form, "expression.py"))
            if "cannot run" in warnings:
                self.failures.append(f"{name} {form}: {warnings}")

        count = len(lines)
        generator = random.Random(name)
        rate_sets = [[10 ** generator.uniform(-1, 1) for _ in range(count)] for _ in range(SETS)]
        octave = self.octave_fractions([os.path.join(here, form) for form in matlab], rate_sets)
        modules = {form: load_module(os.path.join(here, form, "expression.py"), f"{name}_{form}")
                   for form in python}
        for index, rates in enumerate(rate_sets):
            want = octave[("reference", index)]
            for form in matlab:
                self.expect(f"{name} {form} (Octave, set {index})", octave[(form, index)], want)
            for form in ("python", "python_data", "python_compact"):
                module = modules[form]
                _, fractions, _ = module.expression(rates)
                self.expect(f"{name} {form} (set {index})", fractions, want)
                _, fractions, _ = module.expression(numpy.array(rates))
                self.expect(f"{name} {form} (NumPy array, set {index})", fractions, want)
            for form in ("sympy", "sympy_compact"):
                module = modules[form]
                values = dict(zip(module.K, rates))  # the last line of a name wins
                floats = {symbol: sympy.Float(value, 30) for symbol, value in values.items()}
                denominator = module.D.xreplace(floats)
                fractions = [e.xreplace(floats) / denominator for e in module.E]
                if len(module.E) <= 5:
                    self.expect(f"{name} {form} F itself (set {index})",
                                [f.xreplace(floats) for f in module.F], want)
                self.expect(f"{name} {form} (set {index})", fractions, want)
        # Many rate sets at once: K as an array of one row per line.
        _, fractions, _ = modules["python"].expression(numpy.array(rate_sets).T)
        for index in range(SETS):
            self.expect(f"{name} python (columns, set {index})",
                        [f[index] for f in fractions], octave[("reference", index)])
        self.check_cofactors(here, name, modules["sympy"], modules["sympy_compact"])

    def check_cofactors(self, here, name, expanded, compact):
        n = len(expanded.E)
        if n > 5:
            return
        laplacian = sympy.zeros(n, n)
        for a, b, rate in read_mechanism(os.path.join(here, "mechanism.txt")):
            if 1 <= a <= n and 1 <= b <= n and a != b:
                symbol = sympy.Symbol(rate)
                laplacian[a - 1, b - 1] -= symbol
                laplacian[a - 1, a - 1] += symbol
        for state in range(n):
            cofactor = laplacian.minor_submatrix(state, state).det() if n > 1 else sympy.Integer(1)
            if sympy.expand(expanded.E[state] - cofactor) != 0:
                self.failures.append(f"{name} sympy: E[{state}] is not the cofactor {cofactor}")
            if sympy.cancel(compact.E[state] - cofactor) != 0:
                self.failures.append(f"{name} sympy compact: E[{state}] is not the cofactor")


    def check_rate_law(self, example, name):
        """The Python and SymPy rate law of the first line's step against the MATLAB one."""
        with open(example) as text:
            first = text.readline().split()
        step = f"{first[0]}:{first[1]}"
        here = os.path.join(self.work, "rate-" + name)
        os.makedirs(here)
        outputs = {}
        for language, path in (("matlab", "RateLaw.m"), ("python", "rate_law.py"),
                               ("sympy", "rate_law_sympy.py")):
            result = run([self.cli, "--rate-law", step, "--format", language, example])
            if result.returncode != 0:
                self.failures.append(f"rate law {name} {language}: {result.stderr}")
                return
            outputs[language] = os.path.join(here, path)
            with open(outputs[language], "w") as out:
                out.write(result.stdout)
        python = load_module(outputs["python"], f"rate_{name}")
        sympy_module = load_module(outputs["sympy"], f"rate_sympy_{name}")
        generator = random.Random(name)
        K = [10 ** generator.uniform(-1, 1) for _ in sympy_module.K]
        C = [10 ** generator.uniform(-1, 1) for _ in sympy_module.C]
        values = {}
        for symbol, value in list(zip(sympy_module.K, K)) + list(zip(sympy_module.C, C)):
            values.setdefault(symbol, value)  # a name takes its first line's value
        result = run(["octave-cli", "--no-history", "--norc", "--quiet", "--eval",
                      f"cd('{here}'); v = RateLaw({K!r}, {C!r}); printf('%.17g\\n', v);"])
        if result.returncode != 0:
            self.failures.append(f"rate law {name}: octave-cli failed: {result.stderr}")
            return
        want = [float(result.stdout.split()[-1])]
        self.expect(f"rate law {name} python", [python.rate_law(K, C)[0]], want)
        self.expect(f"rate law {name} sympy", [sympy_module.v.xreplace(values)], want)


def main():
    cli, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        checker = Checker(cli, work)
        names = sorted(f[:-4] for f in os.listdir(examples) if f.endswith(".txt"))
        for name in names:
            checker.check_example(os.path.join(examples, name + ".txt"), name)
        # Every pair of six states joined: 1296 terms a numerator, past the 1000 of a statement.
        complete = os.path.join(work, "complete6.txt")
        with open(complete, "w") as out:
            pairs = [(a, b) for a in range(1, 7) for b in range(1, 7) if a != b]
            out.writelines(f"{a} {b} k{line}\n" for line, (a, b) in enumerate(pairs, 1))
        checker.check_example(complete, "complete6")
        rate_laws = os.path.join(examples, "rate_laws")
        laws = 0
        for file in sorted(os.listdir(rate_laws)):
            with open(os.path.join(rate_laws, file)) as text:
                if text.read(1) == "#":
                    continue  # not a mechanism file
            checker.check_rate_law(os.path.join(rate_laws, file), file[:-4])
            laws += 1
        for failure in checker.failures:
            print("FAIL", failure)
        print(f"forms of {len(names)} examples and {laws} rate laws: "
              f"{len(checker.failures)} failures")
        return 0 if not checker.failures and laws > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
