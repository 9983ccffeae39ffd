#include "widgets/eq/Band.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, Band::kNbRoles> kRoleNames{"Freq", "Gain", "Q", "Active"};
// ln(10) / 40: the amplitude of a shelf or peak is the square root of its gain.
constexpr float kDbToAmplitude = 0.057564627f;
constexpr float kQOffsetPerPixel = 0.0004f;
} // namespace

Band::Band(int inType, Owner* inOwner, int inIndex, DeclarativeUI::IParameterControllerGenerator* inGenerator,
           DeclarativeUI::SmartComponent* inPoint, const ParamIds& inIds, const std::vector<std::string>& inNames)
    : IViewControlled(inGenerator, inIds, inPoint, AllowNoParam{}), mType(inType), mOwner(inOwner), mIndex(inIndex)
{
    mRoleIds.fill(DeclarativeUI::kNoParamId);
    for (std::size_t entry = 0; entry < inIds.size() && entry < inNames.size(); ++entry)
    {
        const auto role = std::find(kRoleNames.begin(), kRoleNames.end(), inNames[entry]);
        if (role != kRoleNames.end())
            mRoleIds[static_cast<std::size_t>(role - kRoleNames.begin())] = inIds[entry];
    }
    for (std::size_t role = 0; role < kNbRoles; ++role)
        if (mRoleIds[role] != DeclarativeUI::kNoParamId)
            mMappings[role] = GetParameter(mRoleIds[role]).GetMapping();
}

Band::~Band()
{
    mGestures.CloseAll();
}

void Band::ParamChanged(std::uint32_t inId)
{
    if (inId == DeclarativeUI::kNoParamId)
        return;
    const auto role = static_cast<std::size_t>(std::find(mRoleIds.begin(), mRoleIds.end(), inId) - mRoleIds.begin());
    if (role >= kNbRoles)
        return;
    const float value = GetParameter(inId).GetNormalizedValue();
    if (role == kActive)
    {
        const bool active = value > 0.5f;
        if (active == mActive)
            return;
        mActive = active;
    }
    else
    {
        float& stored = role == kFreq ? mFrequency : (role == kGain ? mGain : mQ);
        const float plain = mMappings[role].NormalizedToPlain(value);
        if (plain == stored)
            return;
        stored = plain;
    }
    Recompute(true);
}

void Band::Write(Role inRole, float inNormalized)
{
    DeclarativeUI::IParameterController& controller = GetParameter(mRoleIds[inRole]);
    mGestures.Open(controller);
    SetNormalizedValue(mRoleIds[inRole], inNormalized, true);
}

void Band::SetScale(Role inRole, std::vector<float> inValues)
{
    if (mRoleIds[inRole] == DeclarativeUI::kNoParamId)
        BREVONI_THROW(std::string("[MultiBandEQ] A scale for the band's ") + kRoleNames[inRole]
                      + ", which has no parameter.");
    mScales[inRole] = std::make_unique<MappingTools::TablePotardMapping>(std::move(inValues));
    const MappingTools::TablePotardMapping& scale = *mScales[inRole];
    mMappings[inRole] = MappingTools::Mapping(scale.GetFirst(), scale.GetLast(), -1, -1, &scale);
}

void Band::SetFreqAndGain(float inFrequency, float inGain)
{
    const auto clamp = [this](Role inRole, float inValue) {
        const MappingTools::Mapping& mapping = mMappings[inRole];
        return std::clamp(inValue, std::min(mapping.GetMin(), mapping.GetMax()),
                          std::max(mapping.GetMin(), mapping.GetMax()));
    };
    mFrequency = clamp(kFreq, inFrequency);
    mGain = clamp(kGain, inGain);
    Write(kFreq, mMappings[kFreq].PlainToNormalized(mFrequency));
    Write(kGain, mMappings[kGain].PlainToNormalized(mGain));
    Recompute(true);
}

void Band::OffsetNormalizedQ(float inOffset)
{
    if (!HasQ())
        return;
    const MappingTools::Mapping& mapping = mMappings[kQ];
    const float q = std::clamp(mapping.PlainToNormalized(mQ) + inOffset * kQOffsetPerPixel, 0.0f, 1.0f);
    mQ = mapping.NormalizedToPlain(q);
    Write(kQ, q);
    Recompute(true);
}

float Band::Response(int inType, float inFrequency, float inCentre, float inGainDb, float inQ)
{
    const float a = std::exp(inGainDb * kDbToAmplitude);
    const float ratio = inFrequency / inCentre;
    const float w = ratio * ratio;
    const float qSquared = inQ * inQ;
    const auto square = [](float inValue) { return inValue * inValue; };
    switch (inType)
    {
    case kLowShelf:
        return a * std::sqrt((square(a - w) + a * w / qSquared) / (square(1.0f - a * w) + a * w / qSquared));
    case kHighShelf:
        return a * std::sqrt((square(1.0f - a * w) + a * w / qSquared) / (square(a - w) + a * w / qSquared));
    case kPeak:
        return std::sqrt((a * a * w / qSquared + square(1.0f - w)) / (w / (qSquared * a * a) + square(1.0f - w)));
    default:
        return 1.0f;
    }
}

void Band::Recompute(bool inNotify)
{
    mGains.resize(mColumnFrequencies.size());
    for (std::size_t column = 0; column < mColumnFrequencies.size(); ++column)
        mGains[column] = Response(mType, mColumnFrequencies[column], mFrequency, mGain, mQ);
    if (inNotify && mOwner != nullptr)
        mOwner->BandChanged(*this, mIndex);
}
} // namespace Brevoni::JuceBrevoniLib
