#include "PotardMappingCache.h"

#include "BipolarExpPotardMapping.h"
#include "BipolarPolynomialPotardMapping.h"
#include "BipolarVariableCenterInvPowPotardMapping.h"
#include "EnveloppeTimeMapping.h"
#include "ExponentialPotardMapping.h"
#include "HarmonicMapping.h"
#include "InvPolynomialPotardMapping.h"
#include "InversePotardMapping.h"
#include "LinearPotardMapping.h"
#include "MixerTimeMapping.h"
#include "PiecewiseLinearPotardMapping.h"
#include "PolynomialPotardMapping.h"
#include "PotAMapping.h"
#include "PotardMappingTag.h"
#include "ReversePotardMapping.h"
#include "SemiToneToFreqMapping.h"
#include "VuMeterMapping.h"
#include "basictools/CException.h"

namespace Brevoni::MappingTools
{
const IPotardMapping* PotardMappingCache::GetByTag(const std::string& inTag)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mByTag.find(inTag);
    if (found == mByTag.end())
        found = mByTag.emplace(inTag, Create(inTag)).first;
    return found->second.get();
}

const IPotardMapping* PotardMappingCache::GetDefault()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mDefault)
        mDefault = std::make_unique<LinearPotardMapping>();
    return mDefault.get();
}

std::unique_ptr<IPotardMapping> PotardMappingCache::Create(const std::string& inTag)
{
    const PotardMappingTag tag(inTag);
    const std::string& name = tag.GetName();
    const float p = tag.GetOrder();
    const float c = tag.GetCenter();
    if (name == "linear")
        return std::make_unique<LinearPotardMapping>();
    if (name == "reverse")
        return std::make_unique<ReversePotardMapping>();
    if (name == "X")
        return std::make_unique<PolynomialPotardMapping>(p);
    if (name == "InvX")
        return std::make_unique<InvPolynomialPotardMapping>(p);
    if (name == "Exp")
        return std::make_unique<ExponentialPotardMapping>(p);
    if (name == "BipolarExp")
        return std::make_unique<BipolarExpPotardMapping>(p);
    if (name == "BipolarX")
        return std::make_unique<BipolarPolynomialPotardMapping>(p);
    if (name == "BipolarVariableCenterInvPow")
        return std::make_unique<BipolarVariableCenterInvPowPotardMapping>(p, c);
    if (name == "Harmonic")
        return std::make_unique<HarmonicMapping>(p);
    if (name == "PiecewiseLinear")
        return std::make_unique<PiecewiseLinearPotardMapping>(p);
    if (name == "Inverse")
        return std::make_unique<InversePotardMapping>(p, c);
    if (name == "StToFreq")
        return std::make_unique<SemiToneToFreqMapping>(p, c);
    if (name == "PotA")
        return std::make_unique<PotAMapping>();
    if (name == "EnveloppeTime")
        return std::make_unique<EnveloppeTimeMapping>();
    if (name == "MixerTime")
        return std::make_unique<MixerTimeMapping>();
    if (name == "VuMeter")
        return std::make_unique<VuMeterMapping>();
    BREVONI_THROW("Potard Mapping not found " + inTag);
}
} // namespace Brevoni::MappingTools
