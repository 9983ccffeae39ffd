#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace Brevoni
{
// Evaluates the arithmetic texts of description attributes ("nbblock*2+1",
// "(W-10)\2") to a double. Recursive descent over + - * / % \ with parentheses,
// unary signs, decimal numbers and named constants. Errors throw CException whose
// location is the evaluator's own function name, so that a description author
// sees which stage refused the text.
class ArithmeticExpression
{
public:
    using Constants = std::map<std::string, double>;

    explicit ArithmeticExpression(const std::string& inText);

    static double evaluate(const std::string& inText, const Constants& inConstants);
    double evaluate(const Constants& inConstants);

private:
    double Expression(const Constants& inConstants);
    double Term(const Constants& inConstants);
    double Factor(const Constants& inConstants);
    double Parenthesised(const Constants& inConstants);
    double Number();
    double Constant(const Constants& inConstants);

    char Peek() const;
    void Advance();
    bool AtEnd() const;
    [[noreturn]] void Fail(const std::string& inMessage, const char* inFunction, int inLine) const;

    char mEnd = '$';
    std::string mText;
    std::size_t mPos = 0;
    int mDepth = 0;
};
} // namespace Brevoni
