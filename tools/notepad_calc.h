// The notepad's calculator: a table of named variables bound to the computation library's
// expression evaluator, the caret-line rule that evaluates a line of the notepad's text, and
// the texts it writes (results, the variable list, the function list).
//
// Texts are UTF-8 with CR LF line ends; they cross to the library in Windows-1252. Positions
// are 0-based byte offsets into the text. Evaluation errors never raise: they become result
// texts beginning "Error - ".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct NotepadVariable {
    double Value = 0; // the evaluator reads this cell at every calculation
    std::string Name; // exactly as typed before the "=", compared case-sensitively
};

constexpr int32_t kNotepadVariableCount = 100;

// The edit that Evaluate asks of the text box: insert `text` at `insertAt` as one undoable
// edit, then select `selLength` bytes from `selStart` (0: a caret). `apply` false: no edit.
struct NotepadEdit {
    bool apply = false;
    int32_t insertAt = 0;
    std::string text;
    int32_t selStart = 0;
    int32_t selLength = 0;
};

class NotepadCalculator {
public:
    NotepadCalculator() = default;
    // The evaluator holds the addresses of the Value cells: the table never moves.
    NotepadCalculator(const NotepadCalculator &) = delete;
    NotepadCalculator &operator=(const NotepadCalculator &) = delete;

    std::array<NotepadVariable, kNotepadVariableCount> VarTable;
    int32_t VarCount = 0;
    bool Evaluated = false; // an evaluation inserted a result line
    // Delivers pending input once, after the last piece of a line was evaluated.
    std::function<void()> DeliverInput;

    // The line of `text` that holds the caret (0-based) is evaluated: every ";"-piece but the
    // last is a definition, the last a definition or an expression whose result goes on a new
    // line below. A caret at the start of its line evaluates nothing and clears Evaluated.
    NotepadEdit Evaluate(const std::string &text, int32_t caret);

    // The result text of one expression; E -1 when it is an error text, else 0.
    std::string Eval(std::string &S, int32_t &E);
    // "name=expression" defines or updates the variable; "name=" deletes it (or defines it as
    // 0 when it is unknown). Comparisons ("x<=3", "a==b") and texts without "=" do nothing; a
    // 101st variable is dropped silently.
    void DefineVar(std::string &Name, bool Delete);
    // Removes entry N (the last one when N is out of range).
    void DeleteVar(int32_t N);
    // "name=value" CR LF per variable, 15 significant digits; "No variables defined" CR LF
    // when there are none.
    std::string VarList() const;
    // The same list with the shortest text that reads back to the same double, for the file
    // that keeps the variables between runs.
    std::string VarFileText() const;

    // Empties the table and unbinds its names (tests start afresh).
    void Clear();
};

// The program's calculator, alive for the whole run.
extern NotepadCalculator NotepadCalc;

// True when the piece defines a variable: it holds an "=" that is not part of "==", "<=",
// ">=" or "!=" and does not start it.
bool IsDefinition(const std::string &piece);

// The calculator's number text: 15 significant digits, trailing zeros dropped, "." always;
// fixed notation when the magnitude is from 0.0001 to below 1E+15 and the digits end within 15
// places after the point, else d.dddE+xx. Zero is "0".
std::string CalcNumberText(double value);

// The text that the Functions item inserts: functions, operators and constants.
const std::string &FunctionListText();

} // namespace tarvo
