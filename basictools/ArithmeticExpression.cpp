#include "ArithmeticExpression.h"

#include "CException.h"

#include <cmath>

namespace Brevoni
{
namespace
{
// The locations below stand where a source file would: description authors and
// existing log readers know the evaluator's errors by these exact texts.
constexpr const char* kEvaluateLocation = "Brevoni::ArithmeticExpression::evaluate";
constexpr const char* kFactorLocation = "Brevoni::ArithmeticExpression::factor";
constexpr const char* kConstantLocation = "Brevoni::ArithmeticExpression::constant";
constexpr int kEvaluateLine = 27;
constexpr int kConstantLine = 82;
constexpr int kParenthesisLine = 108;
constexpr int kEndLine = 116;

// Each parenthesis or unary sign costs a few stack frames; a text nested deeper
// than any real attribute must give an error, never exhaust the stack.
constexpr int kMaxDepth = 256;

bool IsDigit(char inChar)
{
    return inChar >= '0' && inChar <= '9';
}
} // namespace

ArithmeticExpression::ArithmeticExpression(const std::string& inText)
    : mText(inText)
{
}

double ArithmeticExpression::evaluate(const std::string& inText, const Constants& inConstants)
{
    ArithmeticExpression parser(inText);
    return parser.evaluate(inConstants);
}

double ArithmeticExpression::evaluate(const Constants& inConstants)
{
    mPos = 0;
    mDepth = 0;
    const double value = Expression(inConstants);
    if (!AtEnd())
        Fail("Unknown character in expression ", kEvaluateLocation, kEvaluateLine);
    return value;
}

double ArithmeticExpression::Expression(const Constants& inConstants)
{
    double value = Term(inConstants);
    for (;;)
    {
        const char c = Peek();
        if (c == '+')
        {
            Advance();
            value += Term(inConstants);
        }
        else if (c == '-')
        {
            Advance();
            value -= Term(inConstants);
        }
        else if (c == ' ')
            Advance();
        else
            return value;
    }
}

double ArithmeticExpression::Term(const Constants& inConstants)
{
    double value = Factor(inConstants);
    for (;;)
    {
        const char c = Peek();
        if (c == ' ')
        {
            Advance();
            continue;
        }
        if (c != '*' && c != '/' && c != '%' && c != '\\')
            return value;
        Advance();
        const double operand = Factor(inConstants);
        if (c == '*')
            value *= operand;
        else if (c == '/')
            value /= operand;
        else if (c == '%')
            value = std::fmod(value, operand);
        else
            value = std::floor(value / operand);
    }
}

double ArithmeticExpression::Factor(const Constants& inConstants)
{
    while (!AtEnd() && (Peek() == ' ' || Peek() == '+'))
        Advance();
    if (AtEnd())
        Fail("Unexpected end of expression ", kFactorLocation, kEndLine);

    if (++mDepth > kMaxDepth)
        Fail("Expression nested too deeply ", kFactorLocation, kParenthesisLine);
    double value = 0.0;
    const char c = Peek();
    if (c == '-')
    {
        Advance();
        value = -Factor(inConstants);
    }
    else if (c == '.' || IsDigit(c))
        value = Number();
    else if (c == '(')
        value = Parenthesised(inConstants);
    else
        value = Constant(inConstants);
    --mDepth;
    return value;
}

double ArithmeticExpression::Parenthesised(const Constants& inConstants)
{
    Advance();
    const double value = Expression(inConstants);
    if (AtEnd() || Peek() != ')')
        Fail("Mismatching parenthesis in expression", kFactorLocation, kParenthesisLine);
    Advance();
    return value;
}

double ArithmeticExpression::Number()
{
    double value = 0.0;
    while (!AtEnd() && IsDigit(Peek()))
    {
        value = value * 10.0 + (Peek() - '0');
        Advance();
    }
    if (!AtEnd() && Peek() == '.')
    {
        Advance();
        double weight = 0.1;
        while (!AtEnd() && IsDigit(Peek()))
        {
            value += (Peek() - '0') * weight;
            weight /= 10.0;
            Advance();
        }
    }
    return value;
}

double ArithmeticExpression::Constant(const Constants& inConstants)
{
    // Names are tried in ascending order and matched as prefixes: with "W" and
    // "WIDTH" both defined, "WIDTH" reads as W followed by "IDTH". Description
    // files are written against this rule, so it stays.
    for (const auto& [name, value] : inConstants)
    {
        if (!name.empty() && mText.compare(mPos, name.size(), name) == 0)
        {
            mPos += name.size();
            return value;
        }
    }
    Fail("Unknown character in expression ", kConstantLocation, kConstantLine);
}

char ArithmeticExpression::Peek() const
{
    return AtEnd() ? mEnd : mText[mPos];
}

void ArithmeticExpression::Advance()
{
    ++mPos;
}

bool ArithmeticExpression::AtEnd() const
{
    return mPos >= mText.size();
}

void ArithmeticExpression::Fail(const std::string& inMessage, const char* inFunction, int inLine) const
{
    throw CException(inMessage + mText, inFunction, inLine);
}
} // namespace Brevoni
