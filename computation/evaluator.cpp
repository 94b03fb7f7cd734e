#include "computation/evaluator.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include <muParser.h>

namespace tarvo::evaluator {

namespace {

using mu::value_type;

value_type Sin(value_type x) {
    return std::sin(x);
}
value_type Cos(value_type x) {
    return std::cos(x);
}
value_type Tan(value_type x) {
    return std::tan(x);
}
value_type ASin(value_type x) {
    return std::asin(x);
}
value_type ACos(value_type x) {
    return std::acos(x);
}
value_type ATan(value_type x) {
    return std::atan(x);
}
value_type Sinh(value_type x) {
    return std::sinh(x);
}
value_type Cosh(value_type x) {
    return std::cosh(x);
}
value_type Tanh(value_type x) {
    return std::tanh(x);
}
value_type ASinh(value_type x) {
    return std::log(x + std::sqrt(x * x + 1));
}
value_type ACosh(value_type x) {
    return std::log(x + std::sqrt(x * x - 1));
}
value_type ATanh(value_type x) {
    return 0.5 * std::log((1 + x) / (1 - x));
}
value_type Log2(value_type x) {
    return std::log(x) / std::log(2.0);
}
value_type Log10(value_type x) {
    return std::log10(x);
}
value_type Ln(value_type x) {
    return std::log(x);
}
value_type Exp(value_type x) {
    return std::exp(x);
}
value_type Sqrt(value_type x) {
    return std::sqrt(x);
}
value_type Sign(value_type x) {
    return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
}
value_type Rint(value_type x) {
    return std::floor(x + 0.5);
}
value_type Abs(value_type x) {
    return std::fabs(x);
}
value_type If(value_type a, value_type b, value_type c) {
    return a == 1 ? b : c;
}

// Several arguments; none is an error with the evaluator's own text.
void NeedArguments(int count, const char *name) {
    if (count < 1)
        throw mu::ParserError(std::string("too few arguments for function ") + name + ".");
}
value_type Sum(const value_type *a, int count) {
    NeedArguments(count, "sum");
    value_type s = 0;
    for (int i = 0; i < count; ++i)
        s += a[i];
    return s;
}
value_type Avg(const value_type *a, int count) {
    NeedArguments(count, "avg");
    return Sum(a, count) / count;
}
// The smallest or largest argument.
value_type Extreme(const value_type *a, int count, const char *name, bool largest) {
    NeedArguments(count, name);
    value_type r = a[0];
    for (int i = 1; i < count; ++i)
        r = largest ? std::max(r, a[i]) : std::min(r, a[i]);
    return r;
}
value_type Min(const value_type *a, int count) {
    return Extreme(a, count, "min", false);
}
value_type Max(const value_type *a, int count) {
    return Extreme(a, count, "max", true);
}

value_type Milli(value_type x) {
    return x * 1e-3;
}
value_type Micro(value_type x) {
    return x * 1e-6;
}
value_type Nano(value_type x) {
    return x * 1e-9;
}
value_type Negate(value_type x) {
    return -x;
}

value_type Pow(value_type a, value_type b) {
    return std::pow(a, b);
}
value_type Mul(value_type a, value_type b) {
    return a * b;
}
value_type Div(value_type a, value_type b) {
    if (b == 0)
        throw mu::ParserError(mu::ecDIV_BY_ZERO);
    return a / b;
}
value_type Add(value_type a, value_type b) {
    return a + b;
}
value_type Sub(value_type a, value_type b) {
    return a - b;
}
value_type Less(value_type a, value_type b) {
    return a < b;
}
value_type Greater(value_type a, value_type b) {
    return a > b;
}
value_type LessEq(value_type a, value_type b) {
    return a <= b;
}
value_type GreaterEq(value_type a, value_type b) {
    return a >= b;
}
value_type Equal(value_type a, value_type b) {
    return a == b;
}
value_type NotEqual(value_type a, value_type b) {
    return a != b;
}
value_type And(value_type a, value_type b) {
    return a != 0 && b != 0;
}
value_type Or(value_type a, value_type b) {
    return a != 0 || b != 0;
}

// The parser with exactly the evaluator's functions, constants and operators.
class Evaluator {
public:
    Evaluator() {
        parser_.EnableBuiltInOprt(false);
        parser_.ClearFun();
        parser_.ClearConst();
        parser_.ClearPostfixOprt();
        parser_.ClearInfixOprt();
        parser_.ClearOprt();

        struct Unary {
            const char *name;
            mu::fun_type1 fun;
        };
        for (const Unary &f :
             {Unary{"sin", Sin}, {"cos", Cos},     {"tan", Tan},     {"asin", ASin},
              {"acos", ACos},    {"atan", ATan},   {"sinh", Sinh},   {"cosh", Cosh},
              {"tanh", Tanh},    {"asinh", ASinh}, {"acosh", ACosh}, {"atanh", ATanh},
              {"log2", Log2},    {"log10", Log10}, {"log", Log10},   {"ln", Ln},
              {"exp", Exp},      {"sqrt", Sqrt},   {"sign", Sign},   {"rint", Rint},
              {"abs", Abs}})
            parser_.DefineFun(f.name, f.fun);
        parser_.DefineFun("if", If);
        parser_.DefineFun("sum", Sum);
        parser_.DefineFun("avg", Avg);
        parser_.DefineFun("min", Min);
        parser_.DefineFun("max", Max);

        parser_.DefineConst("_pi", M_PI);
        parser_.DefineConst("_e", M_E);

        parser_.DefinePostfixOprt("m", Milli);
        parser_.DefinePostfixOprt("mu", Micro);
        parser_.DefinePostfixOprt("n", Nano);
        parser_.DefineInfixOprt("-", Negate);

        struct Binary {
            const char *name;
            mu::fun_type2 fun;
            unsigned priority;
        };
        for (const Binary &o : {Binary{"*", Mul, mu::prMUL_DIV},
                                {"/", Div, mu::prMUL_DIV},
                                {"+", Add, mu::prADD_SUB},
                                {"-", Sub, mu::prADD_SUB},
                                {"<", Less, mu::prCMP},
                                {">", Greater, mu::prCMP},
                                {"<=", LessEq, mu::prCMP},
                                {">=", GreaterEq, mu::prCMP},
                                {"==", Equal, mu::prCMP},
                                {"!=", NotEqual, mu::prCMP},
                                {"and", And, mu::prLOGIC},
                                {"or", Or, mu::prLOGIC}})
            parser_.DefineOprt(o.name, o.fun, o.priority, mu::oaLEFT, true);
        parser_.DefineOprt("^", Pow, mu::prPOW, mu::oaRIGHT, true);
    }

    // The parser's own message, but for functions of several arguments called with none, which
    // the parser refuses before they are called: they keep their own text.
    static std::string Message(const mu::ParserError &e) {
        if (e.GetCode() == mu::ecTOO_FEW_PARAMS)
            for (const char *name : {"sum", "avg", "min", "max"})
                if (e.GetToken() == name)
                    return std::string("too few arguments for function ") + name + ".";
        return e.GetMsg();
    }

    // The parser reads "a ? b : c" whatever operators are defined; "?" is no token of ours.
    void RefuseConditional() const {
        const std::string &expression = parser_.GetExpr();
        size_t at = expression.find('?');
        if (at != std::string::npos)
            throw mu::ParserError(mu::ecUNASSIGNABLE_TOKEN, expression.substr(at), expression,
                                  int(at));
    }

    // The parser takes "a, b" outside a function's parentheses as a list of expressions and
    // yields the last; here a comma only separates arguments ("1,5" is no number).
    void RefuseExpressionList() const {
        if (parser_.GetNumResults() <= 1)
            return;
        const std::string &expression = parser_.GetExpr();
        int depth = 0;
        for (size_t i = 0; i < expression.size(); ++i) {
            char c = expression[i];
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c == ',' && depth == 0)
                throw mu::ParserError(mu::ecUNEXPECTED_ARG_SEP, int(i), ",");
        }
        throw mu::ParserError(mu::ecUNEXPECTED_ARG_SEP, -1, ",");
    }

    void SetError(const std::string &message) {
        size_t n = std::min(message.size(), sizeof error_ - 1);
        std::memcpy(error_, message.data(), n);
        error_[n] = '\0';
    }

    // Runs one step on the parser; its errors only set the error text.
    template <class Step> bool Guarded(Step &&step) {
        try {
            step();
            return true;
        } catch (const mu::ParserError &e) {
            SetError(Message(e));
        } catch (const std::exception &e) {
            SetError(e.what());
        }
        return false;
    }

    mu::Parser parser_;
    char error_[128] = {};
    // The message of an expression that the parser refused to store (it keeps the one before).
    std::string refused_;
};

Evaluator evaluator;

} // namespace

} // namespace tarvo::evaluator

using tarvo::evaluator::evaluator;

TARVO_EXPORT void AddVariable(const char *name, double *cell) {
    evaluator.Guarded([&] {
        const std::string n = name ? name : "";
        // The parser refuses a constant's name but would shadow a function by a variable.
        if (evaluator.parser_.GetFunDef().count(n))
            throw mu::ParserError(mu::ecNAME_CONFLICT, n);
        evaluator.parser_.DefineVar(n, cell);
    });
}

TARVO_EXPORT void RemoveVariable(const char *name) {
    evaluator.Guarded([&] { evaluator.parser_.RemoveVar(name ? name : ""); });
}

TARVO_EXPORT void Parse(const char *expression) {
    evaluator.refused_.clear();
    if (!evaluator.Guarded([&] { evaluator.parser_.SetExpr(expression ? expression : ""); }))
        evaluator.refused_ = evaluator.error_;
}

TARVO_EXPORT double Calculate() {
    if (!evaluator.refused_.empty()) {
        evaluator.SetError(evaluator.refused_);
        return 0;
    }
    double value = 0;
    if (!evaluator.Guarded([&] {
            evaluator.RefuseConditional();
            value = evaluator.parser_.Eval();
            evaluator.RefuseExpressionList();
        }))
        return 0;
    return value;
}

TARVO_EXPORT int32_t IsError() {
    return evaluator.error_[0] ? -1 : 0;
}

TARVO_EXPORT int32_t GetError(char *buffer, int32_t length) {
    if (!buffer || length <= 0)
        return int32_t(std::strlen(evaluator.error_));
    std::strncpy(buffer, evaluator.error_, size_t(length));
    return length;
}

TARVO_EXPORT void ClearError() {
    evaluator.error_[0] = '\0';
}

TARVO_EXPORT char *GetErrorPointer() {
    return evaluator.error_;
}
