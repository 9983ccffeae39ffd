#include "PresetBrowser/concerts/ProjectList.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/concerts/CurrentConcertName.h"
#include "PresetBrowser/concerts/IProjectPanel.h"
#include "PresetBrowser/concerts/ProjectItemComponent.h"
#include "PresetBrowser/concerts/ProjectListMessage.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kPanelName = "Project Main Panel";

SmartComponent* CreateProjectList(DeclarativeUI::ComponentCreation& ioCreation)
{
    auto list = std::make_unique<ProjectList>(ioCreation.mTitle, ioCreation.mBuilder.GetPresetManager());
    list->ReadColourAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext());
    return list.release();
}
} // namespace

ProjectList::ProjectList(const std::string& inName, IPresetManager* inPresetManager)
    : SCList(inName, false), mPresetManager(inPresetManager)
{
    SetFitOnChildResize(false);
    RegisterSignal("SaveProject", &mSaveProject);
    RegisterSignal("LoadProject", &mLoadProject);
    RegisterSignal("LoadSent", &mLoadSent);
    RegisterSignal("GoOnStage", &mGoOnStage);
    RegisterSlot<void(const std::string&)>("SetCurrentProject",
                                           [this](const std::string& inName) { SetCurrentProject(inName); });
    RegisterSlot<void()>("ClearSelected", [this] {
        ResetSelection();
        SetLastActive(-1, true);
    });
}

ProjectList::~ProjectList()
{
    StopListeningToButtons();
    Clear();
}

void ProjectList::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("project-list", CreateProjectList);
}

void ProjectList::ReadColourAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inElement, nullptr),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    if (const XMLAttribute* separator = GetAttributeNode("separator-color", &inElement, style))
        mSeparatorColour = GetColourFromAttribute(separator, inContext);
    if (const XMLAttribute* hover = GetAttributeNode("load-hover-color", &inElement, style))
        mLoadHoverColour = GetColourFromAttribute(hover, inContext);
}

void ProjectList::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    mResizeFont = false;
    SetFitOnChildResize(false);
    SetAllowMultipleSelection(false);
    setVisible(true);
    SetActiveColour(GetHoverColour());
    if (inRoot != nullptr)
    {
        mDeleteShadower = inRoot->GetChild("Delete Selected Project Shadower", true);
        mExportShadower = inRoot->GetChild("Export Selected Project Shadower", true);
        mMessagePopup = dynamic_cast<MessagePopup*>(inRoot->GetChild("MessagePopup", true));
        if (mMessagePopup == nullptr)
            throw std::runtime_error("Mandatory component MessagePopup not found");
        mProjectPanel = dynamic_cast<IProjectPanel*>(inRoot->GetChild(kPanelName, true));
    }
    SetCurrentProject(mPresetManager != nullptr ? ReadCurrentConcertName(mPresetManager->GetProjectInfoFilePath())
                                                : std::string());
}

void ProjectList::InitAsynchronouslyAtTheEnd()
{
    Refresh();
}

// ---------------------------------------------------------------- entries

int ProjectList::EntryHeight() const
{
    return static_cast<int>(GetScale() * kItemHeight);
}

ProjectItemComponent* ProjectList::GetEntry(int32_t inIndex) const
{
    return inIndex >= 0 && static_cast<size_t>(inIndex) < GetItemCount()
               ? dynamic_cast<ProjectItemComponent*>(GetItem(static_cast<size_t>(inIndex)))
               : nullptr;
}

void ProjectList::StopListeningToButtons()
{
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index)))
        {
            entry->GetLoadButton()->RemoveListener(this);
            entry->GetStageButton()->RemoveListener(this);
        }
}

void ProjectList::ShowShadowers(bool inShown)
{
    for (SmartComponent* shadower : {mDeleteShadower, mExportShadower})
        if (shadower != nullptr)
            shadower->setVisible(inShown);
}

void ProjectList::Refresh()
{
    StopListeningToButtons();
    Clear();
    ResetSelection();
    ShowShadowers(false);
    const std::vector<std::string> names =
        mPresetManager != nullptr ? mPresetManager->GetProjectList() : std::vector<std::string>{};
    const int height = EntryHeight();
    int number = 1;
    for (const std::string& name : names)
    {
        auto entry = std::make_unique<ProjectItemComponent>(name, mLoadHoverColour);
        ProjectItemComponent* item = entry.get();
        item->setSize(getWidth(), height);
        AddItem(entry.release());
        item->SetViewImageCache(GetViewImageCache());
        item->SetHighlightColour(GetHoverColour().withAlpha(kHighlightAlpha));
        item->ShowTitle("Concert " + std::to_string(number++) + " - " + name, GetTextColour(),
                        mFont.withPointHeight(std::max(1.0f, kFontRatio * static_cast<float>(height))));
        item->UpdateChildrenBounds();
        item->SetEditing(name == mCurrentProject);
        item->ApplySelectionLook();
        item->GetLoadButton()->AddListener(this);
        item->GetStageButton()->AddListener(this);
    }
    // An empty list keeps a pixel: a drawable of no height cannot be laid out again.
    setSize(getWidth(), std::max(1, static_cast<int>(kItemHeight * (GetScale() * static_cast<double>(names.size())))));
    UpdateChildrenBounds();
    repaint();
}

void ProjectList::UpdateChildrenBounds()
{
    SCList::UpdateChildrenBounds();
    const int height = EntryHeight();
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index)))
        {
            entry->setSize(std::max(0, getWidth() - 1), height);
            entry->UpdateChildrenBounds();
        }
    if (GetItemCount() > 0)
        ReorganizeToFit(0);
    repaint();
}

void ProjectList::DrawOverlay(juce::Graphics& inGraphics)
{
    SCList::DrawOverlay(inGraphics);
    const int thickness = std::max(1, static_cast<int>(GetScale()));
    inGraphics.setColour(mSeparatorColour);
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (const SmartComponent* entry = GetItem(index); entry != nullptr && entry->isVisible())
            inGraphics.fillRect(0, entry->getBottom() - thickness, getWidth(), thickness);
}

// ---------------------------------------------------------------- selection

void ProjectList::SetLastActive(int32_t inIndex, bool inNotify)
{
    SCList::SetLastActive(inIndex, inNotify);
    const SmartComponent* active = GetLastActiveItem();
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index)))
        {
            // A second selection of the same entry turns its look off; it stays the
            // entry the panel acts on.
            entry->SetSelected(entry == active && !entry->IsSelected());
            entry->ApplySelectionLook();
        }
    ShowShadowers(inIndex != -1);
}

void ProjectList::SetCurrentProject(const std::string& inName)
{
    mCurrentProject = inName;
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index)))
        {
            entry->SetEditing(entry->GetProjectName() == inName);
            entry->repaint();
        }
}

bool ProjectList::SelectProject(const std::string& inName)
{
    for (size_t index = 0; index < GetItemCount(); ++index)
        if (const ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index));
            entry != nullptr && entry->GetProjectName() == inName)
        {
            SetLastActive(static_cast<int32_t>(index), true);
            return true;
        }
    return false;
}

std::string ProjectList::GetSelectedProject() const
{
    const auto* entry = dynamic_cast<const ProjectItemComponent*>(GetLastActiveItem());
    return entry != nullptr ? entry->GetProjectName() : std::string();
}

// ---------------------------------------------------------------- loading

void ProjectList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    for (size_t index = 0; index < GetItemCount(); ++index)
    {
        const ProjectItemComponent* entry = GetEntry(static_cast<int32_t>(index));
        if (entry == nullptr || (inComponent != entry->GetLoadButton() && inComponent != entry->GetStageButton()))
            continue;
        SetLastActive(static_cast<int32_t>(index), true);
        RequestLoad(inComponent == entry->GetStageButton());
    }
    SCList::onSmartComponentClicked(inComponent, inEvent);
}

void ProjectList::OnComponentDoubleClick(SmartComponent*, const juce::MouseEvent&)
{
    RequestLoad(false);
}

// An unnamed current concert would be lost by "Yes": the concert panel asks for its
// name and loads once it is saved.
void ProjectList::RequestLoad(bool inGoOnStage)
{
    const std::string name = GetSelectedProject();
    if (name.empty() || GetItemCount() <= 1 || name == mCurrentProject || mMessagePopup == nullptr)
    {
        PostLoad(name, inGoOnStage);
        return;
    }
    const juce::Component::SafePointer<ProjectList> self(this);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Warning");
    mMessagePopup->SetMessage("Do you want to save changes on concert " + mCurrentProject + " before closing it ?");
    mMessagePopup->SetButton(
        0, "Yes",
        [self, name, inGoOnStage] {
            if (self == nullptr)
                return;
            // Saving refreshes the list and selects the saved concert: the load keeps
            // the concert asked for.
            const auto load = [self, name, inGoOnStage] {
                if (self != nullptr)
                    self->PostLoad(name, inGoOnStage);
            };
            if (self->mProjectPanel != nullptr)
                self->mProjectPanel->SaveCurrentProjectThen(load);
            else
            {
                self->mSaveProject();
                load();
            }
        },
        true);
    mMessagePopup->SetButton(
        1, "No",
        [self, name, inGoOnStage] {
            if (self != nullptr)
                self->PostLoad(name, inGoOnStage);
        },
        true);
    mMessagePopup->SwitchToVisible("");
}

void ProjectList::PostLoad(const std::string& inName, bool inGoOnStage)
{
    postMessage(new ProjectListMessage(inName, inGoOnStage));
}

void ProjectList::handleMessage(const juce::Message& inMessage)
{
    const auto* message = dynamic_cast<const ProjectListMessage*>(&inMessage);
    if (message == nullptr)
        return;
    mLoadProject(message->mProjectName);
    mLoadSent();
    if (message->mGoOnStage)
        mGoOnStage();
}
} // namespace Brevoni::JuceBrevoniLib
