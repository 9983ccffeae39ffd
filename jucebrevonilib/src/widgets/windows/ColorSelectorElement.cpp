#include "widgets/windows/ColorSelectorElement.h"

#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/windows/ColorSelector.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
ColorSelectorElement::ColorSelectorElement(DeclarativeUI::UIBuilder& ioBuilder) : mBuilder(ioBuilder) {}

ColorSelectorElement::~ColorSelectorElement()
{
    mBuilder.SetColorSelector(nullptr);
}

// It starts with one colour to edit.
bool ColorSelectorElement::BuildSharedElement(XMLNode& inElement)
{
    if (std::string(inElement.name()) != "color_selector")
        return false;
    mSelector = std::make_unique<ColorSelector>();
    mBuilder.SetColorSelector(mSelector.get());
    mSelector->SetColours({{0xFFFF0000u, "MyColor"}});
    mSelector->setVisible(true);
    mSelector->setContentNonOwned(&mSelector->GetSelector(), false);
    mSelector->setResizable(true, true);
    mSelector->setSize(400, 200);
    mSelector->GetSelector().setSize(mSelector->getWidth(), mSelector->getHeight() * 2);
    mSelector->ShowCurrentEntry();
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
