#include "EditController/BaseController.h"

#include "GUI/VozedBaseView.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "VST3/DescriptionFiles.h"
#include "EditController/IVst2Effect.h"
#include "EditController/NKSColorUpdaterTimer.h"
#include "EditController/NKSHostNotifier.h"
#include "VST3/ParametersModifierHelpers.h"
#include "ParamActions/PresetManager.h"
#include "ParamActions/SamplesManager.h"

#include "look/BrevoniImageManager.h"
#include "look/JuceGuiLifetime.h"
#include "DeclarativeUI/builder/BuildSamplesManagers.h"
#include "Preset/ProductIdentity.h"

#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/platform/KnownFolders.h"
#include "basictools/platform/ThemeMetrics.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
using Steinberg::tresult;
using Steinberg::Vst::EditorView;

namespace
{
constexpr unsigned kGuiVisibleRow = 8;
constexpr unsigned kGuiSizeRow = 10;
constexpr const char* kGuiSizePreference = "GUI Size";
constexpr uint32_t kStrictNamesFlag = 2;
constexpr uint32_t kRecordBuildFlag = 4;
constexpr const char* kGuiFileSuffix = "_gui.xml";
// Rows past this in the instrument table have no base name for the dump's file.
constexpr int32_t kNamedInstrumentRows = 45;
// A build that failed before the description gave the panel a size.
constexpr int kUnsizedPanelWidth = 640;
constexpr int kUnsizedPanelHeight = 400;

} // namespace

Steinberg::IPlugView* PLUGIN_API BaseController::createView(Steinberg::FIDString)
{
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    const CTiming timing("Create View");
    const juce::MessageManagerLock lock;
    // The panel is built for the screen it is to show on, and none is guessed.
    if (!JuceBrevoniLib::OpenJuceDesktop())
        return nullptr;
    try
    {
        // The panel shows the assignments other instances learnt meanwhile.
        FollowUserMIDIConfigs();
        const bool loaded = mViewComp == nullptr || mUIBuilders[0] == nullptr ? BuildGui(false) : true;
        const Steinberg::ViewRect size(0, 0, mViewComp->getWidth(), mViewComp->getHeight());
        mPlugView = new VozedBaseView(*this, size, mUIBuilders[0].get(), mViewComp.get(), loaded);
        mViewComp->SetBaseView(mPlugView);
        SizePanel();
        NotifyAllParamListeners(0);
        mViewComp->ResizeHost();
        StartNKSColourUpdate();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "exception caught when creating view :" << inError.what());
    }
    catch (...)
    {
        BREVONI_LOG_PLAIN("internal", CLog::kError, "non std exception caught when creating view");
    }
    if (mPlugView == nullptr)
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, "gui not loaded");
        return nullptr;
    }
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "Out : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    return mPlugView;
}

tresult PLUGIN_API BaseController::openAboutBox(Steinberg::TBool inOnlyCheck)
{
    if (inOnlyCheck)
        return Steinberg::kResultOk;
    const juce::MessageManagerLock lock;
    if (mPlugView != nullptr)
        mPlugView->OpenAboutBox();
    return Steinberg::kResultOk;
}

bool BaseController::IsNKSHost() const
{
    return mVst2Effect != nullptr && mVst2Effect->CanHostDo(NKSHostNotifier::kCapability) > 0;
}

bool BaseController::IsNKSColourUpdatePending() const
{
    return mNKSColourTimer != nullptr && mNKSColourTimer->IsPending();
}

void BaseController::StartNKSColourUpdate()
{
    if (!IsNKSHost())
        return;
    mNKSColourTimer = std::make_unique<NKSColorUpdaterTimer>([this] { NotifyAllParamListeners(0); });
    mNKSColourTimer->Start();
}

// The size the user last chose, scaled down where the display cannot hold it: the
// choice is kept for a display that does. Without a stored size the panel opens at
// the largest size that fits, or its parameter's own size scaled down.
void BaseController::SizePanel()
{
    const auto& stored = GetPreferences().GetFloatPreferences();
    const auto found = std::find_if(stored.begin(), stored.end(), [](const Preferences::FloatPreference& inEntry) {
        return inEntry.first == kGuiSizePreference;
    });
    int32_t id = kNoParamId;
    const bool storedSize = found != stored.end() && GetTemplateParamId(kGuiSizeRow, &id, 0) && id != kNoParamId;
    if (storedSize)
        SetFloatValue(id, found->second);
    FitPanelToScreen(storedSize);
}

// The user area of the display showing the panel's top-left corner (no bar of the
// desktop over it), less a window frame.
void BaseController::FitPanelToScreen(bool inPreferStoredSize)
{
    const juce::Point<int> corner = mViewComp->getScreenPosition();
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(corner);
    if (display == nullptr || mUIBuilders[0] == nullptr)
        return;
    const int height = display->userArea.getHeight() - 2 * Platform::ThemeMetrics::kPaddedBorderWidth -
                       Platform::ThemeMetrics::kCaptionButtonHeight;
    mUIBuilders[0]->SelectResolutionForDisplay(display->userArea.getWidth(), height,
                                               static_cast<float>(display->scale), inPreferStoredSize);
}

std::string BaseController::GetGuiFileName() const
{
    return mGUIXML.empty() ? DescriptionFiles::GetModuleName() + kGuiFileSuffix : mGUIXML;
}

bool BaseController::BuildGui(bool inRecordBuild)
{
    // The view and the old builder let go of the old panel before it goes.
    if (mPlugView != nullptr)
        mPlugView->SetPanel(nullptr, nullptr);
    mUIBuilders[0].reset();
    CreateViewComp();
    CreateUIBuilder(0, std::string(), mViewComp.get());
    VozedUIBuilder& builder = *mUIBuilders[0];
    builder.SetNKSHost(IsNKSHost());

    const std::string fileName = GetGuiFileName();
    std::string folder;
    std::string path;
    if (Resources::GetInstance()->FindFile(fileName, folder, false))
        path = folder + fileName;
    else
        BREVONI_LOG_PLAIN("description", CLog::kError, "[XML] File not found " << fileName);

    builder.GetContext().mStandaloneHost = IsStandaloneHost(hostContext);
    JuceBrevoniLib::DeclarativeUI::BuildSamplesManagers::Set(builder, mSlots[0].mSamplesManager.get());
    builder.SetFlags((inRecordBuild ? kRecordBuildFlag : 0) | kStrictNamesFlag);
    JuceBrevoniLib::BrevoniImageManager::GetInstance()->SetBuildCacheEnabled(inRecordBuild);
    const bool built = builder.BuildUI(path, std::string(), true);
    JuceBrevoniLib::BrevoniImageManager::GetInstance()->SetBuildCacheEnabled(false);
    // The host would get a view of no size, and the user no sign of the failure that
    // the view's overlay shows.
    if (!built && mViewComp->getBounds().isEmpty())
        mViewComp->setSize(kUnsizedPanelWidth, kUnsizedPanelHeight);

    if (mPlugView != nullptr)
    {
        mPlugView->SetPanel(&builder, mViewComp.get());
        mPlugView->SetGuiLoaded(built);
        mViewComp->SetBaseView(mPlugView);
        NotifyAllParamListeners(0);
        mPlugView->setBounds(0, 0, mPlugView->getWidth(), mPlugView->getHeight());
    }
    mViewComp->FireGuiLoaded();
    RegisterSamplesWithPopup();
    return built;
}

void BaseController::CreateViewComp()
{
    auto root = std::make_unique<VozedViewComp>(VozedViewComp::kComponentName);
    std::swap(root, mViewComp);
}

void BaseController::CreateUIBuilder(int inSlot, const std::string&, JuceBrevoniLib::DeclarativeUI::SmartComponent* inRoot)
{
    auto builder = std::make_unique<VozedUIBuilder>(mPresetManager.get(), this, inRoot, static_cast<uint32_t>(inSlot),
                                                    *this, mParamDescProxy, &mMappingMgr);
    std::swap(builder, mUIBuilders.at(static_cast<size_t>(inSlot)));
}

VozedUIBuilder* BaseController::GetUIBuilder(unsigned inSlot) const
{
    return inSlot < mUIBuilders.size() ? mUIBuilders[inSlot].get() : nullptr;
}

const std::string& BaseController::GetBuildErrorText(unsigned inSlot)
{
    VozedUIBuilder* builder = GetUIBuilder(inSlot);
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(inSlot));
    return builder->GetLastError();
}

void BaseController::PostGuiVisible(uint32_t inSlot, float inValue)
{
    int32_t id = kNoParamId;
    if (GetHardwareParamId(kGuiVisibleRow, &id, inSlot) && id != kNoParamId)
        PostParamMessage(IParamManager::kMessageSetFromSource, kSourceInternal, static_cast<uint32_t>(id), ParamValue(inValue));
}

void BaseController::SetGuiVisible(bool inVisible)
{
    if (!mInitialized)
        return;
    const float value = inVisible ? 1.0f : 0.0f;
    PostGuiVisible(0, value);
    const uint32_t slot = mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId.mCurrentSlot : 0;
    if ((slot == 1 || slot == 2) && mUIBuilders[slot] != nullptr)
        PostGuiVisible(slot, value);
}

bool BaseController::IsProcessorConnected() const
{
    return peerConnection != nullptr;
}

void BaseController::editorAttached(EditorView*)
{
    BREVONI_LOG_PLAIN("init", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    SetGuiVisible(true);
}

void BaseController::editorRemoved(EditorView*)
{
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : " << CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__));
    if (IsProcessorConnected())
        SetGuiVisible(false);
}

// The host releases the view; the controller only forgets it.
void BaseController::editorDestroyed(EditorView* inView)
{
    const std::string where = CLog::SourcePrefix(__FILE__, __LINE__, __PRETTY_FUNCTION__);
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "In : " << where);
    if (inView == nullptr)
        BREVONI_LOG_PLAIN("gui", CLog::kError, "inView is null" << where);
    if (mPlugView == nullptr)
    {
        BREVONI_LOG_PLAIN("gui", CLog::kError, "mPlugView already destroyed and null" << where);
        return;
    }
    if (inView == nullptr)
        BREVONI_LOG_PLAIN("gui", CLog::kWarning,
                          "mPlugView != null but inView == null -> we delete mPlugView anyway" << where);
    else if (inView != mPlugView)
        return;
    mPlugView = nullptr;
    if (mViewComp != nullptr)
        mViewComp->SetBaseView(nullptr);
    BREVONI_LOG_PLAIN("exit", CLog::kDebug, "Out : " << where);
}

// A view the host still holds keeps working on its own; the panel it showed goes.
void BaseController::ReleasePanel()
{
    mNKSColourTimer.reset();
    if (mPlugView != nullptr)
    {
        mPlugView->ForgetController();
        mPlugView = nullptr;
    }
    for (auto& builder : mUIBuilders)
        builder.reset();
    mViewComp.reset();
}

bool BaseController::DumpParameterNames(unsigned inSlot)
{
    if (inSlot >= ParamIds::kNbSlots)
        return false;
    std::string desktop;
    Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop);
    const int32_t index = mSlots[inSlot].mInstrumentIndex;
    const std::string baseName =
        index >= 0 && index < kNamedInstrumentRows
            ? std::string(JuceBrevoniLib::GetInstrumentTableEntry(static_cast<unsigned>(index)).mBaseName)
            : std::string();
    std::ofstream out(desktop + "/" + baseName + "_ParamNames.txt", std::ios::trunc);
    if (!out)
        return true;
    // Slot 0's VST parameters are the ones the host lists, in the edit controller's
    // own container; the parts keep theirs in the slot.
    if (inSlot == 0)
        for (int32_t index = 0; index < parameters.getParameterCount(); ++index)
            out << "[VST] " << GetParameterName(static_cast<int32_t>(parameters.getParameterByIndex(index)->getInfo().id))
                << "\n";
    else
        for (const auto& param : mSlots[inSlot].mVstParameters)
            out << "[VST] " << GetParameterName(static_cast<int32_t>(param->getInfo().id)) << "\n";
    for (const auto& param : mSlots[inSlot].mInternalParameters)
        out << "[Internal] " << param->GetName() << "\n";
    return true;
}

bool IsSecondGenerationController(BaseController& inController)
{
    const std::string& name = inController.GetOutputMidiManager().GetCurrentControllerName();
    return name == "Tactal Series 2" || name == "Tactal Series 2 88" || name == "Tactal Compact";
}
} // namespace Brevoni::WrapperLib
