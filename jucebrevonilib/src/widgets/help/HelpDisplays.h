#pragma once

#include "DeclarativeUI/builder/ISharedElements.h"

#include "basictools/XMLTools.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class MessageManager;
class ParamTooltipManager;
class TextTooltipManager;
class Tooltip;

// The help display a description shares between its components, a speech bubble
// ("text_tooltip") or a message manager ("messagemanager"), with the managers that
// watch the components for it. The managers are published in the build context
// while the display lives. Message thread only.
class HelpDisplays : public DeclarativeUI::ISharedElements
{
public:
    explicit HelpDisplays(DeclarativeUI::UIBuilder& ioBuilder);
    ~HelpDisplays() override;
    HelpDisplays(const HelpDisplays&) = delete;
    HelpDisplays& operator=(const HelpDisplays&) = delete;

    // Whether the element is one of the shared help displays, which is then built.
    // Throws CException when the description asks for both kinds.
    bool BuildSharedElement(XMLNode& inElement) override;
    // Puts the message manager into its parent once the components exist. Throws
    // CException for an unknown parent.
    void ComponentsBuilt() override;
    // Forgets what a previous build made.
    void Reset() override;
    // A component with a "tooltip" text shows it on the display.
    void ComponentAdded(DeclarativeUI::SmartComponent& inComponent) override;

private:
    void BuildMessageManager(XMLNode& inElement);

    DeclarativeUI::UIBuilder& mBuilder;
    std::unique_ptr<Tooltip> mBubble;
    std::unique_ptr<MessageManager> mMessages;
    XMLNode* mMessagesElement = nullptr;
    std::unique_ptr<ParamTooltipManager> mParamTooltips;
    std::unique_ptr<TextTooltipManager> mTextTooltips;
};
} // namespace Brevoni::JuceBrevoniLib
