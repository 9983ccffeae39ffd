#pragma once

#include <string>

namespace Brevoni::MappingTools
{
// The parts of a curve tag such as "Exp(4)" or "BipolarVariableCenterInvPow(2,0.3)":
// the curve name before the last "(", then an order and an optional centre.
class PotardMappingTag
{
public:
    // Throws CException "Not well formed mapping tag …" when a number cannot be read.
    explicit PotardMappingTag(const std::string& inTag);

    const std::string& GetName() const { return mName; }
    float GetOrder() const { return mOrder; }
    float GetCenter() const { return mCenter; }

private:
    static bool TakesNoParameters(const std::string& inName);
    void ReadParameters();
    float ReadNumber(const std::string& inText) const;

    std::string mTag;
    std::string mName;
    float mOrder = 1.0f;
    float mCenter = 0.5f;
};
} // namespace Brevoni::MappingTools
