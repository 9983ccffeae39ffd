#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/tabs/TabbedGroup.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A tabbed group bound to a list parameter whose items are its tabs: the parameter
// chooses the page shown, and a click on a tab writes the parameter in one gesture.
// Once the interface is loaded, "no-change-after-init" keeps the page where the
// user put it whatever the parameter does. Message thread only.
class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException when the parameter cannot be bound.
    TabbedGroupControlled(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          std::uint32_t inParamId);

    // TabbedGroup
    void CheckParameterBinding() override;
    // The index is not used: the tab shown is the one the parameter chooses.
    void SetActive(std::int32_t inIndex, bool inByClick) override;
    void OnTabButtonActivated(DeclarativeUI::SmartComponent* inComponent) override;
    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext) override;
    // ISmartComponentListener
    void InitAfterAllGUILoaded() override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

    // The item the parameter selects: 0 for a parameter without items.
    std::int32_t GetParameterTabIndex();
    void ActivateParameter(std::int32_t inIndex);
    void ResetParameter();
    void RefreshParameter();

protected:
    bool IsFrozen() const { return mInitialised && mNoChangeAfterInit; }

private:
    void WriteInGesture(float inValue);
    float IndexToValue(std::int32_t inIndex);

    std::uint32_t mParamId;
    bool mInitialised = false;
    bool mNoChangeAfterInit = false;
};
} // namespace Brevoni::JuceBrevoniLib
