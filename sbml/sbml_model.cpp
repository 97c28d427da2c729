#include "sbml_model.h"

#include "model/implied_steps.h"

#include "model/line_error.h"
#include "model/rate_field.h"
#include "rate_law/rate_law.h"
#include "support/identifier_characters.h"

#include <sbml/SBMLTypes.h>
#include <sbml/extension/SBasePlugin.h>
#include <sbml/math/MathML.h>
#include <sbml/xml/XMLOutputStream.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lorimel {

namespace {

// Whether `text` is UTF-8 without control characters, which an XML attribute can hold.
bool isXmlText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F)
            return false;
        const std::size_t length = byte < 0x80                   ? 1
                                   : byte >= 0xC2 && byte < 0xE0 ? 2
                                   : byte >= 0xE0 && byte < 0xF0 ? 3
                                   : byte >= 0xF0 && byte < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next)
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

// Gives `element` the file's own spelling as its name where its id spells it otherwise and
// XML can hold it.
void keepName(SBase& element, const std::string& id, const std::string& name) {
    if (id != name && isXmlText(name))
        element.setName(name);
}

// The names of the file's rate constants and ligands, which the generated ids must avoid.
std::set<std::string, std::less<>> fileNames(const RateVariables& variables) {
    std::set<std::string, std::less<>> names(variables.constants.begin(),
                                             variables.constants.end());
    names.insert(variables.species.begin(), variables.species.end());
    return names;
}

std::string freeName(std::string name, const std::set<std::string, std::less<>>& taken) {
    while (taken.contains(name))
        name += '_';
    return name;
}

// An SBML id for each of `names`: the name itself where it is one, else its bytes with every one
// that an id cannot hold made '_' (and '_' before a leading digit), with underscores appended
// until it is no other name's. Adds the ids to `taken`.
std::vector<std::string> idsOf(const std::vector<std::string>& names,
                               std::set<std::string, std::less<>>& taken) {
    std::vector<std::string> ids;
    for (const std::string& name : names) {
        if (isPlainIdentifier(name)) {
            ids.push_back(name);
            continue;
        }
        std::string id = name.empty() || (name.front() >= '0' && name.front() <= '9') ? "_" : "";
        for (const char c : name)
            id += isIdentifierCharacter(c) ? c : '_';
        id = freeName(id, taken);
        taken.insert(id);
        ids.push_back(id);
    }
    return ids;
}

// The ids of the rate constants and ligands, by their index in RateVariables.
struct FileIds {
    std::vector<std::string> constants;
    std::vector<std::string> species;
};

SbmlNames namesFor(const RateVariables& variables, std::int32_t stateCount,
                   const std::vector<std::string>& stateNames, FileIds* ids = nullptr) {
    std::set<std::string, std::less<>> taken = fileNames(variables);
    FileIds fileIds{idsOf(variables.constants, taken), idsOf(variables.species, taken)};
    if (ids != nullptr)
        *ids = std::move(fileIds);
    SbmlNames names;
    if (!stateNames.empty()) {
        names.states = stateNames;
    } else {
        // One prefix for every form, so that E1..En stay a family.
        std::string prefix = "E";
        auto clashes = [&] {
            for (std::int32_t state = 1; state <= stateCount; ++state)
                if (taken.contains(prefix + std::to_string(state)))
                    return true;
            return false;
        };
        while (clashes())
            prefix += '_';
        for (std::int32_t state = 1; state <= stateCount; ++state)
            names.states.push_back(prefix + std::to_string(state));
    }
    taken.insert(names.states.begin(), names.states.end());
    names.totalEnzyme = freeName("Etot", taken);
    taken.insert(names.totalEnzyme);
    names.compartment = freeName("cell", taken);
    return names;
}

double valueOf(const SbmlValues& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? 1.0 : found->second;
}

// Starts the model `id` of `document`: its one compartment and the total enzyme.
Model& startModel(SBMLDocument& document, const std::string& id, const SbmlNames& names,
                  const SbmlValues& values) {
    Model* model = document.createModel();
    model->setId(id);
    Compartment* compartment = model->createCompartment();
    compartment->setId(names.compartment);
    compartment->setSize(1.0);
    compartment->setSpatialDimensions(3.0);
    compartment->setConstant(true);
    Parameter* total = model->createParameter();
    total->setId(names.totalEnzyme);
    total->setValue(valueOf(values, names.totalEnzyme));
    total->setConstant(true);
    return *model;
}

std::unique_ptr<ASTNode> nameNode(const std::string& name) {
    auto node = std::make_unique<ASTNode>(AST_NAME);
    node->setName(name.c_str());
    return node;
}

// Writes the id of an element and, where the id spells it otherwise and XML can hold it, the
// file's own spelling as its name.
void writeIdAndName(XMLOutputStream& stream, const std::string& id, const std::string& name) {
    stream.writeAttribute("id", id);
    if (id != name && isXmlText(name))
        stream.writeAttribute("name", name);
}

// Writes a speciesReference to `species` with its stoichiometry.
void writeReference(XMLOutputStream& stream, const std::string& species, std::uint32_t count) {
    stream.startElement("speciesReference");
    stream.writeAttribute("species", species);
    stream.writeAttribute("stoichiometry", static_cast<double>(count));
    stream.writeAttribute("constant", true);
    stream.endElement("speciesReference");
}

// The line libSBML gives an element, or 1 where it gives none.
std::size_t lineOf(const SBase& element) {
    return element.getLine() == 0 ? 1 : element.getLine();
}

[[noreturn]] void refuse(const SBase& element, const std::string& reason) {
    throw InvalidLine(lineOf(element), reason);
}

std::string quotedId(const std::string& id) {
    return "\"" + id + "\"";
}

// Adds a ligand's stoichiometry in `reference` to `step`'s change of it, times `sign`. Raises
// InvalidLine for a stoichiometry that is not a whole number from 0 to 1000; an unset one is 1.
void addLigandChange(ReactionStep& step, const SpeciesReference& reference, std::int32_t sign,
                     const std::string& label) {
    const double stoichiometry = reference.isSetStoichiometry() ? reference.getStoichiometry() : 1;
    if (!(stoichiometry >= 0 && stoichiometry <= 1000) ||
        stoichiometry != static_cast<double>(static_cast<std::int32_t>(stoichiometry))) {
        std::ostringstream shown;
        shown << stoichiometry;
        refuse(reference, label + "the ligand " + quotedId(reference.getSpecies()) +
                              " has the stoichiometry " + shown.str() +
                              "; a ligand's is a whole number from 0 to 1000");
    }
    const std::int32_t change = sign * static_cast<std::int32_t>(stoichiometry);
    const std::string& name = reference.getSpecies();
    const auto listed =
        std::find_if(step.ligands.begin(), step.ligands.end(),
                     [&](const LigandChange& ligand) { return ligand.name == name; });
    if (listed == step.ligands.end())
        step.ligands.push_back({name, change});
    else
        listed->change += change;
}

// A factor of a kinetic law: a name to a positive integer power.
struct Factor {
    std::string name;
    std::uint32_t power = 1;
};

// Whether `node` is a whole number from 1 to 1000; its value in `power`.
bool readPower(const ASTNode& node, std::uint32_t& power) {
    double value = 0;
    if (node.isInteger())
        value = static_cast<double>(node.getInteger());
    else if (node.isReal())
        value = node.getReal();
    else
        return false;
    if (!(value >= 1 && value <= 1000) || value != static_cast<double>(static_cast<int>(value)))
        return false;
    power = static_cast<std::uint32_t>(value);
    return true;
}

// Flattens a product of names and powers of names into `factors`; false for anything else.
bool readProduct(const ASTNode& node, std::vector<Factor>& factors) {
    if (node.getType() == AST_TIMES) {
        for (unsigned int child = 0; child < node.getNumChildren(); ++child)
            if (!readProduct(*node.getChild(child), factors))
                return false;
        return true;
    }
    if (node.getType() == AST_NAME) {
        factors.push_back({node.getName(), 1});
        return true;
    }
    if ((node.getType() == AST_POWER || node.getType() == AST_FUNCTION_POWER) &&
        node.getNumChildren() == 2 && node.getChild(0)->getType() == AST_NAME) {
        Factor factor{node.getChild(0)->getName(), 1};
        if (!readPower(*node.getChild(1), factor.power))
            return false;
        factors.push_back(std::move(factor));
        return true;
    }
    return false;
}

// Raises InvalidLine for the first error or fatal error libSBML has logged for `document`.
void refuseErrors(const SBMLDocument& document) {
    for (unsigned int index = 0; index < document.getNumErrors(); ++index) {
        const SBMLError* error = document.getError(index);
        if (error->getSeverity() < LIBSBML_SEV_ERROR)
            continue;
        std::string message = error->getMessage();
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        std::replace(message.begin(), message.end(), '\n', ' ');
        // After the rule and its reference comes what this file does wrong: that part alone.
        if (const std::size_t reference = message.find("Reference: ");
            reference != std::string::npos) {
            const std::size_t specific = message.find("  ", reference);
            if (specific != std::string::npos && specific + 2 < message.size())
                message = message.substr(specific + 2);
        }
        message.erase(0, message.find_first_not_of(' '));
        throw InvalidLine(error->getLine() == 0 ? 1 : error->getLine(),
                          "libSBML reports an error: " + message);
    }
}

// The step a numbered line is a direction of: its ligand changes count forward (`sign` 1) or
// reversed (-1). No step for a line of a file without steps.
struct LineStep {
    const ReactionStep* step = nullptr;
    std::int32_t sign = 0;
};

// Each line's step, by line; every entry empty where `steps` is. Raises SbmlWriteError for a
// step whose line is not below `lineCount`.
std::vector<LineStep> lineStepsOf(const std::vector<ReactionStep>& steps, std::size_t lineCount) {
    std::vector<LineStep> lineSteps(lineCount);
    for (const ReactionStep& step : steps) {
        for (const auto& [line, sign] :
             {std::pair{std::optional(step.forwardLine), 1}, std::pair{step.reverseLine, -1}}) {
            if (!line)
                continue;
            if (*line >= lineCount)
                throw SbmlWriteError("a step's line " + std::to_string(*line + 1) +
                                     " is no line of the mechanism");
            lineSteps[*line] = {&step, sign};
        }
    }
    return lineSteps;
}

// Appends to `variables.species` each ligand of `steps` that no rate field names, in order of
// first appearance, so that a product alone is a species too. Returns every ligand's index by
// name, empty where `steps` is.
std::unordered_map<std::string, std::uint32_t>
addFormedLigands(RateVariables& variables, const std::vector<ReactionStep>& steps) {
    std::unordered_map<std::string, std::uint32_t> index;
    if (steps.empty())
        return index;
    for (std::size_t species = 0; species < variables.species.size(); ++species)
        index.emplace(variables.species[species], static_cast<std::uint32_t>(species));
    for (const ReactionStep& step : steps)
        for (const LigandChange& ligand : step.ligands)
            if (index.emplace(ligand.name, static_cast<std::uint32_t>(variables.species.size()))
                    .second)
                variables.species.push_back(ligand.name);
    return index;
}

// The ligands that `line`'s reaction forms into `formed`: those its rate field consumes, each
// changed as its step changes it, then those the step alone forms. A count below 1 forms none.
void formedLigands(const RateVariables::Line& line, const LineStep& lineStep,
                   const std::unordered_map<std::string, std::uint32_t>& ligandIndex,
                   std::vector<SpeciesPower>& formed) {
    formed.assign(line.concentrations.begin(), line.concentrations.end());
    for (const LigandChange& ligand : lineStep.step->ligands) {
        const std::uint32_t species = ligandIndex.at(ligand.name);
        const std::int64_t change = static_cast<std::int64_t>(lineStep.sign) * ligand.change;
        const auto listed =
            std::find_if(formed.begin(), formed.end(),
                         [&](const SpeciesPower& power) { return power.species == species; });
        if (listed == formed.end()) {
            formed.push_back(
                {species, static_cast<std::uint32_t>(std::max<std::int64_t>(change, 0))});
        } else {
            listed->power = static_cast<std::uint32_t>(
                std::max<std::int64_t>(static_cast<std::int64_t>(listed->power) + change, 0));
        }
    }
}

// Whether the checks readSbml leaves on (ids, SBO terms, overdetermined models) can find nothing
// in `document`: a Level 3 model of compartments, species, parameters, initial assignments and
// reactions alone, whose elements, lists included, carry no metaid, SBO term or units and no id
// twice, with no package but the extended math that Level 3 Version 2 loads. That covers each
// rule of those checks: unique ids (on every element from Version 2 on) and metaids, units that
// name a unit, rules and events that set a variable once, and algebraic rules. False leaves the
// answer to libSBML.
bool plainlyConsistent(const SBMLDocument& document) {
    const Model* model = document.getModel();
    if (document.getLevel() != 3 || model == nullptr || model->getNumPlugins() != 0)
        return false;
    for (unsigned int index = 0; index < document.getNumPlugins(); ++index)
        if (document.getPlugin(index)->getPackageName() != "l3v2extendedmath")
            return false;
    if (model->getNumFunctionDefinitions() + model->getNumUnitDefinitions() + model->getNumRules() +
            model->getNumConstraints() + model->getNumEvents() >
        0)
        return false;
    if (model->isSetSubstanceUnits() || model->isSetTimeUnits() || model->isSetVolumeUnits() ||
        model->isSetAreaUnits() || model->isSetLengthUnits() || model->isSetExtentUnits())
        return false;
    std::unordered_set<std::string> ids;
    auto plain = [&ids](const SBase& element) {
        return !element.isSetMetaId() && !element.isSetSBOTerm() &&
               (!element.isSetIdAttribute() || ids.insert(element.getIdAttribute()).second);
    };
    if (!plain(document) || !plain(*model))
        return false;
    for (const ListOf* list : std::initializer_list<const ListOf*>{
             model->getListOfFunctionDefinitions(), model->getListOfUnitDefinitions(),
             model->getListOfCompartments(), model->getListOfSpecies(),
             model->getListOfParameters(), model->getListOfInitialAssignments(),
             model->getListOfRules(), model->getListOfConstraints(), model->getListOfReactions(),
             model->getListOfEvents()})
        if (!plain(*list))
            return false;
    for (unsigned int index = 0; index < model->getNumCompartments(); ++index)
        if (!plain(*model->getCompartment(index)) || model->getCompartment(index)->isSetUnits())
            return false;
    for (unsigned int index = 0; index < model->getNumSpecies(); ++index) {
        const Species& species = *model->getSpecies(index);
        if (!plain(species) || species.isSetSubstanceUnits() || species.isSetSpatialSizeUnits())
            return false;
    }
    for (unsigned int index = 0; index < model->getNumParameters(); ++index)
        if (!plain(*model->getParameter(index)) || model->getParameter(index)->isSetUnits())
            return false;
    for (unsigned int index = 0; index < model->getNumInitialAssignments(); ++index)
        if (!plain(*model->getInitialAssignment(index)))
            return false;
    for (unsigned int index = 0; index < model->getNumReactions(); ++index) {
        const Reaction& reaction = *model->getReaction(index);
        if (!plain(reaction))
            return false;
        for (const ListOf* side : std::initializer_list<const ListOf*>{
                 reaction.getListOfReactants(), reaction.getListOfProducts(),
                 reaction.getListOfModifiers()}) {
            if (!plain(*side))
                return false;
            for (unsigned int entry = 0; entry < side->size(); ++entry)
                if (!plain(*side->get(entry)))
                    return false;
        }
        if (const KineticLaw* law = reaction.getKineticLaw(); law != nullptr)
            if (!plain(*law) || law->isSetSubstanceUnits() || law->isSetTimeUnits() ||
                law->getNumLocalParameters() + law->getNumParameters() > 0 ||
                !plain(*law->getListOfLocalParameters()) || !plain(*law->getListOfParameters()))
                return false;
    }
    return true;
}

} // namespace

SbmlNames sbmlNames(const TransitionList& transitions, std::int32_t stateCount,
                    const std::vector<std::string>& stateNames) {
    return namesFor(readRateVariables(transitions), stateCount, stateNames);
}

std::string writeSbml(const TransitionList& transitions, std::int32_t stateCount,
                      const std::vector<std::string>& stateNames, const SbmlValues& values,
                      const std::vector<ReactionStep>& fileSteps) {
    RateVariables variables = readRateVariables(transitions);
    // A numbered file's products follow from its lines back, so that its model reads back with
    // the same velocity of every species.
    const std::vector<ReactionStep> steps =
        fileSteps.empty() ? impliedSteps(transitions, variables) : fileSteps;
    const std::vector<LineStep> lineSteps = lineStepsOf(steps, transitions.size());
    const std::unordered_map<std::string, std::uint32_t> ligandIndex =
        addFormedLigands(variables, steps);
    FileIds ids;
    const SbmlNames names = namesFor(variables, stateCount, stateNames, &ids);
    if (names.states.empty())
        throw SbmlWriteError("the mechanism has no enzyme form");
    for (const Transition& transition : transitions)
        for (const std::int32_t state : {transition.fromState, transition.toState})
            if (state > 0 && static_cast<std::size_t>(state) > names.states.size())
                throw SbmlWriteError("the state " + std::to_string(state) + " is no enzyme form");

    // The elements go straight to libSBML's XML stream, as SBMLWriter would write the same
    // document: building it as SBase objects first costs several times the writing itself.
    std::ostringstream text;
    XMLOutputStream stream(text, "UTF-8", true);
    SBMLNamespaces namespaces(3, 2);
    stream.startElement("sbml");
    stream.writeAttribute("xmlns", namespaces.getURI());
    stream.writeAttribute("level", 3U);
    stream.writeAttribute("version", 2U);
    stream.startElement("model");
    stream.writeAttribute("id", std::string("mechanism"));

    stream.startElement("listOfCompartments");
    stream.startElement("compartment");
    stream.writeAttribute("id", names.compartment);
    stream.writeAttribute("spatialDimensions", 3.0);
    stream.writeAttribute("size", 1.0);
    stream.writeAttribute("constant", true);
    stream.endElement("compartment");
    stream.endElement("listOfCompartments");

    stream.startElement("listOfSpecies");
    for (std::size_t state = 0; state < names.states.size(); ++state) {
        stream.startElement("species");
        stream.writeAttribute("id", names.states[state]);
        stream.writeAttribute("compartment", names.compartment);
        stream.writeAttribute("initialAmount",
                              state == 0 ? valueOf(values, names.totalEnzyme) : 0.0);
        stream.writeAttribute("hasOnlySubstanceUnits", true);
        stream.writeAttribute("boundaryCondition", false);
        stream.writeAttribute("constant", false);
        stream.endElement("species");
    }
    for (std::size_t index = 0; index < variables.species.size(); ++index) {
        const std::string& ligand = variables.species[index];
        stream.startElement("species");
        writeIdAndName(stream, ids.species[index], ligand);
        stream.writeAttribute("compartment", names.compartment);
        stream.writeAttribute("initialConcentration", valueOf(values, ligand));
        stream.writeAttribute("hasOnlySubstanceUnits", false);
        stream.writeAttribute("boundaryCondition", true);
        stream.writeAttribute("constant", true);
        stream.endElement("species");
    }
    stream.endElement("listOfSpecies");

    stream.startElement("listOfParameters");
    stream.startElement("parameter");
    stream.writeAttribute("id", names.totalEnzyme);
    stream.writeAttribute("value", valueOf(values, names.totalEnzyme));
    stream.writeAttribute("constant", true);
    stream.endElement("parameter");
    for (std::size_t index = 0; index < variables.constants.size(); ++index) {
        const std::string& constant = variables.constants[index];
        stream.startElement("parameter");
        writeIdAndName(stream, ids.constants[index], constant);
        stream.writeAttribute("value", valueOf(values, constant));
        stream.writeAttribute("constant", true);
        stream.endElement("parameter");
    }
    stream.endElement("listOfParameters");

    // The free form holds the whole enzyme at the start, whatever value Etot is given.
    stream.startElement("listOfInitialAssignments");
    stream.startElement("initialAssignment");
    stream.writeAttribute("symbol", names.states.front());
    writeMathML(nameNode(names.totalEnzyme).get(), stream, &namespaces);
    stream.endElement("initialAssignment");
    stream.endElement("listOfInitialAssignments");

    bool anyReaction = false;
    std::vector<SpeciesPower> formed;
    for (std::size_t index = 0; index < transitions.size(); ++index) {
        const Transition& transition = transitions[index];
        // A line of a state below 1 takes part in nothing: it has no reaction.
        if (transition.fromState < 1 || transition.toState < 1)
            continue;
        if (!anyReaction)
            stream.startElement("listOfReactions");
        anyReaction = true;
        const RateVariables::Line& line = variables.lines[index];
        stream.startElement("reaction");
        stream.writeAttribute("id", "R" + std::to_string(index + 1));
        stream.writeAttribute("reversible", false);
        const std::string& from = names.states[static_cast<std::size_t>(transition.fromState - 1)];
        const std::string& to = names.states[static_cast<std::size_t>(transition.toState - 1)];
        stream.startElement("listOfReactants");
        writeReference(stream, from, 1);
        for (const SpeciesPower& ligand : line.concentrations)
            writeReference(stream, ids.species[ligand.species], ligand.power);
        stream.endElement("listOfReactants");
        stream.startElement("listOfProducts");
        writeReference(stream, to, 1);
        if (lineSteps[index].step != nullptr) {
            formedLigands(line, lineSteps[index], ligandIndex, formed);
            for (const SpeciesPower& ligand : formed)
                if (ligand.power > 0)
                    writeReference(stream, ids.species[ligand.species], ligand.power);
        }
        stream.endElement("listOfProducts");

        ASTNode law(AST_TIMES);
        law.addChild(nameNode(ids.constants[line.constant]).release());
        for (const SpeciesPower& ligand : line.concentrations) {
            std::unique_ptr<ASTNode> concentration = nameNode(ids.species[ligand.species]);
            if (ligand.power == 1) {
                law.addChild(concentration.release());
                continue;
            }
            auto power = std::make_unique<ASTNode>(AST_POWER);
            power->addChild(concentration.release());
            auto exponent = std::make_unique<ASTNode>(AST_INTEGER);
            exponent->setValue(static_cast<long>(ligand.power));
            power->addChild(exponent.release());
            law.addChild(power.release());
        }
        law.addChild(nameNode(from).release());
        stream.startElement("kineticLaw");
        writeMathML(&law, stream, &namespaces);
        stream.endElement("kineticLaw");
        stream.endElement("reaction");
    }
    if (anyReaction)
        stream.endElement("listOfReactions");
    stream.endElement("model");
    stream.endElement("sbml");
    text << std::endl;
    return std::move(text).str();
}

namespace {

// The sum of a rate law's coefficients times their monomials, as MathML: each term its integer
// (where not 1) times its rate constants times the concentrations.
std::unique_ptr<ASTNode> sumNode(const CoefficientSum& sum,
                                 const std::vector<std::string>& constants,
                                 const std::vector<std::string>& species) {
    auto total = std::make_unique<ASTNode>(AST_PLUS);
    std::vector<std::uint32_t> factors;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        for (std::size_t t = 0; t < sum.termCount(i); ++t) {
            auto term = std::make_unique<ASTNode>(AST_TIMES);
            if (const std::int64_t count = sum.termCoefficient(i, t); count != 1) {
                auto number = std::make_unique<ASTNode>(AST_INTEGER);
                number->setValue(static_cast<long>(count));
                term->addChild(number.release());
            }
            sum.termFactors(i, t, factors);
            for (const std::uint32_t factor : factors)
                term->addChild(nameNode(constants[factor]).release());
            for (const VariablePower& power : sum.monomial(i))
                for (std::uint32_t times = 0; times < power.power; ++times)
                    term->addChild(nameNode(species[power.variable]).release());
            if (term->getNumChildren() == 0) {
                auto one = std::make_unique<ASTNode>(AST_INTEGER);
                one->setValue(1L);
                total->addChild(one.release());
            } else if (term->getNumChildren() == 1) {
                total->addChild(term->getChild(0)->deepCopy());
            } else {
                total->addChild(term.release());
            }
        }
    }
    if (total->getNumChildren() == 0) {
        auto zero = std::make_unique<ASTNode>(AST_INTEGER);
        zero->setValue(0L);
        return zero;
    }
    if (total->getNumChildren() == 1)
        return std::unique_ptr<ASTNode>(total->getChild(0)->deepCopy());
    return total;
}

} // namespace

std::string writeRateLawSbml(const RateLaw& law, const TransitionList& transitions,
                             const SbmlValues& values) {
    RateVariables variables = readRateVariables(transitions);
    // A product that a one-way step releases is on no line, yet the reaction forms it.
    const std::string& formed = law.selection().species;
    if (!formed.empty() && std::find(variables.species.begin(), variables.species.end(), formed) ==
                               variables.species.end())
        variables.species.push_back(formed);
    FileIds ids;
    const SbmlNames names = namesFor(variables, 1, {}, &ids);
    // The law's canonical numbers to the ids of the file's names.
    std::unordered_map<std::string, std::string> constantIds;
    for (std::size_t index = 0; index < variables.constants.size(); ++index)
        constantIds.emplace(variables.constants[index], ids.constants[index]);
    std::unordered_map<std::string, std::string> speciesIds;
    for (std::size_t index = 0; index < variables.species.size(); ++index)
        speciesIds.emplace(variables.species[index], ids.species[index]);
    std::vector<std::string> constants;
    for (const RateLawConstant& constant : law.constants())
        constants.push_back(constantIds.at(constant.name));
    std::vector<std::string> species;
    for (const RateLawSpecies& ligand : law.species())
        species.push_back(speciesIds.at(ligand.name));

    SBMLDocument document(3, 2);
    Model* model = &startModel(document, "rate_law", names, values);
    for (std::size_t index = 0; index < variables.species.size(); ++index) {
        Species* ligand = model->createSpecies();
        ligand->setId(ids.species[index]);
        keepName(*ligand, ids.species[index], variables.species[index]);
        ligand->setCompartment(names.compartment);
        ligand->setInitialConcentration(valueOf(values, variables.species[index]));
        ligand->setHasOnlySubstanceUnits(false);
        ligand->setBoundaryCondition(true);
        ligand->setConstant(true);
    }
    for (std::size_t index = 0; index < variables.constants.size(); ++index) {
        Parameter* parameter = model->createParameter();
        parameter->setId(ids.constants[index]);
        keepName(*parameter, ids.constants[index], variables.constants[index]);
        parameter->setValue(valueOf(values, variables.constants[index]));
        parameter->setConstant(true);
    }

    Reaction* reaction = model->createReaction();
    reaction->setId("v");
    reaction->setReversible(false);
    const std::vector<NetReactant>& reactants = law.selection().reactants;
    for (std::size_t index = 0; index < variables.species.size(); ++index) {
        const auto reactant =
            std::find_if(reactants.begin(), reactants.end(),
                         [&](const NetReactant& r) { return r.name == variables.species[index]; });
        if (variables.species[index] == formed) {
            SpeciesReference* product = reaction->createProduct();
            product->setSpecies(ids.species[index]);
            product->setStoichiometry(1.0);
            product->setConstant(true);
        } else if (reactant != reactants.end()) {
            SpeciesReference* consumed = reaction->createReactant();
            consumed->setSpecies(ids.species[index]);
            consumed->setStoichiometry(reactant->stoichiometry);
            consumed->setConstant(true);
        } else {
            reaction->createModifier()->setSpecies(ids.species[index]);
        }
    }
    ASTNode velocity(AST_TIMES);
    velocity.addChild(nameNode(names.totalEnzyme).release());
    auto fraction = std::make_unique<ASTNode>(AST_DIVIDE);
    fraction->addChild(sumNode(law.numerator(), constants, species).release());
    fraction->addChild(sumNode(law.denominator(), constants, species).release());
    velocity.addChild(fraction.release());
    reaction->createKineticLaw()->setMath(&velocity);

    SBMLWriter writer;
    return writer.writeSBMLToStdString(&document);
}

bool looksLikeSbml(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    const std::size_t start = content.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    content.remove_prefix(start);
    return content.starts_with("<?xml") || content.starts_with("<sbml");
}

SbmlMechanism readSbml(std::string_view content) {
    SBMLReader reader;
    const std::unique_ptr<SBMLDocument> document(reader.readSBMLFromString(std::string(content)));
    refuseErrors(*document);
    const Model* model = document->getModel();
    if (model == nullptr)
        throw InvalidLine(1, "the SBML document holds no model");

    // The forms, numbered in the order listed; the boundary species are the ligands.
    std::unordered_map<std::string, std::int32_t> stateOf;
    std::set<std::string, std::less<>> ligands;
    SbmlMechanism mechanism;
    for (unsigned int index = 0; index < model->getNumSpecies(); ++index) {
        const Species* species = model->getSpecies(index);
        if (species->getBoundaryCondition()) {
            ligands.insert(species->getId());
        } else {
            mechanism.stateNames.push_back(species->getId());
            stateOf.emplace(species->getId(),
                            static_cast<std::int32_t>(mechanism.stateNames.size()));
        }
    }
    for (unsigned int index = 0; index < model->getNumSpecies(); ++index) {
        const Species* species = model->getSpecies(index);
        if (model->getCompartment(species->getCompartment()) == nullptr)
            refuse(*species, "species " + quotedId(species->getId()) + ": its compartment " +
                                 quotedId(species->getCompartment()) +
                                 " is no compartment of the model");
    }
    std::set<std::string, std::less<>> parameters;
    for (unsigned int index = 0; index < model->getNumParameters(); ++index)
        parameters.insert(model->getParameter(index)->getId());

    std::vector<bool> reached(mechanism.stateNames.size(), false);
    for (unsigned int index = 0; index < model->getNumReactions(); ++index) {
        const Reaction* reaction = model->getReaction(index);
        const std::string label = "reaction " + quotedId(reaction->getId()) + ": ";
        if (reaction->getReversible())
            refuse(*reaction, label + "is reversible; write each direction as a reaction of its "
                                      "own with its mass-action law");
        ReactionStep step;
        step.forwardLine = mechanism.lines.size();
        // The one form on a side, with stoichiometry 1; each ligand's count goes into the step,
        // less for a reactant (`sign` -1) and more for a product (+1).
        auto formOf = [&](const ListOfSpeciesReferences& side, const char* sideName,
                          std::int32_t sign) {
            std::int32_t form = 0;
            for (unsigned int entry = 0; entry < side.size(); ++entry) {
                const auto* reference = static_cast<const SpeciesReference*>(side.get(entry));
                const auto state = stateOf.find(reference->getSpecies());
                if (state == stateOf.end()) {
                    if (!ligands.contains(reference->getSpecies()))
                        refuse(*reference, label + "refers to " +
                                               quotedId(reference->getSpecies()) +
                                               ", which is no species of the model");
                    addLigandChange(step, *reference, sign, label);
                    continue;
                }
                if (form != 0)
                    refuse(*reaction, label + "has two enzyme forms among its " + sideName +
                                          "; a step has one on each side");
                if (reference->isSetStoichiometry() && reference->getStoichiometry() != 1.0)
                    refuse(*reaction, label + "the enzyme form " +
                                          quotedId(reference->getSpecies()) +
                                          " has a stoichiometry other than 1");
                form = state->second;
            }
            if (form == 0)
                refuse(*reaction, label +
                                      "has no enzyme form (a species that is not a boundary "
                                      "species) among its " +
                                      sideName);
            return form;
        };
        const std::int32_t from = formOf(*reaction->getListOfReactants(), "reactants", -1);
        const std::int32_t to = formOf(*reaction->getListOfProducts(), "products", 1);
        std::erase_if(step.ligands, [](const LigandChange& ligand) { return ligand.change == 0; });

        const KineticLaw* kineticLaw = reaction->getKineticLaw();
        if (kineticLaw == nullptr || !kineticLaw->isSetMath())
            refuse(*reaction, label + "has no kinetic law");
        if (kineticLaw->getNumLocalParameters() > 0)
            refuse(*kineticLaw, label + "declares the local parameter " +
                                    quotedId(kineticLaw->getLocalParameter(0)->getId()) +
                                    "; Lorimel reads the model's parameters only");
        std::vector<Factor> factors;
        if (!readProduct(*kineticLaw->getMath(), factors))
            refuse(*kineticLaw, label + "the kinetic law is not mass action (a rate constant "
                                        "times ligand concentrations times the enzyme form)");
        std::string constant;
        std::string concentrations;
        bool formSeen = false;
        for (const Factor& factor : factors) {
            if (parameters.contains(factor.name)) {
                if (!constant.empty())
                    refuse(*kineticLaw, label + "the kinetic law has two rate constants, " +
                                            quotedId(constant) + " and " + quotedId(factor.name));
                if (factor.power != 1)
                    refuse(*kineticLaw, label + "the rate constant " + quotedId(factor.name) +
                                            " is raised to a power");
                constant = factor.name;
            } else if (ligands.contains(factor.name)) {
                for (std::uint32_t times = 0; times < factor.power; ++times)
                    concentrations += "*" + factor.name;
            } else if (const auto state = stateOf.find(factor.name); state != stateOf.end()) {
                if (state->second != from || formSeen || factor.power != 1)
                    refuse(*kineticLaw,
                           label +
                               "the kinetic law is not mass action: it must "
                               "hold the reactant form " +
                               quotedId(mechanism.stateNames[static_cast<std::size_t>(from - 1)]) +
                               " once and no other form");
                formSeen = true;
            } else {
                refuse(*kineticLaw, label + "the kinetic law names " + quotedId(factor.name) +
                                        ", which is neither a parameter nor a species of the "
                                        "model");
            }
        }
        if (constant.empty())
            refuse(*kineticLaw, label + "the kinetic law has no rate constant (a parameter)");
        if (!formSeen)
            refuse(*kineticLaw,
                   label + "the kinetic law is not mass action: it lacks the reactant form " +
                       quotedId(mechanism.stateNames[static_cast<std::size_t>(from - 1)]));
        reached[static_cast<std::size_t>(from - 1)] = true;
        reached[static_cast<std::size_t>(to - 1)] = true;
        mechanism.lines.push_back(std::to_string(from) + " " + std::to_string(to) + " " + constant +
                                  concentrations);
        mechanism.steps.push_back(std::move(step));
    }
    for (std::size_t state = 0; state < reached.size(); ++state)
        if (!reached[state])
            refuse(*model->getSpecies(mechanism.stateNames[state]),
                   "species " + quotedId(mechanism.stateNames[state]) +
                       ": the enzyme form takes part in no reaction");
    // Then libSBML's checks of the ids (used twice, of the wrong kind, ...), SBO terms and
    // overdetermined models, after the steps' own, whose reasons say more. Its general and MathML
    // checks take seconds on 10,000 reactions, longer than the whole conversion may: the steps'
    // checks cover what the conversion reads (every species and name a law or a reference uses
    // is declared). Units and modelling advice give warnings only. A model that plainly passes
    // the checks skips them, about 60 ms of the 0.9 s that 10,000 reactions take to read.
    if (plainlyConsistent(*document))
        return mechanism;
    for (const SBMLErrorCategory_t category :
         {LIBSBML_CAT_UNITS_CONSISTENCY, LIBSBML_CAT_MODELING_PRACTICE,
          LIBSBML_CAT_GENERAL_CONSISTENCY, LIBSBML_CAT_MATHML_CONSISTENCY})
        document->setConsistencyChecks(category, false);
    if (document->checkConsistency() > 0)
        refuseErrors(*document);
    return mechanism;
}

} // namespace lorimel
