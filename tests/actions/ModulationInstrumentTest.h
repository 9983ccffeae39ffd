#pragma once

// The panel stage over the instrument of the modulation actions, with "mod_probe", a
// parameter-bound component that records what modulation routing tells it.
#include "ActionPanelTest.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Entries titled "value", "amount", "activated" and "assigned" (any may be left out);
// "neutral" gives the amount that means no modulation (default 0.5).
class ModulationProbe : public JuceBrevoniLib::DeclarativeUI::SmartComponent,
                        public JuceBrevoniLib::DeclarativeUI::IViewControlled,
                        public JuceBrevoniLib::DeclarativeUI::ModulationManagerDest
{
public:
    ModulationProbe(const std::string& inTitle, JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder,
                    const JuceBrevoniLib::DeclarativeUI::ParametersAttributes& inParams, float inNeutral)
        : SmartComponent(inTitle)
        , IViewControlled(&ioBuilder, JuceBrevoniLib::DeclarativeUI::ListedParamIds(inParams), this)
        , mNames(inParams.mNames)
        , mNeutral(inNeutral)
    {
    }

    static void Register()
    {
        using namespace JuceBrevoniLib::DeclarativeUI;
        ComponentRegistry::GetInstance().Register(
            "mod_probe",
            [](ComponentCreation& ioCreation) -> SmartComponent*
            {
                UIBuildContext& context = ioCreation.mBuilder.GetContext();
                const ParametersAttributes params
                    = GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
                const XMLAttribute* neutral = ioCreation.mElement.first_attribute("neutral");
                // Its parameter entries are its only children.
                ioCreation.mBuildChildren = false;
                return new ModulationProbe(ioCreation.mTitle, ioCreation.mBuilder, params,
                                           neutral != nullptr ? std::stof(neutral->value()) : 0.5f);
            });
    }

    // The id bound at the entry of that title.
    std::uint32_t IdOf(const std::string& inTitle) const { return GetParamIdFromIdx(IndexOf(inTitle)); }
    // As a knob does when the user turns it.
    void EmitValueChange(std::uint32_t inId, float inValue)
    {
        if (auto* signal = GetValueChangedWithIdSignal())
            (*signal)(int(inId), inValue);
    }

    void ParamChanged(std::uint32_t) override {}
    std::int32_t GetAmountParamIdx() override { return IndexOf("amount"); }
    std::int32_t GetActivatedParamIdx() override { return IndexOf("activated"); }
    std::int32_t GetAssignedParamIdx() override { return IndexOf("assigned"); }
    void SetDestIndex(std::int32_t inDestIndex) override { mDestIndex = inDestIndex; }
    float GetNoModulationValue(std::int32_t) override { return mNeutral; }
    void SetHasModulation(bool inHasModulation) override { mHasModulation = inHasModulation; }

    std::int32_t mDestIndex = -1;
    bool mHasModulation = false;

private:
    std::int32_t IndexOf(const std::string& inTitle) const
    {
        const auto found = std::find(mNames.begin(), mNames.end(), inTitle);
        return found != mNames.end() ? std::int32_t(found - mNames.begin()) : -1;
    }

    std::vector<std::string> mNames;
    float mNeutral;
};

class ModulationInstrumentTest : public ActionPanelTest
{
protected:
    ModulationInstrumentTest()
        : ActionPanelTest(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures/modulation_instrument.xml")
    {
    }

    void PrepareBuilder(VozedUIBuilder&) override { ModulationProbe::Register(); }

    // A discrete parameter of n values at its value index.
    void SetIndex(const std::string& inName, int inIndex, int inCount)
    {
        SetFromHost(inName, float(inIndex) / float(inCount - 1));
    }

    ModulationProbe& ModProbe(const std::string& inTitle) const
    {
        return dynamic_cast<ModulationProbe&>(Component(inTitle));
    }

    // The pair parameters are named after their block, destination and source.
    static std::string Pair(const std::string& inBlock, int inDest, int inSource)
    {
        return inBlock + std::to_string(inDest) + "_" + std::to_string(inSource);
    }
};
} // namespace Brevoni::WrapperLib::Testing
