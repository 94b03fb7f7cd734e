/*
 * Evaluates the caret's line of a notepad text and describes the edit that puts the result below
 * it, without touching the text box itself. Evaluate splits the line at semicolons, sends
 * definitions to DefineVar and a closing expression to Eval. Both work through the library's
 * single current expression and error state, so their calls must not interleave. The library reads
 * variables through pointers into VarTable, so an entry that moves to another cell has to be bound
 * again.
 */
#include "tools/notepad_calc.h"

#include "common/codepage.h"
#include "common/computation_library.h"
#include "common/errors.h"
#include "common/text_builder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>

namespace tarvo {

NotepadCalculator NotepadCalc;

namespace {

const std::string kLineBreak = "\r\n";

// The library's calls; a library that cannot be bound skips the step.
void Bind(const std::string &name, double *cell) {
    try {
        libtarvo::AddVariable(Utf8ToCp1252(name).c_str(), cell);
    } catch (const std::exception &) {
    }
}

void Unbind(const std::string &name) {
    try {
        libtarvo::RemoveVariable(Utf8ToCp1252(name).c_str());
    } catch (const std::exception &) {
    }
}

// The value of an expression; 0 with the evaluator's error text set when it cannot be read.
double Calculate(const std::string &expression) {
    // Parse hands over the expression that Calculate then works out, so nothing else may be parsed
    // between the two calls.
    libtarvo::Parse(Utf8ToCp1252(expression).c_str());
    return libtarvo::Calculate();
}

std::string ErrorText() {
    // The zeroed buffer and the bounded length keep the text well defined even when the message is
    // empty or fills all 128 bytes.
    char buffer[128] = {};
    libtarvo::GetError(buffer, sizeof buffer);
    return Cp1252ToUtf8(std::string(buffer, strnlen(buffer, sizeof buffer)));
}

template <class Text> std::string ListOf(const NotepadCalculator &calc, Text valueText) {
    if (calc.VarCount == 0)
        return "No variables defined" + kLineBreak;
    TextBuilder list;
    for (int32_t i = 0; i < calc.VarCount; ++i) {
        const NotepadVariable &v = calc.VarTable[size_t(i)];
        list.Append(v.Name);
        list.Append("=");
        list.Append(valueText(v.Value));
        list.Append(kLineBreak);
    }
    return list.Append("");
}

// The shortest text that the evaluator reads back as the same double; expressions for the
// values that have no number text.
std::string RoundTripText(double value) {
    if (std::isnan(value))
        return "sqrt(-1)";
    // 10^400 lies beyond the largest double, about 1.8E+308, so evaluating it gives infinity
    // again, just as sqrt(-1) gives NaN again.
    if (std::isinf(value))
        return value > 0 ? "10^400" : "-10^400";
    char text[40];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

bool IsDefinition(const std::string &piece) {
    // Only the first "=" decides: "y=(a==b)" is a definition, while "a==b" fails on the character
    // after it and "x<=3" on the one before.
    const size_t at = piece.find('=');
    if (at == std::string::npos || at == 0)
        return false;
    if (at + 1 < piece.size() && piece[at + 1] == '=')
        return false;
    return std::strchr("<>!", piece[at - 1]) == nullptr;
}

std::string CalcNumberText(double value) {
    // This also catches negative zero, which would otherwise print with a sign.
    if (value == 0)
        return "0";
    char text[40];
    // d.dddddddddddddde±x: the 15 significant digits, rounded once.
    auto end =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    const std::string s(text, end);
    const size_t e = s.find('e');
    // Joins the digits around the point: 1234.5 is written as 1.23450000000000e+03 and gives
    // "123450000000000", trimmed below to "12345" with exponent 3.
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a "+" is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = int(digits.size());
    std::string out = value < 0 ? "-" : "";
    // The last condition counts the places after the point. 1/3 needs 15 and prints as
    // 0.333333333333333; 1/30 would need 16 and prints as 3.33333333333333E-02. The exponent is
    // taken after rounding, so a value that rounds up to 1E+15 already counts as too large.
    const bool fixed = exponent >= -4 && exponent < 15 && count - 1 - exponent <= 15;
    if (fixed) {
        if (exponent < 0)
            out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
        else if (count <= exponent + 1)
            out += digits + std::string(size_t(exponent + 1 - count), '0');
        else
            out +=
                digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
        return out;
    }
    out += digits.substr(0, 1);
    if (count > 1)
        out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += std::string("E") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
    return out;
}

std::string NotepadCalculator::Eval(std::string &S, int32_t &E) {
    E = 0;
    try {
        // A definition earlier on the line may have left an error behind, as DefineVar does not
        // look at the error state. Without this call it would be reported for a good expression.
        libtarvo::ClearError();
        const double value = Calculate(S);
        // This test comes before the value is used, because a failed expression also yields 0,
        // which would look like a result.
        if (libtarvo::IsError()) {
            E = -1;
            return "Error - " + ErrorText();
        }
        // The evaluator gives an infinity or NaN where the calculation itself failed.
        if (std::isinf(value)) {
            E = -1;
            return "Error - Overflow";
        }
        if (std::isnan(value)) {
            E = -1;
            return "Error - Not a number";
        }
        return CalcNumberText(value);
    } catch (const std::exception &e) {
        E = -1;
        return std::string("Error - ") + e.what();
    }
}

void NotepadCalculator::DefineVar(std::string &Name, bool Delete) {
    if (!IsDefinition(Name))
        return;
    const size_t at = Name.find('=');
    const std::string name = Name.substr(0, at);
    if (at + 1 == Name.size())
        Delete = true;
    double value = 0;
    if (!Delete) {
        try {
            // The value is worked out before the table changes, so "x=x+1" still reads the old x.
            // An expression that cannot be read stores 0.
            value = Calculate(Name.substr(at + 1));
        } catch (const std::exception &) {
            value = 0;
        }
    }
    for (int32_t k = 0; k < VarCount; ++k) {
        if (VarTable[size_t(k)].Name != name)
            continue;
        if (Delete)
            DeleteVar(k);
        else
            VarTable[size_t(k)].Value = value;
        return;
    }
    // Coming after the search, this limit stops only new names; with 100 variables an existing one
    // can still be changed or deleted.
    if (VarCount == kNotepadVariableCount)
        return;
    NotepadVariable &entry = VarTable[size_t(VarCount)];
    entry.Name = name;
    entry.Value = value;
    Bind(name, &entry.Value);
    ++VarCount;
}

void NotepadCalculator::DeleteVar(int32_t N) {
    if (VarCount == 0)
        return;
    if (N < 0 || N >= VarCount)
        N = VarCount - 1;
    // The name goes first, so that it is not left bound to the cell of the next variable.
    Unbind(VarTable[size_t(N)].Name);
    // Closes the gap and then binds the moved names at their new cells. Deleting entry 1 of a, b,
    // c, d puts c in cell 1 and d in cell 2 and blanks cell 3. Without the second loop the name c
    // would still read cell 2, which now holds d's value.
    for (int32_t i = N; i + 1 < VarCount; ++i)
        VarTable[size_t(i)] = VarTable[size_t(i + 1)];
    --VarCount;
    VarTable[size_t(VarCount)] = NotepadVariable{};
    for (int32_t i = N; i < VarCount; ++i)
        Bind(VarTable[size_t(i)].Name, &VarTable[size_t(i)].Value);
}

std::string NotepadCalculator::VarList() const {
    return ListOf(*this, CalcNumberText);
}

std::string NotepadCalculator::VarFileText() const {
    return ListOf(*this, RoundTripText);
}

void NotepadCalculator::Clear() {
    // Deleting from the end moves no entry, so no name has to be bound again.
    while (VarCount > 0)
        DeleteVar(VarCount - 1);
    Evaluated = false;
}

NotepadEdit NotepadCalculator::Evaluate(const std::string &text, int32_t caret) {
    NotepadEdit edit;
    const size_t p = std::min(size_t(std::max(caret, 0)), text.size());
    // Searching from p - 2 finds only a line break that ends at or before the caret. In "a\r\n1+2"
    // with the caret at 6 it finds the break at 1, so the line starts at 3. A caret below 2 can
    // have no whole break before it.
    const size_t before = p < 2 ? std::string::npos : text.rfind(kLineBreak, p - 2);
    const size_t lineStart = before == std::string::npos ? 0 : before + 2;
    if (p == lineStart) {
        Evaluated = false;
        return edit;
    }
    Evaluated = true;
    const size_t next = text.find(kLineBreak, p);
    const size_t lineEnd = next == std::string::npos ? text.size() : next;
    // The last line of the text has no break to insert after, so the edit brings its own.
    const std::string prefix = next == std::string::npos ? kLineBreak : "";
    edit.insertAt = int32_t(next == std::string::npos ? text.size() : next + 2);

    const std::string line = text.substr(lineStart, lineEnd - lineStart);
    size_t start = 0;
    for (size_t semicolon; (semicolon = line.find(';', start)) != std::string::npos;
         start = semicolon + 1) {
        // Pieces run from left to right, so later ones see earlier values: "a=2;b=a*3;a+b" gives
        // 8. A piece before the last semicolon that is no definition has no effect.
        std::string piece = line.substr(start, semicolon - start);
        DefineVar(piece, false);
    }
    std::string last = line.substr(start);
    std::string result;
    int32_t error = 0;
    if (IsDefinition(last)) {
        DefineVar(last, false);
    } else {
        result = Eval(last, error);
        if (DeliverInput)
            DeliverInput();
    }
    edit.apply = true;
    // After a closing definition the result is empty, so a blank line is inserted and the caret is
    // put on it.
    edit.text = prefix + result + kLineBreak;
    edit.selStart = edit.insertAt + int32_t(prefix.size());
    // An error text is selected whole, so that typing replaces it; after a good result the caret
    // goes behind its last digit.
    if (error)
        edit.selLength = int32_t(result.size());
    else
        edit.selStart += int32_t(result.size());
    return edit;
}

const std::string &FunctionListText() {
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    // The rows are display text only: editing one changes what the notepad shows, not what the
    // evaluator accepts.
    static const std::string text = [] {
        struct Row {
            const char *a, *b, *c;
        };
        static const Row functions[] = {
            {"sin", "1", "sine function"},
            {"cos", "1", "cosine function"},
            {"tan", "1", "tangent function"},
            {"asin", "1", "arcus sine function"},
            {"acos", "1", "arcus cosine function"},
            {"atan", "1", "arcus tangent function"},
            {"sinh", "1", "hyperbolic sine function"},
            {"cosh", "1", "hyperbolic cosine function"},
            {"tanh", "1", "hyperbolic tangent function"},
            {"asinh", "1", "hyperbolic arcus sine function"},
            {"acosh", "1", "hyperbolic arcus cosine function"},
            {"atanh", "1", "hyperbolic arcus tangent function"},
            {"log2", "1", "logarithm to the base 2"},
            {"log", "1", "logarithm to the base 10"},
            {"ln", "1", "logarithm to the base e"},
            {"exp", "1", "e raised to the power of x"},
            {"sqrt", "1", "square root of a value"},
            {"sign", "1", "sign function -1 if x<0 or 1 if x>0"},
            {"rint", "1", "round to nearest integer"},
            {"abs", "1", "absolute value"},
            {"min", "var", "min of all arguments"},
            {"max", "var", "max of all arguments"},
            {"sum", "var", "sum of all arguments"},
            {"avg", "var", "mean value of all arguments"},
        };
        // The evaluator reads "and" and "or" on one level, and if(a, b, c) for "?:".
        static const Row operators[] = {
            {";", "-2", "assignment separator"},
            {"=", "-1", "assignment"},
            {"and", "1", "logical and"},
            {"or", "1", "logical or"},
            {"<=", "4", "less or equal"},
            {">=", "4", "greater or equal"},
            {"!=", "4", "not equal"},
            {"==", "4", "equal"},
            {">", "4", "greater than"},
            {"<", "4", "less than"},
            {"+", "5", "addition"},
            {"-", "5", "subtraction"},
            {"*", "6", "multiplication"},
            {"/", "6", "division"},
            {"^", "7", "raise x to the power of y"},
        };
        std::string t = "Function\tArgs\tDescription" + kLineBreak;
        for (const Row &r : functions)
            t += std::string(r.a) + "\t" + r.b + "\t" + r.c + kLineBreak;
        t += kLineBreak + "Operator\tPriority\tDescription" + kLineBreak;
        for (const Row &r : operators)
            t += std::string(r.a) + "\t" + r.b + "\t" + r.c + kLineBreak;
        t += "?:\tif then else operator (write it as if(a, b, c))" + kLineBreak;
        t += kLineBreak + "Mathematical constants\tDescription" + kLineBreak;
        t += "e=2.71828182845905\t\tbase of the natural logarithm" + kLineBreak;
        t += "pi=3.14159265358979\t\tcircumference divided by diameter" + kLineBreak;
        t += "rad=1.74532925199433E-02\tradians divided by degrees" + kLineBreak;
        t += kLineBreak + "Astronomical constants\tDescription" + kLineBreak;
        t += "G=6.67428E-11\t\tuniversal gravitational constant" + kLineBreak;
        t += "G0=9.80665\t\tEarth surface gravity in m/s^2" + kLineBreak;
        return t + kLineBreak;
    }();
    return text;
}

} // namespace tarvo
