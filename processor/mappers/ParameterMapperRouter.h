#pragma once

#include "processor/mappers/ParameterMapper.h"

#include <array>

namespace tarsine
{
class OrvelleKernelProgram;
}

namespace Brevoni::Processor
{
class ParameterMapping;

// One modulation connection of a program, chosen from a list of sources and
// a list of destinations, with its amount. The same object serves the source
// selector, the destination selector and the amount; the selectors' stored
// values say which route is meant, and the connection follows them while
// keeping its amount.
class ParameterMapperRouter : public ParameterMapper
{
public:
    static constexpr std::int32_t kMaxEndpoints = 16;
    // Value text modes.
    static constexpr std::int32_t kPlainText = 0;
    static constexpr std::int32_t kBipolarText = 1;

    ParameterMapperRouter(std::string inKey, std::string inDisplayName, const ParameterMapping& inParameters,
                          tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                          std::int32_t inSourceSelector, std::int32_t inDestinationSelector, std::int32_t inAmount,
                          std::int32_t inConnectionKind, std::int32_t inValueTextMode = kPlainText);

    // Entries past the sixteenth are ignored. A position or number of -1
    // makes a step that connects nothing.
    void AddSource(std::int32_t inPosition, std::int32_t inOutput);
    void AddDestination(std::int32_t inPosition, std::int32_t inInput, std::int32_t inShape);

    void SetValue(std::int32_t inIndex, float inValue) override;
    float GetValue(std::int32_t inIndex) override;
    // The key with "S", "D" or "A" for the selector or amount index.
    std::string GetName(std::int32_t inIndex) override;
    void ValueToText(std::int32_t inIndex, float inValue, std::span<char> outText) override;

    // With ioTryCurrentFirst the route (ioSource, ioDestination) wins if it
    // exists; otherwise the first existing route in source, then destination
    // order. False, arguments untouched, when no route exists.
    bool FindActiveRoute(std::int32_t& ioSource, std::int32_t& ioDestination, float& ioAmount,
                         bool inTryCurrentFirst) const;
    void RemoveRoute(std::int32_t inSource, std::int32_t inDestination);
    void AddRoute(std::int32_t inSource, std::int32_t inDestination, float inAmount);
    // Moves only an existing connection.
    void SetRouteAmount(std::int32_t inSource, std::int32_t inDestination, float inAmount);

protected:
    // The route the selectors' stored values name (step 0 without a
    // selector) and the amount index's stored value (1 without one).
    void GetSelectedRoute(std::int32_t& outSource, std::int32_t& outDestination, float& outAmount) const;
    std::int32_t GetSourceSelector() const { return mSourceSelector; }
    std::int32_t GetDestinationSelector() const { return mDestinationSelector; }
    std::int32_t GetAmountIndex() const { return mAmount; }

private:
    struct Source
    {
        std::int32_t mPosition;
        std::int32_t mOutput;
    };
    struct Destination
    {
        std::int32_t mPosition;
        std::int32_t mInput;
        std::int32_t mShape;
    };

    bool RouteExists(std::int32_t inSource, std::int32_t inDestination, float& outAmount) const;
    bool IsConnectable(std::int32_t inSource, std::int32_t inDestination) const;
    std::int32_t SelectedStep(std::int32_t inSelector, std::int32_t inCount) const;

    const ParameterMapping& mParameters;
    tarsine::OrvelleKernelProgram& mProgram;
    std::int32_t mConnectionKind;
    std::int32_t mProgramNumber;
    std::int32_t mSourceSelector;
    std::int32_t mDestinationSelector;
    std::int32_t mAmount;
    std::int32_t mSourceCount = 0;
    std::int32_t mDestinationCount = 0;
    std::int32_t mValueTextMode;
    std::array<Source, kMaxEndpoints> mSources{};
    std::array<Destination, kMaxEndpoints> mDestinations{};
};
} // namespace Brevoni::Processor
