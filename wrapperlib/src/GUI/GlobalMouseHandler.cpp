#include "GUI/GlobalMouseHandler.h"

#include "GUI/ComputerKeyboard.h"

namespace Brevoni::WrapperLib
{
namespace
{
// The name JUCE gives the window of every popup menu.
constexpr const char* kPopupMenuWindowName = "menu";
} // namespace

GlobalMouseHandler::GlobalMouseHandler(ComputerKeyboard* inKeyboard) : mKeyboard(inKeyboard)
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

GlobalMouseHandler::~GlobalMouseHandler()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void GlobalMouseHandler::globalFocusChanged(juce::Component* inFocused)
{
    if (mKeyboard != nullptr && IsInPopupMenu(inFocused))
        mKeyboard->ReleaseAll();
}

bool GlobalMouseHandler::IsInPopupMenu(const juce::Component* inComponent)
{
    const juce::Component* top = inComponent != nullptr ? inComponent->getTopLevelComponent() : nullptr;
    return top != nullptr && top->getName() == kPopupMenuWindowName;
}
} // namespace Brevoni::WrapperLib
