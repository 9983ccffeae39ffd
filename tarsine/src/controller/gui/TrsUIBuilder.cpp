#include "controller/gui/TrsUIBuilder.h"

#include "controller/gui/GalaxyScreen.h"
#include "controller/gui/StepSlider.h"

#include "basictools/StringTools.h"
#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::Tarsine
{
JuceBrevoniLib::DeclarativeUI::SmartComponent* TrsUIBuilder::CreateCustomComponent(XMLNode* inElement,
                                                                                   const std::string& inTitle)
{
    using JuceBrevoniLib::DeclarativeUI::SmartComponent;
    if (SmartComponent* common = VozedUIBuilder::CreateCustomComponent(inElement, inTitle))
        return common;
    const XMLAttribute* title = inElement->first_attribute("title");
    ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", "");
    const std::string name = ExpandConstants(title->value(), GetContext().mStringConstants);
    const std::string element = inElement->name();
    if (element == "galaxy-screen")
        return GalaxyScreen::Create(*inElement, name, *this);
    if (element == "stepslider")
        return StepSlider::Create(*inElement, name, GetMidiAssignmentManager(), *this);
    return nullptr;
}
} // namespace Brevoni::Tarsine
