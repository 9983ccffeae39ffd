#include "EditController/BaseController.h"

#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"
#include "VST3/ParametersModifierHelpers.h"

#include "look/BrevoniImageManager.h"
#include "DeclarativeUI/builder/BuildSamplesManagers.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "Preset/IPresetBrowserController.h"
#include "Preset/ProductIdentity.h"
#include "widgets/opengl/BaseViewOpenGLAdapter.h"
#include "widgets/buttons/Button.h"

#include "basictools/CLog.h"
#include "basictools/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kGuiFileSuffix = "_gui.xml";
constexpr const char* kBottomPaddingConstant = "PATCHDECK_BOTTOM_PADDING";
constexpr double kBottomPadding = 30.0;
constexpr const char* kToolbarColourConstant = "BROWSER_RL_BG_COLOR";
constexpr unsigned kMacroAssignIndexRow = 18;

std::string SlotName(unsigned inSlot, const char* inSuffix)
{
    return "Slot " + std::to_string(inSlot) + inSuffix;
}

// The container owns its smart children: each goes with its JUCE child relation.
void DeleteChildren(SmartComponent& ioContainer)
{
    std::vector<std::string> names;
    for (const auto& entry : ioContainer.GetChildren())
        names.push_back(entry.mName);
    for (const std::string& name : names)
    {
        std::unique_ptr<SmartComponent> child(ioContainer.RemoveChild(name));
        if (child != nullptr)
            ioContainer.removeChildComponent(child.get());
    }
}

// A part taken from one parent and shown in another, owned by the new one.
void Adopt(SmartComponent& ioParent, SmartComponent* inChild)
{
    inChild->setVisible(true);
    ioParent.addChildComponent(inChild);
    ioParent.AddChild(inChild);
}
} // namespace

SmartComponent* BaseController::GetSlotContainer(unsigned inSlot) const
{
    return mViewComp != nullptr ? mViewComp->GetChild(SlotName(inSlot, " View"), true) : nullptr;
}

bool BaseController::BuildSlotView(int inSlot, const std::string& inInstrumentName, bool inUseImageCache)
{
    const auto slot = static_cast<unsigned>(inSlot);
    const std::string fileName = inInstrumentName + kGuiFileSuffix;
    std::string folder;
    if (slot == 0 || slot >= ParamIds::kNbSlots || mViewComp == nullptr ||
        !Resources::GetInstance()->FindFile(fileName, folder, false))
        return false;
    SmartComponent* container = GetSlotContainer(slot);
    if (container == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError, "The GUI file does not contain any instrument View");
        return false;
    }
    if (mUIBuilders[slot] != nullptr)
        DisconnectSlotFromRoot(slot);
    DeleteChildren(*container);
    auto root = std::make_unique<JuceBrevoniLib::BaseViewOpenGLAdapter>(SlotName(slot, " View Comp"));
    const std::string resolution =
        mUIBuilders[0] != nullptr ? mUIBuilders[0]->GetContext().mCurrentResolution : std::string();
    mUIBuilders[slot].reset();
    root->SetViewImageCache(container->GetViewImageCache());
    CreateUIBuilder(inSlot, inInstrumentName, root.get());
    VozedUIBuilder& builder = *mUIBuilders[slot];
    builder.GetContext().mNamedComponents["View Component"] = mViewComp.get();
    if (!mBottomPaddedInstrument.empty() && inInstrumentName == mBottomPaddedInstrument)
        builder.GetContext().mNumericConstants[kBottomPaddingConstant] = kBottomPadding;
    builder.GetContext().mHosted = true;
    builder.GetContext().mStandaloneHost = IsStandaloneHost(hostContext);
    JuceBrevoniLib::DeclarativeUI::BuildSamplesManagers::Set(builder, mSlots[slot].mSamplesManager.get());
    builder.GetContext().mResourcesFolder = folder;
    builder.SetFlags(2);
    JuceBrevoniLib::BrevoniImageManager::GetInstance()->SetBuildCacheEnabled(inUseImageCache);
    const bool built = builder.BuildUI(folder + fileName, inInstrumentName, true);
    JuceBrevoniLib::BrevoniImageManager::GetInstance()->SetBuildCacheEnabled(false);
    if (built)
    {
        if (!resolution.empty())
            builder.SetResolution(resolution);
        container->setSize(root->getWidth(), root->getHeight());
        root->setBounds(0, 0, container->getWidth(), container->getHeight());
        MoveToolbarPart(slot, "toolbarfile", "Toolbar_BG", "Toolbar_Specific", SlotName(slot, " Toolbar_Specific"),
                        false);
        MoveToolbarPart(slot, "bottomtoolbarfile", "Toolbar_bottom_BG", "Toolbar_bottom_Specific",
                        SlotName(slot, " Toolbar_bottom_Specific"), true);
        SmartComponent* messages = builder.GetComponent("Message Manager");
        SmartComponent* messageTarget = mUIBuilders[0] != nullptr
                                            ? mUIBuilders[0]->GetComponent("Toolbar_bottom_Instruments_" +
                                                                           std::to_string(slot))
                                            : nullptr;
        if (messages != nullptr && messageTarget != nullptr)
        {
            messages->setVisible(true);
            messageTarget->addChildComponent(messages);
        }
    }
    SmartComponent* newRoot = root.release();
    Adopt(*container, newRoot);
    NotifyAllParamListeners(slot);
    container->InheritViewImageCache();
    container->UpdateChildrenAfterResolution();
    AnnounceMacroAssignIndex();
    PostGuiVisible(slot, 1.0f);
    return built;
}

// Moves the part description's toolbar part into the main panel's container.
void BaseController::MoveToolbarPart(unsigned inSlot, const char* inFileName, const char* inBackgroundName,
                                     const char* inPartName, const std::string& inTargetName, bool inBottom)
{
    VozedUIBuilder& builder = *mUIBuilders[inSlot];
    SmartComponent* file = builder.GetComponent(inFileName);
    SmartComponent* background = builder.GetComponent(inBackgroundName);
    SmartComponent* target = mUIBuilders[0] != nullptr ? mUIBuilders[0]->GetComponent(inTargetName) : nullptr;
    if (file == nullptr || background == nullptr || target == nullptr)
        return;
    if (SmartComponent* part = background->RemoveChild(inPartName))
    {
        background->removeChildComponent(part);
        // One pixel narrower: the container's right edge stays the main panel's.
        if (inBottom)
            target->setSize(part->getWidth() - 1, target->getHeight());
        part->setTopLeftPosition(0, part->getY());
        Adopt(*target, part);
        if (!inBottom)
            ColourToolbarButtons(*part, target->getHeight());
    }
    file->SwitchToNotVisible(std::string());
}

void BaseController::ColourToolbarButtons(SmartComponent& ioPart, int inHeight)
{
    for (const auto& entry : ioPart.GetChildren())
    {
        auto* button = dynamic_cast<JuceBrevoniLib::Button*>(entry.mChild.get());
        if (button == nullptr)
            continue;
        button->setBounds(button->getX(), inHeight / 8, inHeight * 6 / 8, inHeight * 6 / 8);
        const auto& colours = mUIBuilders[0]->GetContext().mColourConstants;
        const auto found = colours.find(kToolbarColourConstant);
        if (found == colours.end())
        {
            BREVONI_LOG("gui", CLog::kError,
                        "Error when loading slot ui " << "No colour constant " << kToolbarColourConstant);
            continue;
        }
        button->SetBackgroundColours(juce::Colour(found->second), juce::Colour(found->second));
    }
}

void BaseController::ReturnToolbarPart(unsigned inSlot, const char* inFileName, const char* inPartName,
                                       const std::string& inTargetName)
{
    SmartComponent* file = mUIBuilders[inSlot]->GetComponent(inFileName);
    SmartComponent* target = mUIBuilders[0] != nullptr ? mUIBuilders[0]->GetComponent(inTargetName) : nullptr;
    if (file == nullptr || target == nullptr)
        return;
    if (SmartComponent* part = target->RemoveChild(inPartName))
    {
        target->removeChildComponent(part);
        Adopt(*file, part);
    }
}

// The part's widgets show the macro being assigned, when one is.
void BaseController::AnnounceMacroAssignIndex()
{
    int32_t id = kNoParamId;
    if (!GetTemplateParamId(kMacroAssignIndexRow, &id, 0) || id == kNoParamId || GetFloatValue(id) <= 0.0f)
        return;
    if (BaseParameter* macro = FindParam(static_cast<uint32_t>(id)))
        macro->NotifyListeners(kSourceInternal);
}

// The main panel outlives the part's view: what the part's description wired to the
// main root's signals is parted before the part's components and actions go.
void BaseController::DisconnectSlotFromRoot(unsigned inSlot)
{
    const auto& context = mUIBuilders[inSlot]->GetContext();
    for (const auto& [name, component] : context.mNamedComponents)
        if (component != nullptr && component != mViewComp.get())
            JuceBrevoniLib::DeclarativeUI::SignalConnector::DisconnectReceiver(*mViewComp, *component);
    for (const auto& [name, action] : context.mNamedActions)
        if (const auto* slots = dynamic_cast<const JuceBrevoniLib::DeclarativeUI::Slots*>(action))
            JuceBrevoniLib::DeclarativeUI::SignalConnector::DisconnectReceiver(*mViewComp, *slots);
}

void BaseController::ClearSlotView(unsigned inSlot)
{
    if (inSlot == 0 || inSlot >= ParamIds::kNbSlots)
        return;
    mSlots[inSlot].mGuiInstrument.clear();
    if (mViewComp == nullptr)
        return;
    if (mUIBuilders[inSlot] != nullptr)
    {
        ReturnToolbarPart(inSlot, "toolbarfile", "Toolbar_Specific", SlotName(inSlot, " Toolbar_Specific"));
        ReturnToolbarPart(inSlot, "bottomtoolbarfile", "Toolbar_bottom_Specific",
                          SlotName(inSlot, " Toolbar_bottom_Specific"));
        DisconnectSlotFromRoot(inSlot);
    }
    if (SmartComponent* container = GetSlotContainer(inSlot))
    {
        mUIBuilders[inSlot].reset();
        DeleteChildren(*container);
    }
    // The part's images go with it; the main panel's components keep their own.
    JuceBrevoniLib::BrevoniImageManager::GetInstance()->ClearImages();
    juce::ImageCache::releaseUnusedImages();
    PostGuiVisible(inSlot, 0.0f);
}

void BaseController::RebuildSlotGui(unsigned inSlot)
{
    if (inSlot == 0 || inSlot >= ParamIds::kNbSlots || mPresetManager == nullptr)
        return;
    const JuceBrevoniLib::PresetData& preset =
        mPresetManager->IsLoading() ? mPresetManager->GetStagedPreset() : mPresetManager->GetCurrentPreset();
    if (preset.mParts.size() < inSlot)
        return;
    const int32_t instrument = preset.mParts[inSlot - 1].mInstrumentId;
    const std::string name = JuceBrevoniLib::GetInstrumentFullName(static_cast<unsigned>(instrument));
    if (mViewComp == nullptr)
        return;
    if (name != mSlots[inSlot].mGuiInstrument)
    {
        ClearSlotView(inSlot);
        if (BuildSlotView(static_cast<int>(inSlot), name, false))
        {
            mSlots[inSlot].mGuiInstrument = name;
        }
        else
        {
            BREVONI_LOG("gui", CLog::kError, "Building gui failed for " << name);
            ClearSlotView(inSlot);
            BREVONI_LOG("gui", CLog::kError, "Building gui failed : send signal");
            mViewComp->FireSlotBuildGuiFailed(static_cast<int>(inSlot) - 1);
        }
    }
    int variation = 0;
    if (mPresetManager->HasPresetBrowserController())
        variation = JuceBrevoniLib::GetInstrumentVariationIndexAndName(
                        mPresetManager->GetPresetBrowserController().GetInstrumentList(), instrument,
                        preset.mParts[inSlot - 1].mVariation)
                        .first;
    mViewComp->FireCurrentGuiVariation(variation);
}
} // namespace Brevoni::WrapperLib
