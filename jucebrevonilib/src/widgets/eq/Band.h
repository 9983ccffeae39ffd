#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/editing/EditGestureSet.h"

#include "basictools/math/mapping/Mapping.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One band of a multi-band equaliser display: its frequency, gain, optional Q and
// on/off switch, each bound to a parameter by the name of its entry, and its own
// magnitude at the display's column frequencies (analog prototypes of the usual
// shelving and peaking equalisers, in single precision).
class Band : public DeclarativeUI::IViewControlled
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void BandChanged(Band& inBand, int inIndex) = 0;
    };

    enum Type : int
    {
        kLowShelf = 0,
        kHighShelf = 1,
        kPeak = 2
    };
    enum Role : std::size_t
    {
        kFreq = 0,
        kGain,
        kQ,
        kActive,
        kNbRoles
    };

    // Entry names other than "Freq", "Gain", "Q" and "Active" are ignored; the
    // equaliser has checked that "Freq" and "Gain" are there. The band's point is the
    // component its parameter controllers report edits from.
    Band(int inType, Owner* inOwner, int inIndex, DeclarativeUI::IParameterControllerGenerator* inGenerator,
         DeclarativeUI::SmartComponent* inPoint, const ParamIds& inIds, const std::vector<std::string>& inNames);
    ~Band() override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

    // Clamped to the ranges of the band's own parameters, then written to them.
    void SetFreqAndGain(float inFrequency, float inGain);
    // Moves the normalised Q by the offset; nothing for a band without Q.
    void OffsetNormalizedQ(float inOffset);
    // Reads the role's parameter on a scale of plain values at evenly spaced positions
    // instead of the parameter's own mapping: for parameters whose units depend on
    // what reads them. Throws CException for a role without a parameter or a table
    // that does not rise strictly.
    void SetScale(Role inRole, std::vector<float> inValues);
    // Ends the edit gestures the band's writes have begun.
    void CloseGestures() { mGestures.CloseAll(); }
    void SetColumnFrequencies(const std::vector<float>& inFrequencies) { mColumnFrequencies = inFrequencies; }
    void Recompute(bool inNotify);

    float GetFrequency() const { return mFrequency; }
    float GetGain() const { return mGain; }
    float GetQ() const { return mQ; }
    bool IsActive() const { return mActive; }
    bool HasQ() const { return mRoleIds[kQ] != DeclarativeUI::kNoParamId; }
    std::uint32_t GetRoleId(Role inRole) const { return mRoleIds[inRole]; }
    // One linear gain per column frequency.
    const std::vector<float>& GetGains() const { return mGains; }

    // The band's linear gain at one frequency; 1 for an unknown type.
    static float Response(int inType, float inFrequency, float inCentre, float inGainDb, float inQ);

private:
    void Write(Role inRole, float inNormalized);

    int mType;
    Owner* mOwner;
    int mIndex;
    std::array<std::uint32_t, kNbRoles> mRoleIds;
    std::array<MappingTools::Mapping, kNbRoles> mMappings;
    // The curves of the mappings that SetScale gave a table.
    std::array<std::unique_ptr<MappingTools::TablePotardMapping>, kNbRoles> mScales;
    float mFrequency = 1.0f;
    float mGain = 0.0f;
    float mQ = 0.7f;
    bool mActive = true;
    std::vector<float> mColumnFrequencies;
    std::vector<float> mGains;
    EditGestureSet mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
