/*
 * Runs the SBML writer and reader against each other in memory. Short numbered lines become
 * transitions, are written as a document, and are then searched for fragments or read back and
 * compared with what went in. Reader tests build their documents by hand from small XML helpers,
 * whose line layout matters because refusals are checked by line number. The ligand changes of
 * reaction files travel beside the lines as steps, which refer to lines by index from 0, while
 * states count from 1.
 */
#include "model/line_error.h"
#include "model/transition.h"
#include "sbml/sbml_model.h"
#include "session/mechanism_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// Splits a line at its first two blanks and keeps the rest whole: "1 2 k1*A" gives 1, 2 and
// "k1*A". The lines must be well formed, with single blanks between the fields, since std::stoi
// throws on an empty or non-numeric field.
TransitionList transitionsOf(const std::vector<std::string>& lines) {
    TransitionList transitions;
    for (const std::string& line : lines) {
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        transitions.push_back({std::stoi(line.substr(0, first)),
                               std::stoi(line.substr(first + 1, second - first - 1)),
                               line.substr(second + 1), 0});
    }
    return transitions;
}

// Four forms joined in a ring by four pairs of opposite lines, and a ninth line from form 1 to
// itself. That last one carries A twice, so it brings out the stoichiometry 2 and the power in the
// kinetic law.
const std::vector<std::string> orderedBiBi = {"1 2 k1*A", "2 1 k2",   "2 3 k3*B",
                                              "3 2 k4",   "3 4 k5",   "4 3 k6*P",
                                              "4 1 k7",   "1 4 k8*Q", "1 1 k9*A*A"};

TEST(SbmlWriter, WritesFormsLigandsParametersAndValues) {
    // One rate constant, one ligand and the enzyme total are set. k4 is not, and must be written
    // with the value 1. The total of 3 shows up twice: as the parameter Etot and as the initial
    // amount of E1, while E4 starts at 0.
    const SbmlValues values{{"k3", 2.5}, {"B", 0.25}, {"Etot", 3}};
    // The 4 is the number of enzyme forms. With an empty list of names the writer makes up E1 to
    // E4 itself.
    const std::string document = writeSbml(transitionsOf(orderedBiBi), 4, {}, values);
    for (
        const char* expected : {
            R"(level="3" version="2")",
            R"(<compartment id="cell")",
            R"(<species id="E1" compartment="cell" initialAmount="3" hasOnlySubstanceUnits="true" boundaryCondition="false")",
            R"(<species id="E4" compartment="cell" initialAmount="0")",
            R"(<species id="B" compartment="cell" initialConcentration="0.25" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>)",
            R"(<parameter id="Etot" value="3")",
            R"(<parameter id="k3" value="2.5")",
            R"(<parameter id="k4" value="1")",
            R"(<initialAssignment symbol="E1">)",
            R"(<reaction id="R9" reversible="false">)",
            R"(<speciesReference species="A" stoichiometry="2" constant="true"/>)",
            "<power/>",
        })
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
    // Form numbers stop at the count that was passed in, so there is no fifth species.
    EXPECT_EQ(document.find(R"(<species id="E5")"), std::string::npos);
}

TEST(SbmlWriter, GeneratedNamesAvoidTheFileNames) {
    // A rate constant called E1, a ligand called cell and a constant called Etot take three names
    // that the writer would otherwise give out itself.
    const TransitionList transitions = transitionsOf({"1 2 E1*cell", "2 1 Etot"});
    const SbmlNames names = sbmlNames(transitions, 2, {});
    // Both forms change their names, although E2 was still free: the prefix is changed for the
    // whole series, so the forms keep one pattern. Etot and cell get an underscore at the end
    // instead.
    EXPECT_EQ(names.states, (std::vector<std::string>{"E_1", "E_2"}));
    EXPECT_EQ(names.totalEnzyme, "Etot_");
    EXPECT_EQ(names.compartment, "cell_");
    // The names of the file win over the generated ones, so its lines come back unchanged.
    const SbmlMechanism read = readSbml(writeSbml(transitions, 2, {}, {}));
    EXPECT_EQ(read.lines, (std::vector<std::string>{"1 2 E1*cell", "2 1 Etot"}));
}

TEST(SbmlWriter, SpellsOtherNamesAsIdentifiers) {
    // k_1 is taken by the file, so k-1 becomes k_1_.
    const TransitionList transitions = transitionsOf({"1 2 k-1*A.x", "2 1 1k", "2 1 k_1"});
    // The value is looked up under the name in the mechanism, k-1, and not under the identifier
    // k_1_. The original spelling is kept in the name attribute wherever the identifier differs;
    // k_1 needs none. An identifier cannot begin with a digit, hence _1k.
    const std::string document = writeSbml(transitions, 2, {}, {{"k-1", 4}});
    for (const char* expected :
         {R"(<parameter id="k_1_" name="k-1" value="4")",
          R"(<parameter id="_1k" name="1k" value="1")", R"(<parameter id="k_1" value="1")",
          R"(<species id="A_x" name="A.x")"})
        EXPECT_NE(document.find(expected), std::string::npos) << expected;
    // The reader takes the identifiers and not the name attributes, so a respelt name comes back
    // in its new spelling.
    EXPECT_EQ(readSbml(document).lines,
              (std::vector<std::string>{"1 2 k_1_*A_x", "2 1 _1k", "2 1 k_1"}));
    // A mechanism with no forms cannot be written.
    EXPECT_THROW(writeSbml(transitions, 0, {}, {}), SbmlWriteError);
    // A byte that XML cannot hold leaves the name out; a line of state 0 has no reaction.
    const std::string bytes =
        writeSbml(transitionsOf({"0 1 k0", "1 2 k\x01z", "2 1 k\xE9"}), 2, {}, {});
    EXPECT_NE(bytes.find(R"(<parameter id="k_z" value="1")"), std::string::npos);
    // Reactions are numbered by line and not by a running count: the line "0 1 k0" is skipped, yet
    // the next one is still R2.
    EXPECT_NE(bytes.find(R"(<reaction id="R2")"), std::string::npos);
    EXPECT_EQ(bytes.find(R"(<reaction id="R1")"), std::string::npos);
    // Three lines went in and two come back, since the line of state 0 was not written. Both odd
    // bytes have turned into underscores.
    EXPECT_EQ(readSbml(bytes).lines, (std::vector<std::string>{"1 2 k_z", "2 1 k_"}));
}

TEST(SbmlRoundTrip, KeepsLinesAndNames) {
    // The bare lines are written without steps, values or names, so what comes back can rest on
    // nothing but the kinetic laws, the species references and the generated names.
    const std::string first = writeSbml(transitionsOf(orderedBiBi), 4, {}, {});
    const SbmlMechanism read = readSbml(first);
    EXPECT_EQ(read.lines,
              (std::vector<std::string>{"1 2 k1*A", "2 1 k2", "2 3 k3*B", "3 2 k4", "3 4 k5",
                                        "4 3 k6*P", "4 1 k7", "1 4 k8*Q", "1 1 k9*A*A"}));
    EXPECT_EQ(read.stateNames, (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
    // Named forms come back under their names, and the document is the same again.
    const std::vector<std::string> named{"E", "EA", "EAB", "EQ"};
    const std::string namedDocument = writeSbml(transitionsOf(orderedBiBi), 4, named, {});
    const SbmlMechanism again = readSbml(namedDocument);
    EXPECT_EQ(again.stateNames, named);
    // The lines and names just read, not the original ones, are written again. Equal documents
    // show that reading lost nothing that the writer uses.
    EXPECT_EQ(writeSbml(transitionsOf(again.lines), 4, again.stateNames, {}), namedDocument);
}

// The steps of a reaction file as SBML reads them back: one a line, each direction on its own
// with the ligands it changes sorted by name (the reverse lists them in its own order).
std::vector<ReactionStep> oneStepALine(const std::vector<ReactionStep>& steps,
                                       std::size_t lineCount) {
    // The result is indexed by line, so its order does not depend on the order of the steps. The
    // line indexes in the steps must be below lineCount, as the accesses are not checked.
    std::vector<ReactionStep> directions(lineCount);
    for (const ReactionStep& step : steps) {
        directions[step.forwardLine] = {step.forwardLine, std::nullopt, step.ligands};
        if (step.reverseLine) {
            // The signs are turned on a copy, so the forward direction keeps its own. A step {0,
            // 1, {S, -1}} becomes {0, none, {S, -1}} at index 0 and {1, none, {S, +1}} at index 1.
            std::vector<LigandChange> reversed = step.ligands;
            for (LigandChange& ligand : reversed)
                ligand.change = -ligand.change;
            directions[*step.reverseLine] = {*step.reverseLine, std::nullopt, reversed};
        }
    }
    return directions;
}

// Sorts inside the steps and leaves the steps in their order, because that is the order of the
// lines and part of what is compared. It works on its own copy of the argument.
std::vector<ReactionStep> byName(std::vector<ReactionStep> steps) {
    for (ReactionStep& step : steps)
        std::sort(step.ligands.begin(), step.ligands.end(),
                  [](const LigandChange& a, const LigandChange& b) { return a.name < b.name; });
    return steps;
}

// A reaction file written as SBML and read back gives the same lines and forms, and its steps
// one direction a reaction: the example files, and steps with an activator (X), a product
// formed twice and a ligand on both sides in different numbers (S).
TEST(SbmlRoundTrip, ReactionFilesKeepTheirLinesAndSteps) {
    struct Case {
        std::string name;
        std::string text;
    };
    // In the third reaction X stands once on both sides and so does not change, while P changes by
    // +2. In the fourth, two S go in and one comes out, a change of -1, though the rate law holds
    // S twice.
    std::vector<Case> cases{{"activator and stoichiometry", "E + S <=> ES : k1 k2\n"
                                                            "ES <=> E + P : k3 k4\n"
                                                            "ES + X -> E + 2 P + X : k5\n"
                                                            "E + 2 S -> ES + S : k6\n"}};
    // The examples are found by listing the directory, so a new one is tested without a change
    // here. The listing has no fixed order, which is why every check names its case.
    for (const auto& entry :
         std::filesystem::directory_iterator(LORIMEL_SOURCE_DIR "/examples/reactions")) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        cases.push_back({entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(file), {})});
    }
    // One case is built in, so at least seven must come from the directory. This keeps the test
    // from passing on an almost empty list.
    ASSERT_GE(cases.size(), 8U);
    for (const Case& c : cases) {
        const MechanismText text = readMechanismText(c.text);
        // The round trip means something only if the text was taken as a reaction file, so the
        // case stops the test here if it was not.
        ASSERT_EQ(text.format, MechanismFormat::Reactions) << c.name;
        // The steps go in as the last argument. The lines alone say which ligands are in the rate
        // law, but not which are formed or given back.
        const std::string document =
            writeSbml(transitionsOf(text.lines), static_cast<std::int32_t>(text.stateNames.size()),
                      text.stateNames, {}, text.steps);
        // The same function reads both texts and finds from the content that this one is SBML.
        const MechanismText back = readMechanismText(document);
        EXPECT_EQ(back.format, MechanismFormat::Sbml) << c.name;
        EXPECT_EQ(back.lines, text.lines) << c.name;
        EXPECT_EQ(back.stateNames, text.stateNames) << c.name;
        // Two differences are expected and evened out before comparing: a reversible step comes
        // back as two steps of one direction, and the ligands may be listed in another order.
        EXPECT_EQ(byName(back.steps), byName(oneStepALine(text.steps, text.lines.size())))
            << c.name;
        // Read back, the steps write the same document again.
        EXPECT_EQ(writeSbml(transitionsOf(back.lines),
                            static_cast<std::int32_t>(back.stateNames.size()), back.stateNames, {},
                            back.steps),
                  document)
            << c.name;
    }
}

// The products a step adds: a ligand formed (P) or given back (S, the activator X), with the
// count that balances the reactants; a ligand that only a product names is a species after the
// others.
TEST(SbmlWriter, StepsAddTheLigandsTheyForm) {
    const TransitionList transitions = transitionsOf({"1 2 k1*S*S", "2 1 k2", "2 1 k3*X"});
    const std::vector<ReactionStep> steps{{0, 1, {{"S", -1}}}, {2, std::nullopt, {{"P", 2}}}};
    const std::string document = writeSbml(transitions, 2, {"E", "ES"}, {{"P", 0.5}}, steps);
    // Each reaction's products, in order.
    std::vector<std::string> products;
    for (std::size_t at = document.find("<listOfProducts>"); at != std::string::npos;
         at = document.find("<listOfProducts>", at + 1)) {
        const std::size_t end = document.find("</listOfProducts>", at);
        std::string names;
        // The loop also ends when no further reference is found, because npos is larger than any
        // position.
        for (std::size_t ref = document.find("species=\"", at); ref < end;
             ref = document.find("species=\"", ref + 1)) {
            // The 9 is the length of species=" and the 15 on the next line that of
            // stoichiometry=", so both positions point at the first character of a value. The
            // species attribute has to come before the stoichiometry in the element.
            const std::size_t quote = document.find('"', ref + 9);
            const std::size_t count = document.find("stoichiometry=\"", ref) + 15;
            names += document.substr(ref + 9, quote - ref - 9) + ":" +
                     document.substr(count, document.find('"', count) - count) + " ";
        }
        products.push_back(names);
    }
    EXPECT_EQ(products, (std::vector<std::string>{"ES:1 S:1 ", "E:1 S:1 ", "E:1 X:1 P:2 "}));
    EXPECT_NE(document.find(R"(<species id="P" compartment="cell" initialConcentration="0.5")"),
              std::string::npos);
    EXPECT_LT(document.find(R"(<species id="X")"), document.find(R"(<species id="P")"));
    EXPECT_THROW(writeSbml(transitions, 2, {}, {}, {{2, 3, {}}}), SbmlWriteError);
}

// A model of two forms E and EA and the ligand A, with `reactions` in its list of reactions.
std::string modelWith(const std::string& reactions, const std::string& extraSpecies = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<sbml xmlns="http://www.sbml.org/sbml/level3/version2/core" level="3" version="2">
  <model id="m">
    <listOfCompartments>
      <compartment id="c" size="1" constant="true"/>
    </listOfCompartments>
    <listOfSpecies>
      <species id="E" compartment="c" initialAmount="1" hasOnlySubstanceUnits="true" boundaryCondition="false" constant="false"/>
      <species id="EA" compartment="c" initialAmount="0" hasOnlySubstanceUnits="true" boundaryCondition="false" constant="false"/>
      <species id="A" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)" + extraSpecies +
           R"(    </listOfSpecies>
    <listOfParameters>
      <parameter id="k1" value="1" constant="true"/>
      <parameter id="k2" value="1" constant="true"/>
    </listOfParameters>
    <listOfReactions>
)" + reactions +
           R"(    </listOfReactions>
  </model>
</sbml>
)";
}

// A reaction with the given species references and MathML kinetic law; the first reaction of
// modelWith begins on line 17, its reactants on line 18, its products on 19 and its kinetic law
// on 20.
std::string reaction(const std::string& id, const std::string& reactants,
                     const std::string& products, const std::string& law,
                     const std::string& reversible = "false") {
    return R"(      <reaction id=")" + id + R"(" reversible=")" + reversible + R"(">
        <listOfReactants>)" +
           reactants + R"(</listOfReactants>
        <listOfProducts>)" +
           products + R"(</listOfProducts>
        <kineticLaw>
          <math xmlns="http://www.w3.org/1998/Math/MathML">)" +
           law + R"(</math>
        </kineticLaw>
      </reaction>
)";
}

// The stoichiometry is passed as text so that a test can write values such as "0", "1.5" or "-1"
// exactly as they should stand in the file.
std::string ref(const std::string& species, const std::string& stoichiometry = "1") {
    return R"(<speciesReference species=")" + species + R"(" stoichiometry=")" + stoichiometry +
           R"(" constant="true"/>)";
}

std::string times(const std::string& factors) {
    return "<apply><times/>" + factors + "</apply>";
}

std::string ci(const std::string& name) {
    return "<ci>" + name + "</ci>";
}

// The step back from EA to E, which every case but the refused one needs.
const std::string back = reaction("back", ref("EA"), ref("E"), times(ci("k2") + ci("EA")));

TEST(SbmlReader, ReadsMassActionSteps) {
    // The factors of the law are in a different order from the line expected: the reader puts the
    // rate constant first, then the ligands, and drops the form E, which the state number 1
    // already stands for. States are numbered in the order of their species.
    const SbmlMechanism read = readSbml(modelWith(
        reaction("on", ref("E") + ref("A"), ref("EA"), times(ci("A") + ci("k1") + ci("E"))) +
        back));
    EXPECT_EQ(read.lines, (std::vector<std::string>{"1 2 k1*A", "2 1 k2"}));
    EXPECT_EQ(read.stateNames, (std::vector<std::string>{"E", "EA"}));
    // A power with a whole exponent means the same as repeated factors, so A to the 2 becomes A*A
    // in the line.
    const SbmlMechanism squared =
        readSbml(modelWith(reaction("on", ref("E") + ref("A", "2"), ref("EA"),
                                    times(ci("k1") + "<apply><power/>" + ci("A") +
                                          "<cn type=\"integer\">2</cn>"
                                          "</apply>" +
                                          ci("E"))) +
                           back));
    EXPECT_EQ(squared.lines.front(), "1 2 k1*A*A");
}

// Each reaction is a step of its own: its products less its reactants among the ligands, in order
// of first appearance, an unset stoichiometry counting 1 and a ligand that comes back as often
// as it goes left out.
TEST(SbmlReader, ReadsTheLigandsEachReactionChanges) {
    // Written by hand because ref() gives each reference a stoichiometry, and here it has to be
    // absent.
    const std::string unset = R"(<speciesReference species="X" constant="true"/>)";
    const SbmlMechanism read = readSbml(modelWith(
        reaction("on", ref("E") + ref("A", "2") + ref("X"), ref("EA") + ref("P") + unset,
                 times(ci("k1") + ci("A") + ci("A") + ci("X") + ci("E"))) +
            reaction("off", ref("EA") + ref("A", "0"), ref("E") + ref("A"),
                     times(ci("k2") + ci("EA"))),
        R"(      <species id="P" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
      <species id="X" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)"));
    EXPECT_EQ(read.lines, (std::vector<std::string>{"1 2 k1*A*A*X", "2 1 k2"}));
    // In "on", A goes in twice (-2), P is formed once (+1) and X cancels (-1 + 1 = 0). In "off", A
    // is a reactant with stoichiometry 0 and a product with 1, which leaves +1. X still appears in
    // the line, since the rate depends on it.
    const std::vector<ReactionStep> expected{{0, std::nullopt, {{"A", -2}, {"P", 1}}},
                                             {1, std::nullopt, {{"A", 1}}}};
    EXPECT_EQ(read.steps, expected);
    // The general reader must hand on the same steps. The way back changes no ligand, yet it keeps
    // its step, with an empty list, so that there is still one step for each line.
    EXPECT_EQ(readMechanismText(modelWith(reaction("on", ref("E") + ref("A"), ref("EA"),
                                                   times(ci("k1") + ci("A") + ci("E"))) +
                                          back))
                  .steps,
              (std::vector<ReactionStep>{{0, std::nullopt, {{"A", -1}}}, {1, std::nullopt, {}}}));
}

TEST(SbmlReader, RefusesWithTheElementItsLineAndTheReason) {
    struct Case {
        const char* name;
        std::string document;
        // Counted from 1 in the document text.
        std::size_t line;
        // A piece of the message, long enough to tell the rule that refused the model from the
        // others.
        const char* reason;
    };
    const std::vector<Case> cases{
        {"not XML", "<?xml version=\"1.0\"?>\n<sbml", 2, "libSBML reports an error"},
        {"no model",
         R"(<?xml version="1.0" encoding="UTF-8"?>
<sbml xmlns="http://www.sbml.org/sbml/level3/version2/core" level="3" version="2"/>
)",
         1, "the SBML document holds no model"},
        {"reversible",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E")), "true") + back),
         17, R"(reaction "on": is reversible)"},
        {"two forms",
         modelWith(reaction("on", ref("E") + ref("EA"), ref("EA"), times(ci("k1") + ci("E"))) +
                   back),
         17, R"(reaction "on": has two enzyme forms among its reactants)"},
        {"no form",
         modelWith(reaction("on", ref("A"), ref("EA"), times(ci("k1") + ci("A"))) + back), 17,
         R"(reaction "on": has no enzyme form)"},
        {"form stoichiometry",
         modelWith(reaction("on", ref("E", "2"), ref("EA"), times(ci("k1") + ci("E"))) + back), 17,
         R"(the enzyme form "E" has a stoichiometry other than 1)"},
        {"Michaelis-Menten law",
         modelWith(reaction("on", ref("E"), ref("EA"),
                            "<apply><divide/>" + ci("k1") + ci("E") + "</apply>") +
                   back),
         20, R"(reaction "on": the kinetic law is not mass action)"},
        {"missing parameter",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("k9") + ci("E"))) + back), 20,
         R"(names "k9", which is neither a parameter nor a species)"},
        {"two constants",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("k2") + ci("E"))) +
                   back),
         20, R"(two rate constants, "k1" and "k2")"},
        {"no constant",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("A") + ci("E"))) + back), 20,
         "has no rate constant"},
        {"product form in the law",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("EA"))) + back), 20,
         R"(it must hold the reactant form "E" once)"},
        {"no form in the law",
         modelWith(reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("A"))) + back), 20,
         R"(it lacks the reactant form "E")"},
        {"lonely form",
         modelWith(
             reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E"))) + back,
             R"(      <species id="EI" compartment="c" initialAmount="0" hasOnlySubstanceUnits="true" boundaryCondition="false" constant="false"/>
)"),
         11, R"(species "EI": the enzyme form takes part in no reaction)"},
        {"undeclared species",
         modelWith(reaction("on", ref("E") + ref("X"), ref("EA"), times(ci("k1") + ci("E"))) +
                   back),
         18, R"(reaction "on": refers to "X", which is no species of the model)"},
        {"id twice",
         modelWith(
             reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E"))) + back,
             R"(      <species id="k1" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)"),
         14, "libSBML reports an error: The <parameter> id 'k1' conflicts"},
        {"ligand stoichiometry not whole",
         modelWith(reaction("on", ref("E") + ref("A", "1.5"), ref("EA"),
                            times(ci("k1") + ci("A") + ci("E"))) +
                   back),
         18, R"(reaction "on": the ligand "A" has the stoichiometry 1.5; a ligand's is a whole)"},
        {"ligand stoichiometry negative",
         modelWith(reaction("on", ref("E"), ref("EA") + ref("A", "-1"), times(ci("k1") + ci("E"))) +
                   back),
         19, R"(reaction "on": the ligand "A" has the stoichiometry -1)"},
        // Each of the kinds of id fault that libSBML's own checks find, past the reader's.
        {"metaid twice",
         modelWith(
             reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E"))) + back,
             R"(      <species metaid="m" id="B" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
      <species metaid="m" id="C" compartment="c" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)"),
         12, "libSBML reports an error: The <species> metaid 'm' conflicts"},
        {"species reference id of a reaction",
         modelWith(
             reaction(
                 "on",
                 R"(<speciesReference id="on" species="E" stoichiometry="1" constant="true"/>)",
                 ref("EA"), times(ci("k1") + ci("E"))) +
             back),
         18, "libSBML reports an error: The <speciesReference> id 'on' conflicts"},
        {"units of no unit",
         modelWith(
             reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E"))) + back,
             R"(      <species id="B" compartment="c" initialConcentration="1" substanceUnits="nounit" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)"),
         11, "libSBML reports an error: The subtanceUnits 'nounit'"},
        {"no compartment",
         modelWith(
             reaction("on", ref("E"), ref("EA"), times(ci("k1") + ci("E"))) + back,
             R"(      <species id="B" compartment="x" initialConcentration="1" hasOnlySubstanceUnits="false" boundaryCondition="true" constant="true"/>
)"),
         11, R"(species "B": its compartment "x" is no compartment of the model)"},
    };
    for (const Case& c : cases) {
        try {
            readSbml(c.document);
            // Reached when no exception was thrown. It records a failure and goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": read";
        } catch (const InvalidLine& fault) {
            // The reason is printed along with the line, so a wrong line number also shows which
            // rule spoke.
            EXPECT_EQ(fault.lineNumber(), c.line) << c.name << ": " << fault.reason();
            EXPECT_NE(fault.reason().find(c.reason), std::string::npos)
                << c.name << ": " << fault.reason();
        }
    }
}

TEST(MechanismText, TellsSbmlFromNumbered) {
    struct Case {
        std::string content;
        bool sbml;
    };
    const std::string document = writeSbml(transitionsOf({"1 2 k1", "2 1 k2"}), 2, {}, {});
    // A byte order mark and white space before the first tag are passed over, and the XML
    // declaration may be missing. Other text in front, as in "x <?xml", rules SBML out, and so
    // does empty or blank content.
    const std::vector<Case> cases{
        {document, true},   {"\xEF\xBB\xBF \n\t" + document, true},
        {"<sbml/>", true},  {"1 2 k1\n2 1 k2\n", false},
        {"", false},        {"  \n", false},
        {"x <?xml", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeSbml(c.content), c.sbml) << c.content;

    // The same decision leads readMechanismText to the SBML reader, which brings the generated
    // form names along; numbered lines keep their own format.
    const MechanismText text = readMechanismText(document);
    EXPECT_EQ(text.format, MechanismFormat::Sbml);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"1 2 k1", "2 1 k2"}));
    EXPECT_EQ(text.stateNames, (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(readMechanismText("1 2 k1\n").format, MechanismFormat::Numbered);
}

} // namespace
} // namespace lorimel
