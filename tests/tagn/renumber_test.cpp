// Renumbering and the label form. Small programs show each rule; a real
// BASIC (PC-BASIC) judges the rest: for the corpus and for random numbered
// programs, with several start/step/from choices, the renumbered program
// must store exactly what BASIC stores after its own RENUM with the same
// numbers, refuse where RENUM refuses, and report the lines RENUM reports
// as undefined; and the label form, translated back by TAGN with the same
// start and step, must give the renumbered program.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/pcbasic_judge.h"
#include "support/program_generator.h"
#include "support/tagn_folder.h"
#include "tagn/label_form.h"
#include "tagn/renumbering.h"
#include "tests/support/files.h"

namespace tagn_test {
namespace {

using tagn::RenumberPlan;

// Reads the text, expects it to read without refusal, and returns only the renumbered text. The
// message after << is built only when the expectation fails, so front() is reached only when a
// refusal exists.
std::string Renumbered(const std::string& text, RenumberPlan plan = {}) {
    const tagn::NumberedProgram program = tagn::ReadNumberedProgram(text);
    EXPECT_TRUE(program.refusals.empty()) << program.refusals.front().message;
    return tagn::RenumberProgram(program, plan).text;
}

std::vector<std::string> Messages(const std::vector<tagn::SourceProblem>& problems) {
    std::vector<std::string> lines;
    for (const tagn::SourceProblem& p : problems) lines.push_back(std::to_string(p.fileLine) + ": " + p.message);
    return lines;
}

TEST(Renumber, ChangesOnlyTheNumbers) {
    struct Case {
        std::string before, after;
        RenumberPlan plan;
    };
    const Case cases[] = {
        {"5 GOTO 7\r\n7 gosub 5 : Rem GOTO 5\r\n", "10 GOTO 20\r\n20 gosub 10 : Rem GOTO 5\r\n", {}},
        {"1  IF X THEN 3 ELSE 1 'to 3\r\n3 PRINT \"GOTO 1\"\r\n", "100  IF X THEN 105 ELSE 100 'to 3\r\n105 PRINT \"GOTO 1\"\r\n", {100, 5, 0}},
        {"1 ON X GOTO 1 ,2,  3\n2 ON X GO SUB 3\n3 RESTORE 1:RESUME 2:RUN 3:RETURN 1\n",
         "10 ON X GOTO 10 ,20,  30\n20 ON X GO SUB 30\n30 RESTORE 10:RESUME 20:RUN 30:RETURN 10\n", {}},
        {"10 IF ERL=20 THEN RESUME NEXT\r\n20 LIST 10-20:LLIST -20:DELETE 10-:EDIT 20:AUTO 10,5:RENUM 10,20,5\r\n",
         "1 IF ERL=2 THEN RESUME NEXT\r\n2 LIST 1-2:LLIST -2:DELETE 1-:EDIT 2:AUTO 1,5:RENUM 1,2,5\r\n", {1, 1, 0}},
        // The lines below --from keep their numbers; references to them too.
        {"1 GOTO 2\r\n2 GOTO 3\r\n3 GOTO 1\r\n", "1 GOTO 50\r\n50 GOTO 60\r\n60 GOTO 1\r\n", {50, 10, 2}},
        // BASIC's 0 of ON ERROR GOTO 0 and RESUME 0 is no line.
        {"0 ON ERROR GOTO 0:RESUME 0:GOTO 0\r\n", "10 ON ERROR GOTO 0:RESUME 0:GOTO 10\r\n", {}},
        // Blanks within a number, blank lines, the end-of-file byte and what follows it.
        {"1 0 GOTO 1 0\r\n\r\n20 END\r\n\x1a junk 10", "100 GOTO 100\r\n\r\n110 END\r\n\x1a junk 10", {100, 10, 0}},
        // A number that stays the same keeps its text.
        {"1 0 GOTO 1 0:GOTO 20\n20 END\n", "1 0 GOTO 1 0:GOTO 20\n20 END\n", {}},
        // A remark, a string and DATA hold no reference; a name can hold digits.
        {"7 DATA 7,8:GOTO7:X=7:PRINT\"7\"' 7\r\n", "10 DATA 7,8:GOTO7:X=7:PRINT\"7\"' 7\r\n", {}},
    };
    // The input text is streamed after a mismatch so the failing case can be found.
    for (const Case& c : cases) EXPECT_EQ(Renumbered(c.before, c.plan), c.after) << c.before;
}

TEST(Renumber, RefusesWhatBasicRefusesOrWouldNotLoadAsItStands) {
    struct Case {
        std::string text;
        RenumberPlan plan;
        std::string refusal;
    };
    const Case cases[] = {
        {"10 END\r\n20 END\r\n", {65525, 5, 0}, "2: line 20 would become 65530, past 65529"},
        {"10 END\r\n20 END\r\n30 END\r\n", {5, 10, 15}, "2: line 20 would become 5, not after line 10, which keeps its number"},
        {"10 END\r\n20 END\r\n", {10, 10, 20}, "2: line 20 would become 10, not after line 10, which keeps its number"},
        {"10 END\r\n20 END\r\n", {20, 10, 30}, "2: no line from 30 on to renumber; the last is line 20"},
        {"10 END\r\nPRINT\r\n", {}, "2: the line has no line number"},
        {"20 END\r\n10 END\r\n", {}, "2: line 10 stands after line 20"},
        {"10 END\r\n10 STOP\r\n", {}, "2: line 10 is numbered twice"},
        {"10 END\r\n20\r\n", {}, "2: line 20 has nothing after its number"},
        {"65530 END\r\n", {}, "1: the line number is past 65529"},
        {"10 REM" + std::string(260, 'x') + "\r\n", {}, "1: the line is longer than 255 characters, which BASIC does not load"},
        {"\r\n  \r\n", {}, "1: the file holds no numbered line"},
    };
    // Reading refusals come first. Only a program that reads without refusal is renumbered, so
    // each case expects exactly one message from whichever stage refuses.
    for (const Case& c : cases) {
        const tagn::NumberedProgram program = tagn::ReadNumberedProgram(c.text);
        std::vector<tagn::SourceProblem> refusals = program.refusals;
        if (refusals.empty()) refusals = tagn::RenumberProgram(program, c.plan).refusals;
        EXPECT_EQ(Messages(refusals), std::vector<std::string>{c.refusal}) << c.text;
    }
}

TEST(Renumber, ReportsReferencesItCannotFollow) {
    // A reference to a missing line or to a non-number is a problem, not a refusal. The text is
    // still renumbered, and 99, 98 and the bare GOSUB stay as written.
    const tagn::NumberedProgram program =
        tagn::ReadNumberedProgram("10 GOTO 99:GOSUB 20\r\n20 ON X GOTO 10,98\r\n30 GOTO X:GOSUB\r\n");
    const tagn::Renumbering result = tagn::RenumberProgram(program, {100, 10, 0});
    EXPECT_EQ(result.text, "100 GOTO 99:GOSUB 110\r\n110 ON X GOTO 100,98\r\n120 GOTO X:GOSUB\r\n");
    EXPECT_EQ(Messages(result.problems),
              (std::vector<std::string>{"1: line 99 does not exist", "2: line 98 does not exist",
                                        "3: the target of GOTO is not a line number and cannot be followed",
                                        "3: the target of GOSUB is not a line number and cannot be followed"}));
}

TEST(LabelForm, LabelsTheLinesThatReferencesName) {
    const tagn::NumberedProgram program = tagn::ReadNumberedProgram(
        "10 PRINT X!\r\n20  IF X THEN 10ELSE 30\r\n30 LIST 10-20:GOTO 99\r\n40 REM !oops\r\n");
    const tagn::LabelForm form = tagn::WriteLabelForm(program);
    // A label reference is set between blanks: "10ELSE" becomes "!L10 ELSE" and "10-20" becomes
    // "!L10 - !L20".
    EXPECT_EQ(form.text,
              "!L10 PRINT X!\r\n!L20  IF X THEN !L10 ELSE !L30\r\n!L30 LIST !L10 - !L20:GOTO 99\r\nREM !oops\r\n\x1a");
    EXPECT_EQ(form.labels, 3u);
    EXPECT_EQ(form.references, 4u);
    // Column 8 is counted in the source line "40 REM !oops", where the "!" stands.
    EXPECT_EQ(Messages(form.problems), (std::vector<std::string>{"3: line 99 does not exist",
                                                                 "4: TAGN would read the \"!\" in column 8 as a label"}));
}

// ---- The program ------------------------------------------------------------

RunResult Tagn(const ScratchFolder& folder, const std::vector<std::string>& args, const std::string& keys = {}) {
    // Runs TAGN in the folder with `keys` as its console input, which answers the overwrite
    // question.
    RunOptions options = inFolder(folder.path());
    options.input = keys;
    return runProgram(TAGN_BINARY, args, options);
}

TEST(RenumberRun, ReplacesTheFileOnlyWhenToldSoAndKeepsItsPermissions) {
    ScratchFolder folder;
    const std::string program = "5 GOTO 7\r\n7 PRINT\r\n";
    folder.put("PROG.BAS", program);
    std::filesystem::permissions(folder.path() / "PROG.BAS", std::filesystem::perms(0640));

    // Answering n leaves the file byte for byte as it was and ends with status 1.
    RunResult no = Tagn(folder, {"--renumber", "PROG"}, "n");
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, "\r\nWarning: existing file PROG.BAS will be overwritten.\r\nOK to proceed? (y/n): n\r\n");
    EXPECT_EQ(no.err, "tagn: PROG.BAS: left as it was: the answer was no\n");
    EXPECT_EQ(*folder.read("PROG.BAS"), program);

    RunResult yes = Tagn(folder, {"--renumber", "--start", "100", "--step", "5", "PROG"}, "y");
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.err, "");
    EXPECT_EQ(*folder.read("PROG.BAS"), "100 GOTO 105\r\n105 PRINT\r\n");
    // The replaced file must keep the mode it had before, 0640.
    EXPECT_EQ(std::filesystem::status(folder.path() / "PROG.BAS").permissions(), std::filesystem::perms(0640));

    // Numbered so already: nothing to ask and nothing written.
    RunResult again = Tagn(folder, {"--renumber", "--start", "100", "--step", "5", "PROG"});
    // Every line already has its planned number, so no question is asked. The out text shows zero
    // counts and no overwrite warning.
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "\r\n0 line(s) renumbered, 0 reference(s) changed.\r\n");
}

TEST(RenumberRun, RefusalsWriteNothingAndReportsTellTheLine) {
    ScratchFolder folder;
    folder.put("PROG.BAS", "10 GOTO 20\r\n20 GOTO 99\r\n");
    RunResult past = Tagn(folder, {"--renumber", "--yes", "--start", "65520", "PROG.BAS"});
    EXPECT_EQ(past.status, 1);
    EXPECT_EQ(past.err, "PROG.BAS:2: line 20 would become 65530, past 65529\n");
    EXPECT_EQ(*folder.read("PROG.BAS"), "10 GOTO 20\r\n20 GOTO 99\r\n");

    RunResult missing = Tagn(folder, {"--renumber", "--yes", "--from", "20", "--start", "30", "PROG.BAS"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "PROG.BAS:2: line 99 does not exist\n");
    EXPECT_EQ(*folder.read("PROG.BAS"), "10 GOTO 30\r\n30 GOTO 99\r\n");

    folder.put("TEXT.BAS", "10 PRINT\r\nPRINT\r\n");
    // The label form needs every line numbered. The refusal leaves no TEXT.TGS behind.
    RunResult unnumbered = Tagn(folder, {"--labels", "TEXT"});
    EXPECT_EQ(unnumbered.status, 1);
    EXPECT_EQ(unnumbered.err, "TEXT.BAS:2: the line has no line number\n");
    EXPECT_FALSE(folder.read("TEXT.TGS"));

    // Each argument list here is rejected before any file is read. The cases are: a mode with no
    // file name, two modes together, --from without --renumber, --start with --labels, a from past
    // 65529, and a step of 0. Each gives status 2 and a "tagn: " message.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--renumber"}, {"--renumber", "--labels", "PROG"}, {"--from", "10", "PROG"}, {"--labels", "--start", "5", "PROG"},
             {"--renumber", "--from", "65530", "PROG"}, {"--renumber", "--step", "0", "PROG"}}) {
        RunResult bad = Tagn(folder, args);
        EXPECT_EQ(bad.status, 2) << args.front() << " " << args.back();
        EXPECT_NE(bad.err.find("tagn: "), std::string::npos);
    }
}

// The binary and protected forms are read as BASIC lists them, and the
// renumbered program is written as text.
TEST(RenumberRun, ReadsTheBinaryAndProtectedForms) {
    // The plain text form is renumbered first. Its result is the text that each other form must
    // give.
    const std::filesystem::path fixtures(TOKENIZED_FIXTURES);
    ScratchFolder folder;
    folder.put("TEXT.BAS", test_support::readFile(fixtures / "HURKLE.BAS"));
    ASSERT_EQ(Tagn(folder, {"--renumber", "--yes", "--start", "1000", "TEXT"}).status, 0);
    for (const char* form : {"HURKLE.BIN", "HURKLE.PRO"}) {
        folder.put("FORM.BAS", test_support::readFile(fixtures / form));
        RunResult run = Tagn(folder, {"--renumber", "--yes", "--start", "1000", "FORM"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Each stored form must give exactly the text that the plain form gave.
        EXPECT_EQ(*folder.read("FORM.BAS"), *folder.read("TEXT.BAS")) << form;
    }
}

// ---- Judged by BASIC --------------------------------------------------------

struct Plan {
    // The start, step and from that TAGN gets.
    RenumberPlan plan;
    // Tells whether the RENUM command names `from`. When false, that place is left empty, e.g.
    // {10, 10, 0} gives "RENUM 10,,10".
    bool fromGiven;
};

// The RENUM command for `plan`.
std::string RenumCommand(const Plan& p) {
    std::string command = "RENUM " + std::to_string(p.plan.start);
    // {1000, 20, 500} with fromGiven gives "RENUM 1000,500,20". The order is start, from, step,
    // unlike the fields of RenumberPlan.
    command += p.fromGiven ? "," + std::to_string(p.plan.from) : ",";
    return command + "," + std::to_string(p.plan.step);
}

// The numbers (X) of BASIC's messages "Undefined line X in Y".
std::multiset<unsigned> UndefinedLines(const std::string& screen) {
    std::multiset<unsigned> lines;
    // 15 is the length of "Undefined line ". stoul reads the digits that follow and stops at the
    // first non-digit. The multiset keeps repeats, so two messages for one line count twice.
    for (std::size_t at = 0; (at = screen.find("Undefined line ", at)) != std::string::npos; at += 15)
        lines.insert(static_cast<unsigned>(std::stoul(screen.substr(at + 15))));
    return lines;
}

std::multiset<unsigned> MissingLines(const std::vector<tagn::SourceProblem>& problems) {
    std::multiset<unsigned> lines;
    for (const tagn::SourceProblem& p : problems)
        if (p.message.rfind("line ", 0) == 0 && p.message.find(" does not exist") != std::string::npos)
            lines.insert(static_cast<unsigned>(std::stoul(p.message.substr(5))));
    return lines;
}

// Renumbers each program with each plan and lets BASIC do the same; the
// stored forms must be equal, and so the refusals and the missing lines.
// Then the label form, translated by TAGN, must give the same text.
void ExpectRenumberedAsBasicDoes(const std::vector<std::pair<std::string, std::string>>& programs,
                                 const std::vector<Plan>& plans) {
    ScratchFolder folder;
    struct Job {
        std::string name;
        std::size_t program;
        Plan plan;
        tagn::Renumbering ours;
    };
    std::vector<Job> jobs;
    std::vector<std::string> commands;
    // Each program is written once as O<p>.BAS. Each plan adds one job, whose renumbered text goes
    // to R<n>.BAS.
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const std::string original = "O" + std::to_string(p) + ".BAS";
        test_support::writeFile(folder.path() / original, programs[p].second);
        const tagn::NumberedProgram program = tagn::ReadNumberedProgram(programs[p].second);
        ASSERT_TRUE(program.refusals.empty()) << programs[p].first << ": " << program.refusals.front().message;
        for (const Plan& plan : plans) {
            const std::string n = std::to_string(jobs.size());
            Job job{programs[p].first + " with " + RenumCommand(plan), p, plan, tagn::RenumberProgram(program, plan.plan)};
            test_support::writeFile(folder.path() / ("R" + n + ".BAS"), job.ours.text);
            // BASIC's own RENUM of the original, then ours as BASIC loads it.
            commands.insert(commands.end(), {"LOAD \"" + original + "\"", RenumCommand(plan), "SAVE \"B" + n + ".BIN\"",
                                             "LOAD \"R" + n + ".BAS\"", "SAVE \"R" + n + ".BIN\""});
            jobs.push_back(std::move(job));
        }
    }
    const std::vector<std::string> screens = basic_test::runBasic(folder.path().string(), commands, 5 * 24);
    // One screen per command, in order; the indexing below depends on it.
    ASSERT_EQ(screens.size(), commands.size());
    int compared = 0;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        const std::string n = std::to_string(j);
        // A non-empty screen after LOAD means BASIC did not take the original, so there is nothing
        // to compare.
        if (!screens[5 * j].empty()) continue;  // BASIC does not load the original
        const bool basicRefused = screens[5 * j + 1].find("Illegal function call") != std::string::npos;
        // A refusal must match exactly: TAGN refuses where RENUM gives "Illegal function call",
        // and nowhere else.
        ASSERT_EQ(!job.ours.refusals.empty(), basicRefused) << job.name << "\n" << screens[5 * j + 1];
        if (basicRefused) continue;
        EXPECT_EQ(MissingLines(job.ours.problems), UndefinedLines(screens[5 * j + 1])) << job.name;
        // Our renumbered text must load into BASIC without any message.
        EXPECT_EQ(screens[5 * j + 3], "") << job.name;
        // The files BASIC saved from its own RENUM and from our text must be equal byte for byte.
        EXPECT_TRUE(test_support::readFile(folder.path() / ("R" + n + ".BIN")) ==
                    test_support::readFile(folder.path() / ("B" + n + ".BIN")))
            << job.name;
        ++compared;

        // The label form, translated back with the same numbers. A
        // translation numbers every line, so only a renumbering of all.
        if (job.plan.fromGiven) continue;
        const tagn::LabelForm form = tagn::WriteLabelForm(tagn::ReadNumberedProgram(programs[job.program].second));
        ScratchFolder labels;
        test_support::writeFile(labels.path() / "PROG.TGS", form.text);
        // The label form is translated with the plan's start and step, which must reproduce our
        // renumbered text.
        const RunResult t = runProgram(TAGN_BINARY,
                                       {"--start", std::to_string(job.plan.plan.start), "--step",
                                        std::to_string(job.plan.plan.step), "PROG"},
                                       inFolder(labels.path()));
        std::string translated = test_support::readFile(labels.path() / "PROG.BAS");
        std::string expected = job.ours.text;
        // The end-of-file byte is dropped from both texts, so that its presence or absence does
        // not count.
        if (!expected.empty() && expected.back() == '\x1a') expected.pop_back();
        if (!translated.empty() && translated.back() == '\x1a') translated.pop_back();
        // An exact comparison holds only when the label form added no blanks and the text had no
        // tabs.
        if (form.blanksAdded == 0 && expected.find('\t') == std::string::npos) {
            EXPECT_EQ(translated, expected) << job.name << "\n" << t.err;
        } else {
            // TAGN writes tabs as blanks, and a label reference stands
            // between blanks: compare without blanks.
            auto squeeze = [](std::string s) {
                std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
                return s;
            };
            EXPECT_EQ(squeeze(translated), squeeze(expected)) << job.name << "\n" << t.err;
        }
    }
    // At least one job must have been compared; otherwise a run where BASIC loaded nothing would
    // pass.
    EXPECT_GT(compared, 0);
}

// The plans cover renumbering of all lines, two plans with a from, and high numbers. With {40000,
// 1000, 0}, the 27th line would get 66000, past 65529, so longer programs are refused by both.
const std::vector<Plan> plans = {
    {{10, 10, 0}, false}, {{100, 5, 0}, false}, {{1, 1, 0}, false}, {{7, 3, 0}, false},
    {{1000, 20, 500}, true}, {{40000, 1000, 0}, false}, {{30, 10, 100}, true},
};

TEST(RenumberJudgedByBasic, RenumbersTheCorpusAsRenumDoes) {
    // These tests need the pcbasic program; without it they are skipped.
    if (!basic_test::pcbasicInstalled()) GTEST_SKIP() << "pcbasic is not installed";
    std::vector<std::pair<std::string, std::string>> programs;
    for (const char* name : {"HAMMURAB", "SSTREK", "AMAZING", "CALENDAR", "BANNER", "ANIMAL"})
        programs.emplace_back(name, test_support::readFile(std::filesystem::path(BASIC_CORPUS) / (std::string(name) + ".BAS")));
    ExpectRenumberedAsBasicDoes(programs, plans);
}

TEST(RenumberJudgedByBasic, RenumbersRandomProgramsAsRenumDoes) {
    if (!basic_test::pcbasicInstalled()) GTEST_SKIP() << "pcbasic is not installed";
    basic_test::ProgramGenerator generator(1985);
    std::vector<std::pair<std::string, std::string>> programs;
    // Each program gets 5 + generator.below(40) lines and a name that tells its index, which the
    // failure messages show.
    for (int p = 0, rounds = basic_test::judgeRounds(12); p < rounds; ++p)
        programs.emplace_back("random program " + std::to_string(p), generator.program(5 + generator.below(40)));
    ExpectRenumberedAsBasicDoes(programs, plans);
}

}  // namespace
}  // namespace tagn_test
