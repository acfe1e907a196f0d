/*
 * Renumbers a program's text as RENUM does. NewNumbers builds the old-to-new table for the lines
 * from plan.from on, or refuses. RenumberProgram then copies the text once, splicing the new
 * digits in at each changed line number and reference, and lists the references it could not
 * follow.
 */
#include "tagn/renumbering.h"

#include <algorithm>

namespace tagn {

namespace {

constexpr unsigned long lastLineNumber = 65529;

// The new number of `old`, or `old` itself when it is not renumbered.
unsigned follow(const std::vector<NumberChange>& changes, unsigned old, bool& found) {
    const auto at = std::lower_bound(changes.begin(), changes.end(), old,
                                     [](const NumberChange& c, unsigned n) { return c.from < n; });
    found = at != changes.end() && at->from == old;
    return found ? at->to : old;
}

}  // namespace

std::vector<NumberChange> NewNumbers(const NumberedProgram& program, const RenumberPlan& plan,
                                     std::vector<SourceProblem>& refusals) {
    std::vector<NumberChange> changes;
    const auto first = std::find_if(program.lines.begin(), program.lines.end(),
                                    [&](const ProgramLine& line) { return line.tokens.number >= plan.from; });
    if (first == program.lines.end()) {
        // Nothing to renumber; BASIC refuses all the same when the new
        // numbers would not follow the last line.
        if (!program.lines.empty() && plan.start <= program.lines.back().tokens.number)
            refusals.push_back({program.lines.back().fileLine, "no line from " + std::to_string(plan.from) +
                                                                   " on to renumber; the last is line " +
                                                                   std::to_string(program.lines.back().tokens.number)});
        return changes;
    }
    if (first != program.lines.begin()) {
        const unsigned kept = std::prev(first)->tokens.number;
        if (plan.start <= kept) {
            refusals.push_back({first->fileLine, "line " + std::to_string(first->tokens.number) + " would become " +
                                                     std::to_string(plan.start) + ", not after line " +
                                                     std::to_string(kept) + ", which keeps its number"});
            return {};
        }
    }
    unsigned long next = plan.start;
    for (auto line = first; line != program.lines.end(); ++line) {
        // The test comes before each number is used, so the last line may take exactly 65529. With
        // start 65520 and step 10, the second line would become 65530 and is refused.
        if (next > lastLineNumber) {
            refusals.push_back({line->fileLine, "line " + std::to_string(line->tokens.number) + " would become " +
                                                    std::to_string(next) + ", past 65529"});
            return {};
        }
        changes.push_back({line->tokens.number, static_cast<unsigned>(next)});
        next += plan.step;
    }
    return changes;
}

Renumbering RenumberProgram(const NumberedProgram& program, const RenumberPlan& plan) {
    Renumbering result;
    const std::vector<NumberChange> changes = NewNumbers(program, plan, result.refusals);
    if (!result.refusals.empty()) return result;

    // The text is copied up to each span that changes, then the new number.
    const std::string_view text(program.text);
    std::size_t copied = 0;
    // The splices must come in increasing text order: each line number before its references, and
    // the lines in order. Otherwise the copy from `copied` would go wrong.
    auto replace = [&](std::size_t at, std::size_t length, unsigned number) {
        result.text.append(text.substr(copied, at - copied));
        result.text += std::to_string(number);
        copied = at + length;
    };
    // The extra eighth leaves room for numbers that grow by a digit.
    result.text.reserve(text.size() + text.size() / 8);
    for (const ProgramLine& line : program.lines) {
        bool found = false;
        const unsigned number = follow(changes, line.tokens.number, found);
        // A line whose new number equals its old one is not counted as renumbered.
        if (found && number != line.tokens.number) {
            replace(line.begin + line.tokens.numberAt, line.tokens.numberLength, number);
            ++result.linesRenumbered;
        }
        for (const basic::LineReference& ref : line.tokens.references) {
            // References that IsZeroOfErrorHandling picks out are never looked up or changed.
            if (IsZeroOfErrorHandling(program, line, ref)) continue;
            const unsigned target = follow(changes, ref.number, found);
            if (found && target != ref.number) {
                replace(line.begin + ref.at, ref.length, target);
                ++result.referencesChanged;
            }
        }
    }
    result.text.append(text.substr(copied));
    // The problems come from the original program and are not affected by the changes made.
    result.problems = UnfollowedReferences(program);
    return result;
}

}  // namespace tagn
