#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Two complete states of the instrument's stored parameters for comparing sounds:
// the current one follows every change, the other is kept aside. "SwitchStates"
// exchanges them (only the parameters whose two values differ are written) and
// "DuplicateState" copies the current state over the other. "StartSwitchingStates"
// is emitted with 1 before and 0 after an exchange, so that the changes it makes can
// be told from edits. Data parameters keep states of their own size. An action of
// the UI description; message thread only.
class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    // Throws CException when the element does not name the instrument's closing
    // parameters "LastVSTParam" and "LastInternalParam".
    static std::unique_ptr<ABComparison> Create(XMLNode& inElement, const std::string& inTitle,
                                                DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Every id must have a parameter.
    ABComparison(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParamChanged(std::uint32_t inId) override;
    void InitAfterAllGUILoaded() override;

    void SwitchStates();
    void DuplicateState();

private:
    using Bytes = std::vector<std::uint8_t>;

    // Stored parameters from id 0 to the last VST one and from the first internal id
    // to the last internal one, the bypass parameter left out.
    static ParamIds ComparedIds(DeclarativeUI::UIBuilder& ioBuilder, std::uint32_t inLastVst,
                                std::uint32_t inLastInternal);
    static bool IsCompared(DeclarativeUI::UIBuilder& ioBuilder, std::uint32_t inId);
    Bytes CurrentBytes(std::uint32_t inId);
    void SwitchData();

    std::map<std::uint32_t, float> mCurrentValues;
    std::map<std::uint32_t, float> mOtherValues;
    std::map<std::uint32_t, Bytes> mCurrentData;
    std::map<std::uint32_t, Bytes> mOtherData;
    bool mSwitching = false;
    boost::signals2::signal<void(int)> mStartSwitchingStates;
};
} // namespace Brevoni::JuceBrevoniLib
