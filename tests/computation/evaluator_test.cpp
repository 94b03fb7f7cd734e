#include "computation/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct Evaluation {
    double value;
    std::string error;
};

Evaluation Evaluate(const char *expression) {
    ClearError();
    Parse(expression);
    double value = Calculate();
    std::string error = IsError() ? GetErrorPointer() : "";
    return {value, error};
}

struct Case {
    const char *expression;
    double expected;
};

// Every function, constant and operator of the evaluator.
TEST(Evaluator, FunctionsConstantsAndOperators) {
    const double x = 0.3;
    const Case cases[] = {
        {"sin(0.3)", std::sin(x)},
        {"cos(0.3)", std::cos(x)},
        {"tan(0.3)", std::tan(x)},
        {"asin(0.3)", std::asin(x)},
        {"acos(0.3)", std::acos(x)},
        {"atan(0.3)", std::atan(x)},
        {"sinh(0.3)", std::sinh(x)},
        {"cosh(0.3)", std::cosh(x)},
        {"tanh(0.3)", std::tanh(x)},
        {"asinh(0.3)", std::asinh(x)},
        {"acosh(1.3)", std::acosh(1.3)},
        {"atanh(0.3)", std::atanh(x)},
        {"log2(8)", 3},
        {"log10(1000)", 3},
        {"log(100)", 2},
        {"ln(_e)", 1},
        {"exp(1)", M_E},
        {"sqrt(16)", 4},
        {"sign(-3)", -1},
        {"sign(0)", 0},
        {"sign(2.5)", 1},
        {"rint(2.5)", 3},
        {"rint(-2.5)", -2},
        {"rint(1.49)", 1},
        {"abs(-4.5)", 4.5},
        {"if(1,2,3)", 2},
        {"if(0.999,2,3)", 3},
        {"if(2>1,5,6)", 5},
        {"sum(1,2,3.5)", 6.5},
        {"avg(1,2,6)", 3},
        {"min(4,-1,2)", -1},
        {"max(4,-1,2)", 4},
        {"sum(7)", 7},
        {"_pi", M_PI},
        {"_e", M_E},
        {"2n", 2e-9},
        {"3mu", 3e-6},
        {"4m", 0.004},
        {"-3", -3},
        {"2^3^2", 512}, // right-associative
        {"-2^2", -4},   // the power binds tighter than the sign
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10/4", 2.5},
        {"7-2-1", 4},
        {"8/2/2", 2},
        {"1<2", 1},
        {"2<1", 0},
        {"2>1", 1},
        {"2<=2", 1},
        {"3>=4", 0},
        {"2==2", 1},
        {"2!=2", 0},
        {"1 and 0", 0},
        {"2 and 3", 1},
        {"0 or 0", 0},
        {"0 or 5", 1},
        {"1+1==2 and 3>2", 1},
        {"1 or 0 and 0", 0}, // one level, left to right: (1 or 0) and 0
    };
    for (const Case &c : cases) {
        Evaluation e = Evaluate(c.expression);
        EXPECT_EQ(e.error, "") << c.expression;
        EXPECT_NEAR(e.value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
            << c.expression;
    }
}

// What the evaluator leaves out of the parser's defaults is unknown to it; among them the
// conditional operator and comma-separated lists of expressions ("1,5" is no number).
TEST(Evaluator, NothingElseIsDefined) {
    for (const char *expression :
         {"1&&1", "1||0", "x=2", "floor(2)", "_c", "2 ^ -", "1?2:3", "1,5", "sum(1,2),3"}) {
        Evaluation e = Evaluate(expression);
        EXPECT_NE(e.error, "") << expression;
        EXPECT_EQ(e.value, 0) << expression;
    }
}

TEST(Evaluator, ErrorTexts) {
    const struct {
        const char *expression;
        const char *text;
    } cases[] = {
        {"sum()", "too few arguments for function sum."},
        {"avg()", "too few arguments for function avg."},
        {"min()", "too few arguments for function min."},
        {"max()", "too few arguments for function max."},
        {"1/0", "Divide by zero"},
        {"2+", "Unexpected end of expression at position 3"},
        {"2 $ 3", "Unexpected token \"$ 3 \" found at position 2."},
    };
    for (const auto &c : cases) {
        Evaluation e = Evaluate(c.expression);
        EXPECT_EQ(e.error, c.text) << c.expression;
        EXPECT_EQ(e.value, 0) << c.expression;
    }
}

TEST(Evaluator, VariablesAreReadFromTheirCellsAtEveryEvaluation) {
    double a = 2, b = 10, other = 100;
    ClearError();
    AddVariable("a", &a);
    AddVariable("b_2", &b);
    EXPECT_EQ(IsError(), 0);
    EXPECT_EQ(Evaluate("a*b_2").value, 20);
    a = 3;
    EXPECT_EQ(Calculate(), 30);
    // A name defined again is bound to the new cell, and the expression is translated anew.
    AddVariable("a", &other);
    EXPECT_EQ(Calculate(), 1000);
    // Refused too: the names of the evaluator's functions and constants.
    for (const char *name : {"", "1x", "a-b", "a b", "sin", "sum", "if", "_pi"}) {
        ClearError();
        AddVariable(name, &a);
        EXPECT_EQ(IsError(), -1) << name;
    }
    ClearError();
    AddVariable("c", nullptr);
    EXPECT_EQ(IsError(), -1);
    EXPECT_NE(Evaluate("sin+1").error, ""); // nothing was bound
    EXPECT_NE(Evaluate("undefinedName+1").error, "");
}

// A removed name is unknown again, also to an expression stored while it was bound; the other
// variables keep their cells.
TEST(Evaluator, RemovedVariableIsUnknownAgain) {
    double kept = 4, gone = 7;
    ClearError();
    AddVariable("kept", &kept);
    AddVariable("gone", &gone);
    EXPECT_EQ(Evaluate("kept+gone").value, 11);
    RemoveVariable("gone");
    EXPECT_EQ(IsError(), 0);
    ClearError();
    EXPECT_EQ(Calculate(), 0);
    EXPECT_NE(std::string(GetErrorPointer()).find("gone"), std::string::npos);
    EXPECT_NE(Evaluate("gone").error.find("gone"), std::string::npos);
    EXPECT_EQ(Evaluate("kept").value, 4);
    RemoveVariable("neverDefined");
    RemoveVariable(nullptr);
    EXPECT_EQ(IsError(), 0);
    AddVariable("gone", &gone); // bound again
    EXPECT_EQ(Evaluate("gone").value, 7);
}

TEST(Evaluator, ErrorTextStaysUntilCleared) {
    Evaluate("1/0");
    Parse("1+1");
    EXPECT_EQ(Calculate(), 2);
    EXPECT_EQ(IsError(), -1);
    ClearError();
    EXPECT_EQ(IsError(), 0);
    EXPECT_STREQ(GetErrorPointer(), "");
}

TEST(Evaluator, GetErrorCopiesExactlyTheLengthAsked) {
    Evaluate("sum()"); // "too few arguments for function sum." - 35 characters
    const int length = int(std::strlen(GetErrorPointer()));
    EXPECT_EQ(length, 35);
    EXPECT_EQ(GetError(nullptr, 128), length);
    char buffer[128];
    EXPECT_EQ(GetError(buffer, 0), length);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetError(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 11), "too few ar#"); // 10 bytes, no terminator
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetError(buffer, 40), 40);
    EXPECT_STREQ(buffer, "too few arguments for function sum.");
    EXPECT_EQ(buffer[39], '\0'); // padded
    EXPECT_EQ(buffer[40], '#');
}

// An expression that the parser will not even store (too long for it) is what the next
// Calculate evaluates, and fails; the expression before it is gone.
TEST(Evaluator, ExpressionRefusedByParseFailsAtCalculate) {
    EXPECT_EQ(Evaluate("1+1").value, 2);
    const std::string tooLong = "3" + std::string(30000, ' ');
    Evaluation e = Evaluate(tooLong.c_str());
    EXPECT_NE(e.error, "");
    EXPECT_EQ(e.value, 0);
    ClearError();
    EXPECT_EQ(Calculate(), 0);
    EXPECT_EQ(IsError(), -1);
    EXPECT_EQ(Evaluate("2+2").value, 4);
}

TEST(Evaluator, LongMessagesAreCutTo127Characters) {
    std::string name(200, 'q');
    Evaluation e = Evaluate((name + "+1").c_str());
    EXPECT_EQ(e.error.size(), 127u);
}

} // namespace
