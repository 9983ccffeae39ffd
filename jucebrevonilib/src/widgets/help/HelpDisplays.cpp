#include "widgets/help/HelpDisplays.h"

#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/MessageManager.h"
#include "widgets/help/ParamTooltipManager.h"
#include "widgets/help/TextTooltipManager.h"
#include "widgets/help/Tooltip.h"

#include "basictools/CException.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kMessageManagerTitle = "Message Manager";
} // namespace

HelpDisplays::HelpDisplays(DeclarativeUI::UIBuilder& ioBuilder) : mBuilder(ioBuilder) {}

HelpDisplays::~HelpDisplays()
{
    Reset();
}

void HelpDisplays::Reset()
{
    UIBuildContext& context = mBuilder.GetContext();
    context.mParamTooltipManager = nullptr;
    context.mTextTooltipManager = nullptr;
    mTextTooltips.reset();
    mParamTooltips.reset();
    mMessagesElement = nullptr;
    if (mMessages != nullptr)
        context.mNamedComponents.erase(kMessageManagerTitle);
    mMessages.reset();
    mBubble.reset();
}

void HelpDisplays::ComponentAdded(DeclarativeUI::SmartComponent& inComponent)
{
    if (mTextTooltips != nullptr && !inComponent.GetTooltip().empty())
        mTextTooltips->AddComponent(&inComponent, &inComponent);
}

bool HelpDisplays::BuildSharedElement(XMLNode& inElement)
{
    const std::string name = inElement.name();
    UIBuildContext& context = mBuilder.GetContext();
    if (name == "text_tooltip")
    {
        mBubble = std::make_unique<Tooltip>();
        mTextTooltips = std::make_unique<TextTooltipManager>(mBubble.get());
        context.mTextTooltipManager = mTextTooltips.get();
        return true;
    }
    if (name != "messagemanager")
        return false;
    if (mBubble != nullptr)
        BREVONI_THROW("Can't have both \"text_tooltip\" and \"messagemanager\".");
    BuildMessageManager(inElement);
    return true;
}

void HelpDisplays::BuildMessageManager(XMLNode& inElement)
{
    UIBuildContext& context = mBuilder.GetContext();
    mMessages.reset(MessageManager::Create(inElement, kMessageManagerTitle, mBuilder));
    mMessagesElement = &inElement;
    mParamTooltips = std::make_unique<ParamTooltipManager>(mMessages.get());
    mTextTooltips = std::make_unique<TextTooltipManager>(mMessages.get());
    context.mParamTooltipManager = mParamTooltips.get();
    context.mTextTooltipManager = mTextTooltips.get();
}

// The manager keeps the bounds the description gives: the status line is scaled from
// them by the parent's width, so the manager is not re-placed with the parent's
// other children.
void HelpDisplays::ComponentsBuilt()
{
    if (mMessages == nullptr || mMessagesElement == nullptr)
        return;
    UIBuildContext& context = mBuilder.GetContext();
    DeclarativeUI::SmartComponent* parent
        = mBuilder.GetWidgetFromAttribute(mMessagesElement->first_attribute("parent"), "parent", "messagemanager", false);
    if (parent == nullptr)
        parent = mBuilder.GetRootComponent();
    parent->addAndMakeVisible(mMessages.get());
    mMessages->InheritViewImageCache();
    mMessages->GetSmartComponentAttribute(mMessagesElement, context);
    context.mNamedComponents[kMessageManagerTitle] = mMessages.get();
    mMessagesElement = nullptr;
    mMessages->UpdateAfterChildrenLoading();
}
} // namespace Brevoni::JuceBrevoniLib
