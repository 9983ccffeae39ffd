#include "PresetBrowser/playlists/PlaylistWorkflowEnhancer.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/playlists/PWEMessage.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
DeclarativeUI::SmartComponent* PlaylistWorkflowEnhancer::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const std::string buttonName = GetStringAttribute("button-name", &ioCreation.mElement, style,
                                                      context.mStringConstants, "playlist-workflow-enhancer");
    return new PlaylistWorkflowEnhancer(ioCreation.mTitle, buttonName);
}

void PlaylistWorkflowEnhancer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("playlist-workflow-enhancer", Create);
}

PlaylistWorkflowEnhancer::PlaylistWorkflowEnhancer(const std::string& inName, const std::string& inButtonName)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mButtonName(inButtonName)
{
    RegisterSlot<void(int)>("DragStartedFromRL", [this](int) { DragStarted(); });
    RegisterSlot<void()>("DragEndedFromRL", [this] { DragEnded(); });
}

PlaylistWorkflowEnhancer::~PlaylistWorkflowEnhancer()
{
    if (mOpenButton != nullptr)
        mOpenButton->RemoveListener(this);
}

void PlaylistWorkflowEnhancer::UpdateAfterChildrenLoading()
{
    setInterceptsMouseClicks(false, true);
    mOpenButton = dynamic_cast<Button*>(GetChild(mButtonName, true));
    if (mOpenButton == nullptr)
        throw CException("[PlaylistWorkflowEnhancer] cannot find open button " + mButtonName,
                         "Brevoni::JuceBrevoniLib::PlaylistWorkflowEnhancer::UpdateAfterChildrenLoading", __LINE__);
    mOpenButton->AddListener(this);
}

void PlaylistWorkflowEnhancer::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mOpenButton)
        mOpenButton = nullptr;
}

// While the drag lasts the enhancer is the drop target under the mouse.
void PlaylistWorkflowEnhancer::DragStarted()
{
    setInterceptsMouseClicks(true, true);
    if (mOpenButton != nullptr)
        mWasOpenAtDragStart = mOpenButton->GetToggleState();
}

// The switch-off waits for the message loop: the drop that ends the drag is
// handled after the result list reports the end.
void PlaylistWorkflowEnhancer::DragEnded()
{
    setInterceptsMouseClicks(false, true);
    postMessage(new PWEMessage(getName().toStdString()));
}

bool PlaylistWorkflowEnhancer::isInterestedInDragSource(const SourceDetails& inDetails)
{
    return inDetails.description.toString() == PresetBrowserResultList::kRowDragDescription
           && dynamic_cast<PresetBrowserResultList*>(inDetails.sourceComponent.get()) != nullptr;
}

void PlaylistWorkflowEnhancer::itemDragEnter(const SourceDetails&)
{
    if (!mWasOpenAtDragStart && mOpenButton != nullptr)
        mOpenButton->SetToggleState(true);
}

void PlaylistWorkflowEnhancer::itemDragMove(const SourceDetails&)
{
    if (!mWasOpenAtDragStart && mOpenButton != nullptr && !mOpenButton->GetToggleState())
        mOpenButton->SetToggleState(true);
}

void PlaylistWorkflowEnhancer::handleMessage(const juce::Message& inMessage)
{
    if (dynamic_cast<const PWEMessage*>(&inMessage) != nullptr && !mWasOpenAtDragStart && mOpenButton != nullptr)
        mOpenButton->SetToggleState(false);
}
} // namespace Brevoni::JuceBrevoniLib
