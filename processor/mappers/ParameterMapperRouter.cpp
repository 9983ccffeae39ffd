#include "processor/mappers/ParameterMapperRouter.h"

#include "processor/kernel/OrvelleKernelProgram.h"
#include "processor/mappers/ParameterMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Brevoni::Processor
{
namespace
{
constexpr float kWordToValue = 1.0f / 16384.0f;

std::int16_t ToAmountWord(float inAmount)
{
    const double scaled = std::trunc(static_cast<double>(ParameterMapper::Sanitise(inAmount, -1.0f, 1.0f)) * 16384.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

float StepToValue(std::int32_t inStep, std::int32_t inCount)
{
    return inCount <= 1 ? 0.0f : static_cast<float>(inStep) / static_cast<float>(inCount - 1);
}
} // namespace

ParameterMapperRouter::ParameterMapperRouter(std::string inKey, std::string inDisplayName,
                                             const ParameterMapping& inParameters,
                                             tarsine::OrvelleKernelProgram& inProgram, std::int32_t inProgramNumber,
                                             std::int32_t inSourceSelector, std::int32_t inDestinationSelector,
                                             std::int32_t inAmount, std::int32_t inConnectionKind,
                                             std::int32_t inValueTextMode)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mParameters(inParameters),
      mProgram(inProgram),
      mConnectionKind(inConnectionKind),
      mProgramNumber(inProgramNumber),
      mSourceSelector(inSourceSelector),
      mDestinationSelector(inDestinationSelector),
      mAmount(inAmount),
      mValueTextMode(inValueTextMode)
{
}

void ParameterMapperRouter::AddSource(std::int32_t inPosition, std::int32_t inOutput)
{
    if (mSourceCount < kMaxEndpoints)
        mSources[static_cast<std::size_t>(mSourceCount++)] = {inPosition, inOutput};
}

void ParameterMapperRouter::AddDestination(std::int32_t inPosition, std::int32_t inInput, std::int32_t inShape)
{
    if (mDestinationCount < kMaxEndpoints)
        mDestinations[static_cast<std::size_t>(mDestinationCount++)] = {inPosition, inInput, inShape};
}

bool ParameterMapperRouter::IsConnectable(std::int32_t inSource, std::int32_t inDestination) const
{
    if (inSource < 0 || inSource >= mSourceCount || inDestination < 0 || inDestination >= mDestinationCount)
        return false;
    const Source& source = mSources[static_cast<std::size_t>(inSource)];
    const Destination& destination = mDestinations[static_cast<std::size_t>(inDestination)];
    return source.mPosition >= 0 && source.mOutput >= 0 && destination.mPosition >= 0 && destination.mInput >= 0;
}

bool ParameterMapperRouter::RouteExists(std::int32_t inSource, std::int32_t inDestination, float& outAmount) const
{
    if (!IsConnectable(inSource, inDestination))
        return false;
    const Source& source = mSources[static_cast<std::size_t>(inSource)];
    const Destination& destination = mDestinations[static_cast<std::size_t>(inDestination)];
    if (mProgram.FindConnection(mProgramNumber, source.mPosition, source.mOutput, mConnectionKind,
                                destination.mPosition, destination.mInput) < 0)
        return false;
    outAmount = static_cast<float>(mProgram.GetConnectionAmount(mProgramNumber, source.mPosition, source.mOutput,
                                                                mConnectionKind, destination.mPosition,
                                                                destination.mInput)) *
                kWordToValue;
    return true;
}

bool ParameterMapperRouter::FindActiveRoute(std::int32_t& ioSource, std::int32_t& ioDestination, float& ioAmount,
                                            bool inTryCurrentFirst) const
{
    if (inTryCurrentFirst && RouteExists(ioSource, ioDestination, ioAmount))
        return true;
    for (std::int32_t source = 0; source < mSourceCount; ++source)
    {
        for (std::int32_t destination = 0; destination < mDestinationCount; ++destination)
        {
            if (RouteExists(source, destination, ioAmount))
            {
                ioSource = source;
                ioDestination = destination;
                return true;
            }
        }
    }
    return false;
}

void ParameterMapperRouter::RemoveRoute(std::int32_t inSource, std::int32_t inDestination)
{
    if (!IsConnectable(inSource, inDestination))
        return;
    const Source& source = mSources[static_cast<std::size_t>(inSource)];
    const Destination& destination = mDestinations[static_cast<std::size_t>(inDestination)];
    mProgram.PostRemoveConnection(mProgramNumber, source.mPosition, source.mOutput, mConnectionKind,
                                  destination.mPosition, destination.mInput);
}

void ParameterMapperRouter::AddRoute(std::int32_t inSource, std::int32_t inDestination, float inAmount)
{
    if (!IsConnectable(inSource, inDestination))
        return;
    const Source& source = mSources[static_cast<std::size_t>(inSource)];
    const Destination& destination = mDestinations[static_cast<std::size_t>(inDestination)];
    mProgram.PostAddConnection(mProgramNumber, source.mPosition, source.mOutput, mConnectionKind,
                               destination.mPosition, destination.mInput, ToAmountWord(inAmount),
                               static_cast<std::uint16_t>(destination.mShape));
}

void ParameterMapperRouter::SetRouteAmount(std::int32_t inSource, std::int32_t inDestination, float inAmount)
{
    if (!IsConnectable(inSource, inDestination))
        return;
    const Source& source = mSources[static_cast<std::size_t>(inSource)];
    const Destination& destination = mDestinations[static_cast<std::size_t>(inDestination)];
    mProgram.PostConnectionAmount(mProgramNumber, source.mPosition, source.mOutput, mConnectionKind,
                                  destination.mPosition, destination.mInput, ToAmountWord(inAmount));
}

std::int32_t ParameterMapperRouter::SelectedStep(std::int32_t inSelector, std::int32_t inCount) const
{
    return inSelector < 0 ? 0 : StepOf(inCount, mParameters.GetStoredValue(inSelector));
}

void ParameterMapperRouter::GetSelectedRoute(std::int32_t& outSource, std::int32_t& outDestination,
                                             float& outAmount) const
{
    outSource = SelectedStep(mSourceSelector, mSourceCount);
    outDestination = SelectedStep(mDestinationSelector, mDestinationCount);
    outAmount = mAmount < 0 ? 1.0f : mParameters.GetStoredValue(mAmount);
}

void ParameterMapperRouter::SetValue(std::int32_t inIndex, float inValue)
{
    std::int32_t source = 0;
    std::int32_t destination = 0;
    float amount = 0.0f;
    GetSelectedRoute(source, destination, amount);
    const bool found = FindActiveRoute(source, destination, amount, true);

    if (inIndex == mSourceSelector)
    {
        if (found)
            RemoveRoute(source, destination);
        AddRoute(StepOf(mSourceCount, inValue), destination, amount);
    }
    else if (inIndex == mDestinationSelector)
    {
        if (found)
            RemoveRoute(source, destination);
        AddRoute(source, StepOf(mDestinationCount, inValue), amount);
    }
    else if (inIndex == mAmount)
    {
        SetRouteAmount(source, destination, inValue);
    }
}

float ParameterMapperRouter::GetValue(std::int32_t inIndex)
{
    std::int32_t source = 0;
    std::int32_t destination = 0;
    float amount = 0.0f;
    if (!FindActiveRoute(source, destination, amount, false))
        return kUnknownValue;
    if (inIndex == mSourceSelector)
        return StepToValue(source, mSourceCount);
    if (inIndex == mDestinationSelector)
        return StepToValue(destination, mDestinationCount);
    if (inIndex == mAmount)
        return amount;
    return kUnknownValue;
}

std::string ParameterMapperRouter::GetName(std::int32_t inIndex)
{
    const std::string key = ParameterMapper::GetName(inIndex);
    if (inIndex == mSourceSelector)
        return key + "S";
    if (inIndex == mDestinationSelector)
        return key + "D";
    if (inIndex == mAmount)
        return key + "A";
    return key;
}

void ParameterMapperRouter::ValueToText(std::int32_t, float inValue, std::span<char> outText)
{
    if (outText.empty())
        return;
    if (mValueTextMode == kPlainText)
        std::snprintf(outText.data(), outText.size(), "%.3f", static_cast<double>(inValue));
    else if (mValueTextMode == kBipolarText)
        std::snprintf(outText.data(), outText.size(), "%+.3f", 2.0 * static_cast<double>(inValue) - 1.0);
    else
        outText[0] = '\0';
}
} // namespace Brevoni::Processor
