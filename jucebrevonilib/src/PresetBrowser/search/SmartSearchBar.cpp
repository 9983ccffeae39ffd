#include "PresetBrowser/search/SmartSearchBar.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
SmartSearchBar::SmartSearchBar(const std::string& inName, const TextBoxAttributes& inAttributes)
    : TextBox(inName, inAttributes)
{
    RegisterSignal("SearchChanged", &mSearchChanged);
    RegisterSignal("SearchChangedString", &mSearchChangedString);
    RegisterSlot<void()>("ClearSearchBar",
                         [this]
                         {
                             ClearText();
                             RestartRefreshTimer();
                         });
    GetEditor().addKeyListener(this);
    SetInputRestrictions(kMaxLength, kAllowedCharacters);
}

SmartSearchBar::~SmartSearchBar()
{
    stopTimer();
    GetEditor().removeKeyListener(this);
}

void SmartSearchBar::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("smartsearchbar",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent*
                        {
                            auto bar = std::make_unique<SmartSearchBar>(
                                ioCreation.mTitle, ReadAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext()));
                            bar->ReadRefreshDelay(ioCreation.mElement);
                            return bar.release();
                        });
}

TextBoxAttributes SmartSearchBar::ReadAttributes(const XMLNode& inNode, const UIBuildContext& inContext)
{
    TextBoxAttributes attributes = GetTextBoxAttribute(inNode, inContext);
    attributes.mEditable = true;
    return attributes;
}

void SmartSearchBar::ReadRefreshDelay(const XMLNode& inNode)
{
    if (const XMLAttribute* delay = inNode.first_attribute("refresh-delay"))
        mRefreshDelayMs = std::atoi(delay->value());
}

void SmartSearchBar::ClearText()
{
    ApplyText("");
    GetEditor().moveCaretToTop(false);
}

void SmartSearchBar::RestartRefreshTimer()
{
    stopTimer();
    startTimer(mRefreshDelayMs);
}

void SmartSearchBar::OnTextChanged()
{
    TextBox::OnTextChanged();
    RestartRefreshTimer();
}

bool SmartSearchBar::keyPressed(const juce::KeyPress&)
{
    RestartRefreshTimer();
    return false;
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& inKey, juce::Component*)
{
    return keyPressed(inKey);
}

void SmartSearchBar::timerCallback()
{
    stopTimer();
    mSearchChanged();
    mSearchChangedString(GetText());
}
} // namespace Brevoni::JuceBrevoniLib
