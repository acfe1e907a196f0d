#include "tagn/label_form.h"

#include <algorithm>

#include "tagn/label_table.h"

namespace tagn {

namespace {

constexpr std::size_t longestSourceLine = 255;

bool EndsLabel(char c) { return IsLabelTerminator(static_cast<std::uint8_t>(c)); }

// The columns (from 1) of the "!" in `body` that TAGN takes for a label
// marker: outside double quotes, first on the line or after a blank or a
// comma. TAGN knows no remark, so a "!" in one counts as well.
std::vector<std::size_t> LabelMarkers(std::string_view body) {
    std::vector<std::size_t> columns;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"') inString = !inString;
        else if (c == '!' && !inString && (i == 0 || body[i - 1] == ' ' || body[i - 1] == ',' || body[i - 1] == '\t'))
            columns.push_back(i + 1);
    }
    return columns;
}

}  // namespace

std::string LabelOf(unsigned number) { return "!L" + std::to_string(number); }

LabelForm WriteLabelForm(const NumberedProgram& program) {
    LabelForm form;
    // The lines that references name get labels.
    std::vector<bool> target(program.lines.size(), false);
    for (const ProgramLine& line : program.lines)
        for (const basic::LineReference& ref : line.tokens.references) {
            if (IsZeroOfErrorHandling(program, line, ref)) continue;
            if (const ProgramLine* named = program.find(ref.number))
                target[static_cast<std::size_t>(named - program.lines.data())] = true;
        }

    const std::string_view text(program.text);
    for (std::size_t n = 0; n < program.lines.size(); ++n) {
        const ProgramLine& line = program.lines[n];
        const std::string_view whole = program.lineText(line);
        // The line's text after its number, without the one blank that
        // TAGN puts there again.
        std::size_t from = line.tokens.numberAt + line.tokens.numberLength;
        if (from < whole.size() && whole[from] == ' ') ++from;
        else ++form.blanksAdded;

        std::string out;
        if (target[n]) {
            out = LabelOf(line.tokens.number) + " ";
            ++form.labels;
        }
        const std::size_t bodyStart = out.size();
        for (std::size_t column : LabelMarkers(whole.substr(from)))
            form.problems.push_back({line.fileLine, "TAGN would read the \"!\" in column " +
                                                        std::to_string(from + column) + " as a label"});
        for (const basic::LineReference& ref : line.tokens.references) {
            if (IsZeroOfErrorHandling(program, line, ref) || !program.find(ref.number)) continue;
            out.append(whole.substr(from, ref.at - from));
            // A reference begins after a blank or a comma, and ends before
            // a blank, comma, colon, apostrophe or the line end.
            if (out.size() == bodyStart || (out.back() != ' ' && out.back() != ',')) {
                out += ' ';
                ++form.blanksAdded;
            }
            out += LabelOf(ref.number);
            from = ref.at + ref.length;
            if (from < whole.size() && !EndsLabel(whole[from])) {
                out += ' ';
                ++form.blanksAdded;
            }
            ++form.references;
        }
        out.append(whole.substr(from));
        if (out.size() > longestSourceLine)
            form.problems.push_back({line.fileLine, "the line in label form is longer than 255 characters"});
        form.text += out;
        // The line's own end.
        const std::size_t end = line.begin + line.length;
        std::size_t endLength = 0;
        while (end + endLength < program.textEnd && endLength < 2 && text[end + endLength] != '\n' &&
               text[end + endLength] == '\r')
            ++endLength;
        if (end + endLength < program.textEnd && text[end + endLength] == '\n') ++endLength;
        form.text += endLength > 0 ? std::string(text.substr(end, endLength)) : std::string("\r\n");
    }
    if (form.labels > labelTableSize)
        form.problems.push_back({program.lines.empty() ? 1 : program.lines.front().fileLine,
                                 std::to_string(form.labels) + " lines need a label, more than the " +
                                     std::to_string(labelTableSize) + " that TAGN holds"});
    for (const SourceProblem& p : UnfollowedReferences(program)) form.problems.push_back(p);
    std::stable_sort(form.problems.begin(), form.problems.end(),
                     [](const SourceProblem& a, const SourceProblem& b) { return a.fileLine < b.fileLine; });
    form.text += '\x1a';
    return form;
}

}  // namespace tagn
