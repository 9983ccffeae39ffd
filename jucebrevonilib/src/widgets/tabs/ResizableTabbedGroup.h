#pragma once

#include "widgets/tabs/ResizableTabbedGroupBase.h"
#include "widgets/tabs/TabbedGroup.h"

namespace Brevoni::JuceBrevoniLib
{
// A tabbed group whose base component takes the size of the page shown.
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    explicit ResizableTabbedGroup(const std::string& inTitle);

    void SetActive(std::int32_t inIndex, bool inByClick) override;
    void SetSingleToggleState(bool inOn) override;
    // A click shows its page without going through SetActive: the base follows too.
    void OnTabButtonActivated(DeclarativeUI::SmartComponent* inComponent) override;
    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext) override;
    void OnComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
};
} // namespace Brevoni::JuceBrevoniLib
