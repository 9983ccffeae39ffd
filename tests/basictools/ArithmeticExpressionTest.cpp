#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Brevoni;

namespace
{
struct ValueCase
{
    const char* text;
    ArithmeticExpression::Constants constants;
    double expected;
};

struct ErrorCase
{
    const char* text;
    ArithmeticExpression::Constants constants;
    std::string expected; // the exception's whole text
};
} // namespace

TEST(ArithmeticExpression, EvaluatesPrecedenceSignsOperatorsAndConstants)
{
    const ValueCase cases[] = {
        {"2+3*4", {}, 14.0},
        {"(2+3)*4", {}, 20.0},
        {"7\\2", {}, 3.0},
        {"-7\\2", {}, -4.0},
        {"7%3", {}, 1.0},
        {"-7%3", {}, -1.0},
        {"7.5%2", {}, 1.5},
        {" 1 + 2 ", {}, 3.0},
        {"10-4-3", {}, 3.0},
        {"64/4/2", {}, 8.0},
        {"-2*3", {}, -6.0},
        {"2*-3", {}, -6.0},
        {"--3", {}, 3.0},
        {"+-+3", {}, -3.0},
        {".25*4", {}, 1.0},
        {".5", {}, 0.5},
        {"5.", {}, 5.0},
        {"12.375", {}, 12.375},
        {"((1))", {}, 1.0},
        {"AB*2", {{"AB", 2.0}}, 4.0},
        {"nbblock*2+1", {{"nbblock", 8.0}}, 17.0},
        {"(W-10)\\3", {{"W", 100.0}}, 30.0},
        {"-W", {{"W", 4.0}}, -4.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ArithmeticExpression::evaluate(c.text, c.constants), c.expected) << c.text;
}

TEST(ArithmeticExpression, DivisionByZeroFollowsFloatingPointArithmetic)
{
    EXPECT_EQ(ArithmeticExpression::evaluate("1/0", {}), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(ArithmeticExpression::evaluate("0/0", {})));
    EXPECT_TRUE(std::isnan(ArithmeticExpression::evaluate("5%0", {})));
    EXPECT_EQ(ArithmeticExpression::evaluate("-1\\0", {}), -std::numeric_limits<double>::infinity());
}

TEST(ArithmeticExpression, RefusesBadTextsWithExactMessages)
{
    const ErrorCase cases[] = {
        {"(2+3", {},
         "Mismatching parenthesis in expression(2+3(Brevoni::ArithmeticExpression::factor::Line 108)"},
        {"3+", {}, "Unexpected end of expression 3+(Brevoni::ArithmeticExpression::factor::Line 116)"},
        {"", {}, "Unexpected end of expression (Brevoni::ArithmeticExpression::factor::Line 116)"},
        {"3$", {}, "Unknown character in expression 3$(Brevoni::ArithmeticExpression::evaluate::Line 27)"},
        {"2)", {}, "Unknown character in expression 2)(Brevoni::ArithmeticExpression::evaluate::Line 27)"},
        {"x", {}, "Unknown character in expression x(Brevoni::ArithmeticExpression::constant::Line 82)"},
        // "A" is a prefix of "AB" and comes first, so "B" is left over.
        {"AB", {{"A", 1.0}, {"AB", 2.0}},
         "Unknown character in expression AB(Brevoni::ArithmeticExpression::evaluate::Line 27)"},
        {"1e3", {}, "Unknown character in expression 1e3(Brevoni::ArithmeticExpression::evaluate::Line 27)"},
    };
    for (const auto& c : cases)
    {
        try
        {
            ArithmeticExpression::evaluate(c.text, c.constants);
            ADD_FAILURE() << "no exception for " << c.text;
        }
        catch (const CException& error)
        {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }
}

TEST(ArithmeticExpression, DeepNestingIsAnErrorNotAStackOverflow)
{
    const std::string parentheses = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_THROW(ArithmeticExpression::evaluate(parentheses, {}), CException);
    EXPECT_THROW(ArithmeticExpression::evaluate(std::string(100000, '-') + "1", {}), CException);
    const std::string fine = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(ArithmeticExpression::evaluate(fine, {}), 1.0);
}

TEST(ArithmeticExpression, MemberFormStartsAgainFromTheBeginning)
{
    ArithmeticExpression parser("X+1");
    EXPECT_EQ(parser.evaluate({{"X", 1.0}}), 2.0);
    EXPECT_EQ(parser.evaluate({{"X", 5.0}}), 6.0);
}
