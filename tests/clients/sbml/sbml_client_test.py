"""The SBML form of lorimel-cli read by its real client, Debian's python3-sbml5.

For every example mechanism: lorimel-cli --format sbml with a values file of random rate
constants and concentrations writes a model that libSBML's consistency checks pass without
errors and whose parameters and species carry those values. The model's kinetic laws, evaluated
by walking their MathML, give the rate matrix of the enzyme forms; its steady state, solved with
NumPy, equals the F of lorimel-cli's Python form at the reactions' rates (relative 1e-9). Read back by lorimel-cli, the
model is written again with the same species, reactions and parameters. The rate law's model
(--rate-law STEP --format sbml) is valid too, and its one kinetic law gives Etot times the v of
the Python rate law. Each reaction file of examples/reactions gives a valid model whose reactions
change the ligands its steps change (products included), and which reads back to the same model.

Usage: /usr/bin/python3 sbml_client_test.py LORIMEL_CLI EXAMPLES_DIR
"""
import glob
import importlib.machinery
import os
import random
import subprocess
import sys
import tempfile
import types

import libsbml
import numpy

TOLERANCE = 1e-9


def run(arguments):
    result = subprocess.run(arguments, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"{arguments}: exit {result.returncode}: {result.stderr}")
    return result.stdout


def read_document(path):
    document = libsbml.readSBMLFromFile(path)
    document.setConsistencyChecks(libsbml.LIBSBML_CAT_UNITS_CONSISTENCY, False)
    document.checkConsistency()
    errors = [document.getError(i) for i in range(document.getNumErrors())
              if document.getError(i).getSeverity() >= libsbml.LIBSBML_SEV_ERROR]
    if errors:
        raise AssertionError(f"{path}: {errors[0].getMessage()}")
    if (document.getLevel(), document.getVersion()) != (3, 2):
        raise AssertionError(f"{path}: level {document.getLevel()} version {document.getVersion()}")
    return document.getModel()


def evaluate(node, values):
    kind = node.getType()
    if kind == libsbml.AST_TIMES:
        product = 1.0
        for i in range(node.getNumChildren()):
            product *= evaluate(node.getChild(i), values)
        return product
    if kind == libsbml.AST_PLUS:
        return sum(evaluate(node.getChild(i), values) for i in range(node.getNumChildren()))
    if kind == libsbml.AST_DIVIDE:
        return evaluate(node.getChild(0), values) / evaluate(node.getChild(1), values)
    if kind in (libsbml.AST_POWER, libsbml.AST_FUNCTION_POWER):
        return evaluate(node.getChild(0), values) ** evaluate(node.getChild(1), values)
    if kind == libsbml.AST_NAME:
        return values[node.getName()]
    if node.isNumber():
        return node.getValue()
    raise AssertionError(f"unexpected MathML node {libsbml.formulaToL3String(node)}")


def structure(model):
    species = sorted((s.getId(), s.getBoundaryCondition()) for s in model.getListOfSpecies())
    parameters = sorted(p.getId() for p in model.getListOfParameters())
    reactions = [(r.getId(),
                  [(x.getSpecies(), x.getStoichiometry()) for x in r.getListOfReactants()],
                  [(x.getSpecies(), x.getStoichiometry()) for x in r.getListOfProducts()],
                  libsbml.formulaToL3String(r.getKineticLaw().getMath()))
                 for r in model.getListOfReactions()]
    return species, parameters, reactions


def load_module(path, name):
    module = types.ModuleType(name)
    module.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(module)
    return module


def check(cli, mechanism, folder, rng):
    name = os.path.splitext(os.path.basename(mechanism))[0]
    first = os.path.join(folder, name + ".xml")
    run([cli, "--format", "sbml", mechanism, "-o", first])
    # The names of the model, then the same again with random values of its own.
    names = read_document(first)
    # Twelve digits, which libSBML writes exactly (it writes 15).
    def draw():
        return float(f"{rng.uniform(0.5, 2.0):.12g}")

    # By id; the values file names them as the mechanism does (an element's name, where the
    # id spells it otherwise).
    elements = list(names.getListOfParameters()) + [
        s for s in names.getListOfSpecies() if s.getBoundaryCondition()]
    chosen = {element.getId(): draw() for element in elements}
    values_path = os.path.join(folder, name + ".values")
    with open(values_path, "w") as values_file:
        values_file.write("".join(f"{element.getName() or element.getId()} = "
                                  f"{chosen[element.getId()]!r}\n" for element in elements))
    written = os.path.join(folder, name + ".values.xml")
    run([cli, "--format", "sbml", "--values", values_path, mechanism, "-o", written])
    model = read_document(written)

    values = {p.getId(): p.getValue() for p in model.getListOfParameters()}
    forms = [s.getId() for s in model.getListOfSpecies() if not s.getBoundaryCondition()]
    for s in model.getListOfSpecies():
        if s.getBoundaryCondition():
            values[s.getId()] = s.getInitialConcentration()
    for key, value in chosen.items():
        if values[key] != value:
            raise AssertionError(f"{name}: {key} is {values[key]}, the values file gives {value}")
    total = model.getParameter(0).getId()
    if model.getSpecies(forms[0]).getInitialAmount() != values[total]:
        raise AssertionError(f"{name}: the free form does not start at {total}")

    # The rate matrix: each reaction's law at unit amount of its reactant form.
    index = {form: i for i, form in enumerate(forms)}
    rates = []
    matrix = numpy.zeros((len(forms), len(forms)))
    for reaction in model.getListOfReactions():
        source = [x.getSpecies() for x in reaction.getListOfReactants() if x.getSpecies() in index]
        target = [x.getSpecies() for x in reaction.getListOfProducts() if x.getSpecies() in index]
        if len(source) != 1 or len(target) != 1:
            raise AssertionError(f"{name}: {reaction.getId()} has not one form on each side")
        at = dict(values)
        at.update({form: 0.0 for form in forms})
        at[source[0]] = 1.0
        rate = evaluate(reaction.getKineticLaw().getMath(), at)
        rates.append(rate)
        i, j = index[source[0]], index[target[0]]
        if i != j:
            matrix[j, i] += rate
            matrix[i, i] -= rate
    system = numpy.vstack([matrix, numpy.ones(len(forms))])
    right = numpy.zeros(len(forms) + 1)
    right[-1] = 1.0
    steady = numpy.linalg.lstsq(system, right, rcond=None)[0]

    # The Python form's K is the rate of each line: the same lines with plain names give F.
    plain = os.path.join(folder, name + "_plain.txt")
    with open(mechanism) as original, open(plain, "w") as renamed:
        lines = [line.split() for line in original.read().splitlines() if line.strip()]
        renamed.write("".join(f"{a} {b} r{i + 1}\n" for i, (a, b, _) in enumerate(lines)))
    script = os.path.join(folder, name + "_form.py")
    run([cli, "--format", "python", "--directed", plain, "-o", script])
    _, fractions, _ = load_module(script, name + "_form").expression(rates)
    for form, got, want in zip(forms, fractions, steady):
        if abs(got - want) > TOLERANCE * max(abs(got), abs(want)):
            raise AssertionError(f"{name}: F of {form} is {got}, the steady state {want}")

    # SBML -> mechanism -> SBML keeps every species, reaction and parameter.
    again = os.path.join(folder, name + ".again.xml")
    run([cli, "--format", "sbml", "--values", values_path, written, "-o", again])
    if structure(read_document(again)) != structure(model):
        raise AssertionError(f"{name}: the round trip changes the model")
    check_rate_law(cli, mechanism, folder, values_path, chosen, model)
    return len(forms)


def check_rate_law(cli, mechanism, folder, values_path, chosen, mechanism_model):
    # The velocity of P where the file carries it, else of its first line's step.
    with open(mechanism) as text:
        lines = [line.split() for line in text.read().splitlines() if line.strip()]
    fields = [field.split("*") for _, _, field in lines]
    species = []
    for field in fields:
        species += [name for name in field[1:] if name not in species]
    step = "P" if "P" in species else f"{lines[0][0]}:{lines[0][1]}"
    name = os.path.splitext(os.path.basename(mechanism))[0]
    written = os.path.join(folder, name + ".rate_law.xml")
    run([cli, "--rate-law", step, "--format", "sbml", "--values", values_path, mechanism,
         "-o", written])
    model = read_document(written)
    if model.getNumReactions() != 1:
        raise AssertionError(f"{name}: the rate law has {model.getNumReactions()} reactions")
    values = {p.getId(): p.getValue() for p in model.getListOfParameters()}
    values.update({s.getId(): s.getInitialConcentration() for s in model.getListOfSpecies()})
    if any(values[key] != value for key, value in chosen.items() if key in values):
        raise AssertionError(f"{name}: the rate law's values are not the values file's")
    got = evaluate(model.getReaction(0).getKineticLaw().getMath(), values)

    script = os.path.join(folder, name + "_rate_law.py")
    run([cli, "--rate-law", step, "--format", "python", mechanism, "-o", script])
    # The file's names, spelt as ids where they are none.
    ids = {element.getName() or element.getId(): element.getId()
           for element in list(model.getListOfParameters()) + list(model.getListOfSpecies())}
    K = [values[ids[field[0]]] for field in fields]
    C = [values[ids[ligand]] for ligand in species]
    total = mechanism_model.getParameter(0).getId()
    want = load_module(script, name + "_rate_law").rate_law(K, C)[0] * values[total]
    if abs(got - want) > TOLERANCE * max(abs(got), abs(want)):
        raise AssertionError(f"{name}: the kinetic law of {step} is {got}, Etot * v is {want}")


def file_steps(path):
    """Each direction of each step of a reaction file: the ligands it changes, by name."""
    directions = []
    for line in open(path).read().splitlines():
        line = line.split("#")[0].strip()
        if not line or line.startswith("enzyme:"):
            continue
        arrow = "<=>" if "<=>" in line else "->"
        left, right = line.split(":")[0].split(arrow)
        change = {}
        for side, sign in ((left, -1), (right, 1)):
            for term in side.split("+"):
                fields = term.split()
                count, name = (int(fields[0]), fields[1]) if len(fields) == 2 else (1, fields[0])
                change[name] = change.get(name, 0) + sign * count
        directions.append(change)
        if arrow == "<=>":
            directions.append({name: -count for name, count in change.items()})
    return directions


def check_reactions(cli, mechanism, folder):
    """A reaction file's model: valid, each reaction changing the ligands its step changes."""
    name = os.path.splitext(os.path.basename(mechanism))[0]
    written = os.path.join(folder, name + ".reactions.xml")
    run([cli, "--format", "sbml", mechanism, "-o", written])
    model = read_document(written)
    ligands = {s.getId() for s in model.getListOfSpecies() if s.getBoundaryCondition()}
    changes = []
    for reaction in model.getListOfReactions():
        change = {}
        for side, sign in ((reaction.getListOfReactants(), -1), (reaction.getListOfProducts(), 1)):
            for reference in side:
                if reference.getSpecies() in ligands:
                    change[reference.getSpecies()] = (change.get(reference.getSpecies(), 0) +
                                                      sign * reference.getStoichiometry())
        changes.append({ligand: count for ligand, count in change.items() if count != 0})
    expected = [{ligand: count for ligand, count in direction.items()
                 if ligand in ligands and count != 0} for direction in file_steps(mechanism)]
    if changes != expected:
        raise AssertionError(f"{name}: the reactions change {changes}, the steps {expected}")
    if not any(count > 0 for change in changes for count in change.values()):
        raise AssertionError(f"{name}: no reaction forms a ligand")
    # Read back, the model is written again with the same products.
    again = os.path.join(folder, name + ".reactions.again.xml")
    run([cli, "--format", "sbml", written, "-o", again])
    if structure(read_document(again)) != structure(model):
        raise AssertionError(f"{name}: the round trip changes the model")
    return len(changes)


def main():
    # libSBML may hand a long sum as nested binary sums: deep for the recursive evaluation.
    sys.setrecursionlimit(100000)
    cli, examples = sys.argv[1], sys.argv[2]
    # The examples' mechanisms; rate_laws/ also holds a values file, which begins with '#'.
    mechanisms = [path for path in sorted(glob.glob(os.path.join(examples, "*.txt")) +
                                          glob.glob(os.path.join(examples, "rate_laws", "*.txt")))
                  if open(path).read(1).isdigit()]
    if not mechanisms:
        raise AssertionError(f"no examples in {examples}")
    rng = random.Random(23)
    with tempfile.TemporaryDirectory() as folder:
        for mechanism in mechanisms:
            forms = check(cli, mechanism, folder, rng)
            print(f"{os.path.relpath(mechanism, examples)}: {forms} forms, valid, F and v match")
        # Reaction files keep their steps: their products are the model's too.
        reactions = sorted(glob.glob(os.path.join(examples, "reactions", "*.txt")))
        if not reactions:
            raise AssertionError(f"no reaction files in {examples}/reactions")
        for mechanism in reactions:
            count = check_reactions(cli, mechanism, folder)
            print(f"{os.path.relpath(mechanism, examples)}: {count} reactions, valid, steps kept")
    print(f"{len(mechanisms)} mechanisms, {len(reactions)} reaction files")


if __name__ == "__main__":
    main()
