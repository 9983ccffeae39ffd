#include "GUI/VozedBaseView.h"

#include "GUI/DesktopMousePoll.h"
#include "GUI/HostType.h"
#include "GUI/VozedViewComp.h"
#include "EditController/BaseController.h"
#include "EditController/HostRunLoopLink.h"
#include "ParamActions/PresetManager.h"

#include "DeclarativeUI/builder/UIBuilder.h"
#include "Midi/ParamMidiAssignDialog.h"
#include "widgets/help/MessageManager.h"
#include "widgets/help/TextTooltipManager.h"

#include "basictools/CLog.h"
#include "basictools/CallGuard.h"
#include "look/JuceGuiLifetime.h"
#include "windowing/DisplayConnection.h"
#include "windowing/NativeWindow.h"

#include <cstring>
#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::UIBuilder;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;

// The value tags are windows of their own, which the view's removal leaves on screen.
void HideValueTags(juce::Component& ioComponent)
{
    if (auto* messages = dynamic_cast<JuceBrevoniLib::MessageManager*>(&ioComponent))
        messages->HideMessages();
    for (juce::Component* child : ioComponent.getChildren())
        HideValueTags(*child);
}

// The speech bubble is a window of its own too, which its manager shows on the
// pointer's entering a control and no longer checks while the pointer rests.
void HideHelp(juce::Component& ioRoot, UIBuilder* inBuilder)
{
    HideValueTags(ioRoot);
    if (inBuilder != nullptr && inBuilder->GetContext().mTextTooltipManager != nullptr)
        inBuilder->GetContext().mTextTooltipManager->Hide();
}

constexpr int kModifierMask =
    juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kCtrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;
constexpr int kEscapeCode = 27;
// The key pad's minus as JUCE's X11 windowing reports it: the soft hyphen's code, not
// '-' nor its own key pad code.
constexpr int kKeypadMinusCode = 0xad;

// The VST3 key protocol's modifier bits and virtual keys (the SDK subset built here
// leaves its key-code header out).
enum HostModifier : Steinberg::int16
{
    kHostShift = 1 << 0,
    kHostAlternate = 1 << 1,
    kHostCommand = 1 << 2,
};
enum HostVirtualKey : Steinberg::int16
{
    kHostKeyBack = 1,
    kHostKeyTab = 2,
    kHostKeyReturn = 4,
    kHostKeyEscape = 6,
    kHostKeyEnter = 19,
    kHostKeyAdd = 35,
    kHostKeySubtract = 37,
};

// The host's modifier bits as JUCE's: the "command" key is ctrl off the Mac.
juce::ModifierKeys ToJuceModifiers(Steinberg::int16 inModifiers)
{
    int flags = 0;
    if ((inModifiers & kHostShift) != 0)
        flags |= juce::ModifierKeys::shiftModifier;
    if ((inModifiers & kHostAlternate) != 0)
        flags |= juce::ModifierKeys::altModifier;
    if ((inModifiers & kHostCommand) != 0)
        flags |= juce::ModifierKeys::ctrlModifier;
    return juce::ModifierKeys(flags);
}

// The virtual keys the editor's shortcuts use; others are handed over by character.
int ToJuceKeyCode(Steinberg::char16 inKey, Steinberg::int16 inKeyCode)
{
    switch (inKeyCode)
    {
    case kHostKeyEscape:
        return juce::KeyPress::escapeKey;
    case kHostKeyAdd:
        return juce::KeyPress::numberPadAdd;
    case kHostKeySubtract:
        return juce::KeyPress::numberPadSubtract;
    case kHostKeyReturn:
    case kHostKeyEnter:
        return juce::KeyPress::returnKey;
    case kHostKeyBack:
        return juce::KeyPress::backspaceKey;
    case kHostKeyTab:
        return juce::KeyPress::tabKey;
    default:
        return static_cast<int>(inKey);
    }
}
} // namespace

VozedBaseView::VozedBaseView(BaseController& ioController, const Steinberg::ViewRect& inRect, UIBuilder* inBuilder,
                             VozedViewComp* inRoot, bool inLoaded)
    : EditorView(&ioController, const_cast<Steinberg::ViewRect*>(&inRect)),
      BaseView(kComponentName),
      mBaseController(&ioController),
      mGuiLoaded(inLoaded),
      mComputerKeyboard(&ioController)
{
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "CTOR BaseView");
    setWantsKeyboardFocus(true);
    setSize(inRect.getWidth(), inRect.getHeight());
    SetPanel(inBuilder, inRoot);
    // Until a host shows the view, the text editors of the panel just built have no
    // pointer to follow.
    DesktopMousePoll::StopSoonWhileNothingShows();
    Platform::DisplayConnection::AddLossListener(this);
}

VozedBaseView::~VozedBaseView()
{
    Platform::DisplayConnection::RemoveLossListener(this);
    StopWatching();
    if (VozedViewComp* root = GetRoot(); root != nullptr && root->GetBaseView() == this)
        root->SetBaseView(nullptr);
    if (mRunLoopAttached)
        HostRunLoopLink::Detach();
    // A host may make a view only to learn that there is an editor: the panel it built
    // stays with the controller, its text editors polling the pointer.
    DesktopMousePoll::StopSoonWhileNothingShows();
}

void VozedBaseView::SetPanel(UIBuilder* inBuilder, VozedViewComp* inRoot)
{
    SetBuilder(inBuilder);
    ShowRebuildButtons(inBuilder != nullptr && inBuilder->GetContext().mDebugToolbar);
    SetViewRoot(inRoot);
    // Inside the root, which is what the view's OpenGL frames draw.
    if (inRoot != nullptr)
        inRoot->addChildComponent(mNoticeBar);
    else if (juce::Component* parent = mNoticeBar.getParentComponent())
        parent->removeChildComponent(&mNoticeBar);
    mNoticeBar.Refresh();
}

void VozedBaseView::ForgetController()
{
    StopWatching();
    if (VozedViewComp* root = GetRoot(); root != nullptr && root->GetBaseView() == this)
        root->SetBaseView(nullptr);
    SetPanel(nullptr, nullptr);
    mComputerKeyboard.ForgetController();
    mBaseController = nullptr;
}

void VozedBaseView::SetGuiLoaded(bool inLoaded)
{
    mGuiLoaded = inLoaded;
    repaint();
}

VozedViewComp* VozedBaseView::GetRoot() const
{
    return dynamic_cast<VozedViewComp*>(GetViewRoot());
}

Steinberg::uint32 PLUGIN_API VozedBaseView::release()
{
    const juce::MessageManagerLock lock;
    return EditorView::release();
}

Steinberg::tresult PLUGIN_API VozedBaseView::isPlatformTypeSupported(Steinberg::FIDString inType)
{
    return inType != nullptr && std::strcmp(inType, Steinberg::kPlatformTypeX11EmbedWindowID) == 0 ? kResultOk
                                                                                                      : kResultFalse;
}

// What the host calls: whatever the panel throws under it is logged and the host hears
// inOnFailure.
template <typename Call>
Steinberg::tresult VozedBaseView::GuardHostCall(const char* inDoing, Steinberg::tresult inOnFailure, Call&& inCall)
{
    Steinberg::tresult result = inOnFailure;
    CallGuard::Run(kComponentName, inDoing, [&] { result = inCall(); });
    return result;
}

// The host's thread becomes JUCE's message thread before any component is touched,
// which is why the run loop is taken before the lock-free checks end.
Steinberg::tresult PLUGIN_API VozedBaseView::attached(void* inParent, Steinberg::FIDString inType)
{
    if (inParent == nullptr || isPlatformTypeSupported(inType) != kResultOk)
        return kResultFalse;
    return GuardHostCall("Attaching to the host's window", kResultFalse, [&] { return AttachTo(inParent); });
}

Steinberg::tresult VozedBaseView::AttachTo(void* inParent)
{
    if (!mRunLoopAttached)
        mRunLoopAttached = HostRunLoopLink::Attach(plugFrame);
    const juce::MessageManagerLock lock;
    // A display lost since the view was made is connected anew, or the panel stays shut.
    if (!JuceBrevoniLib::OpenJuceDesktop())
        return kResultFalse;
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "In : VozedBaseView::attached");
    if (isOnDesktop())
        removeFromDesktop();
    setOpaque(true);
    setVisible(false);
    mParentWindow = inParent;
    addToDesktop(0, inParent);
    systemWindow = inParent;
    attachedToParent();
    setVisible(true);
    mWindowVisible = true;
    ShowRoot();
    // Only a window in the host's can be hidden by it: the watch lasts while attached.
    WatchShownWindow();
    BREVONI_LOG_PLAIN("gui", CLog::kNotice, "Out : VozedBaseView::attached");
    return kResultOk;
}

void VozedBaseView::ShowRoot()
{
    VozedViewComp* root = GetRoot();
    if (root == nullptr)
        return;
    root->InheritViewImageCache();
    UpdateChildrenAfterResolution();
    root->setVisible(true);
    rect = Steinberg::ViewRect(0, 0, getWidth(), getHeight());
    // Only now is the screen below the editor known: a panel taller than that space
    // shrinks to it at the first size update.
    root->RequestSizeOptimisation();
}

Steinberg::tresult PLUGIN_API VozedBaseView::removed()
{
    GuardHostCall("Leaving the host's window", kResultOk, [this] { return DetachFromParent(); });
    // Outside the lock: handing the message thread back starts the plug-in's own.
    if (mRunLoopAttached)
    {
        mRunLoopAttached = false;
        HostRunLoopLink::Detach();
    }
    return kResultOk;
}

Steinberg::tresult VozedBaseView::DetachFromParent()
{
    {
        const juce::MessageManagerLock lock;
        StopWatching();
        if (VozedViewComp* root = GetRoot())
        {
            root->DetachOpenGL();
            HideHelp(*root, GetBuilder());
            if (root->isOnDesktop())
                root->removeFromDesktop();
            root->setVisible(false);
        }
        setVisible(false);
        if (isOnDesktop())
            removeFromDesktop();
        const bool wasAttached = mParentWindow != nullptr;
        mParentWindow = nullptr;
        systemWindow = nullptr;
        if (wasAttached)
            removedFromParent();
        DesktopMousePoll::StopSoonWhileNothingShows();
    }
    return kResultOk;
}

Steinberg::tresult PLUGIN_API VozedBaseView::onKeyDown(Steinberg::char16 inKey, Steinberg::int16 inKeyCode,
                                                      Steinberg::int16 inModifiers)
{
    juce::ComponentPeer* peer = getPeer();
    if (peer == nullptr)
        return kResultFalse;
    const juce::KeyPress key(ToJuceKeyCode(inKey, inKeyCode), ToJuceModifiers(inModifiers),
                             static_cast<juce::juce_wchar>(inKey));
    return GuardHostCall("Key press", kResultFalse,
                         [&] { return peer->handleKeyPress(key) ? kResultTrue : kResultFalse; });
}

Steinberg::tresult PLUGIN_API VozedBaseView::onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16)
{
    juce::ComponentPeer* peer = getPeer();
    if (peer == nullptr)
        return kResultFalse;
    return GuardHostCall("Key release", kResultFalse,
                         [peer] { return peer->handleKeyUpOrDown(false) ? kResultTrue : kResultFalse; });
}

Steinberg::tresult PLUGIN_API VozedBaseView::getSize(Steinberg::ViewRect* outSize)
{
    VozedViewComp* root = GetRoot();
    if (outSize == nullptr || root == nullptr)
        return kResultFalse;
    *outSize = Steinberg::ViewRect(0, 0, root->getWidth(), root->getHeight() + GetDebugToolbarHeight());
    return kResultOk;
}

Steinberg::tresult PLUGIN_API VozedBaseView::onSize(Steinberg::ViewRect* inNewSize)
{
    if (inNewSize == nullptr)
        return kResultOk;
    return GuardHostCall("Resizing to the host's window", kResultOk, [&] {
        const juce::MessageManagerLock lock;
        rect = *inNewSize;
        setSize(inNewSize->getWidth(), inNewSize->getHeight());
        return kResultOk;
    });
}

Steinberg::tresult PLUGIN_API VozedBaseView::setFrame(Steinberg::IPlugFrame* inFrame)
{
    // Set before the view is attached and cleared after it was removed, when the
    // host's thread is not JUCE's message thread.
    const juce::MessageManagerLock lock;
    plugFrame = inFrame;
    return GuardHostCall("Taking the host's frame", kResultOk, [this] {
        if (VozedViewComp* root = GetRoot())
        {
            setSize(root->getWidth(), root->getHeight() + GetDebugToolbarHeight());
            root->UpdateChildrenBounds();
        }
        return kResultOk;
    });
}

Steinberg::tresult PLUGIN_API VozedBaseView::checkSizeConstraint(Steinberg::ViewRect* ioRect)
{
    VozedViewComp* root = GetRoot();
    if (ioRect == nullptr || root == nullptr)
        return kResultFalse;
    ioRect->right = ioRect->left + root->getWidth();
    ioRect->bottom = ioRect->top + root->getHeight() + GetDebugToolbarHeight();
    return kResultOk;
}

bool VozedBaseView::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    const int modifiers = inKey.getModifiers().getRawFlags() & kModifierMask;
    UIBuilder* builder = GetBuilder();
    if ((code == 'F' || code == 'f') && modifiers == kCtrl)
    {
        if (builder != nullptr)
            builder->FocusSearchBar();
        return true;
    }
    if (code == kEscapeCode && modifiers == 0 &&
        (inKey.getTextCharacter() == 0 || inKey.getTextCharacter() == kEscapeCode))
    {
        if (builder != nullptr)
            builder->CloseSoundStoreOverlays();
        return true;
    }
    if (mComputerKeyboard.HandleKeyPress(inKey, ComputerKeyboard::ScanCodeOf(inKey)))
        return true;
    if (builder == nullptr)
        return false;
    if ((modifiers == kCtrl && (code == '+' || code == juce::KeyPress::numberPadAdd)) ||
        (modifiers == kCtrlShift && code == '='))
    {
        builder->ZoomIn();
        return true;
    }
    if (modifiers == kCtrl &&
        (code == '-' || code == juce::KeyPress::numberPadSubtract || code == kKeypadMinusCode))
    {
        builder->ZoomOut();
        return true;
    }
    return false;
}

bool VozedBaseView::keyStateChanged(bool inIsKeyDown)
{
    if (!inIsKeyDown)
        mComputerKeyboard.ReleaseKeysNoLongerDown();
    return false;
}

void VozedBaseView::focusLost(juce::Component::FocusChangeType)
{
    mComputerKeyboard.ReleaseAll();
}

void VozedBaseView::focusOfChildComponentChanged(juce::Component::FocusChangeType)
{
    mComputerKeyboard.ReleaseAll();
}

void VozedBaseView::DrawOverlay(juce::Graphics& inGraphics)
{
    if (!mGuiLoaded)
        inGraphics.fillAll(juce::Colour(kFailureOverlayColour));
}

void VozedBaseView::UpdateChildrenBounds()
{
    BaseView::UpdateChildrenBounds();
    VozedViewComp* root = GetRoot();
    if (mResizingFromContent && root != nullptr)
    {
        PushSizeToHost();
        return;
    }
    if (root != nullptr)
        root->setBounds(0, GetDebugToolbarHeight(), getWidth(), getHeight() - GetDebugToolbarHeight());
}

void VozedBaseView::parentSizeChanged()
{
    BaseView::parentSizeChanged();
    if (VozedViewComp* root = GetRoot())
        root->ScheduleSizeUpdate();
}

// The root grew or shrank: the host window follows.
void VozedBaseView::PushSizeToHost()
{
    const juce::Rectangle<int> area = getLocalArea(GetRoot(), GetRoot()->getLocalBounds());
    setSize(area.getWidth(), area.getHeight() + GetDebugToolbarHeight());
    Steinberg::ViewRect size(0, 0, getWidth(), getHeight());
    if (plugFrame != nullptr)
        plugFrame->resizeView(this, &size);
    if (IsWavelabHost(GetHostType()))
        setBounds(0, 0, size.getWidth(), size.getHeight());
}

// While hidden, each look also stops the pointer poll that an editor made meanwhile, or
// a late focus or mouse callback of the hiding, started again.
void VozedBaseView::OnTimer()
{
    CheckWindowVisibility();
    if (!mWindowVisible)
        DesktopMousePoll::StopWhileNothingShows();
}

void VozedBaseView::CheckWindowVisibility()
{
    const bool visible = mParentWindow != nullptr && Platform::IsNativeWindowViewable(mParentWindow);
    if (visible == mWindowVisible)
        return;
    mWindowVisible = visible;
    if (visible)
        ReturnToScreen();
    else
        LeaveScreen();
    if (mBaseController != nullptr)
        mBaseController->SetGuiVisible(visible);
}

void VozedBaseView::WatchShownWindow()
{
    mSlowTick->Remove(this);
    startTimer(kVisibilityWatchMs);
}

void VozedBaseView::WatchHiddenWindow()
{
    stopTimer();
    mSlowTick->Add(this);
}

void VozedBaseView::StopWatching()
{
    stopTimer();
    mSlowTick->Remove(this);
}

// A host may close the editor by hiding its window alone and keep the view for the
// next opening. Hidden, the view lets go of all that serves a shown window: the OpenGL
// context (whose thread would go on rendering), its own window (whose peer repaints on
// every vertical blank of the display), the help windows and the desktop's pointer
// poll. Only the watch goes on, slowly, on the host's window.
void VozedBaseView::LeaveScreen()
{
    WatchHiddenWindow();
    if (VozedViewComp* root = GetRoot())
    {
        root->DetachOpenGL();
        HideHelp(*root, GetBuilder());
    }
    if (isOnDesktop())
        removeFromDesktop();
    DesktopMousePoll::StopSoonWhileNothingShows();
}

// Shown again, the panel comes back as it was left, in a window of its own again.
void VozedBaseView::ReturnToScreen()
{
    WatchShownWindow();
    addToDesktop(0, mParentWindow);
    setVisible(true);
    if (VozedViewComp* root = GetRoot())
    {
        root->InheritViewImageCache();
        root->WakeFrames();
    }
}

void VozedBaseView::Rebuild()
{
    if (mBaseController == nullptr)
        return;
    PresetManager* presets = mBaseController->GetPresetManager();
    if (presets == nullptr || !presets->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    mBaseController->BuildGui(false);
    if (VozedViewComp* root = GetRoot())
        root->InheritViewImageCache();
}

void VozedBaseView::SetHost(IStandaloneHostListener* inHost)
{
    StandaloneHostNotifier::SetHost(inHost);
    if (VozedViewComp* root = GetRoot())
        root->FireSetAudioSettingsEnabled(1);
}

bool VozedBaseView::IsNKSHost() const
{
    return mBaseController != nullptr && mBaseController->IsNKSHost();
}

ParamMappingMgr* VozedBaseView::GetParamMappingMgr() const
{
    return mBaseController != nullptr ? &mBaseController->GetParamMappingMgr() : nullptr;
}

ProjectManager* VozedBaseView::GetProjectManager() const
{
    return mBaseController != nullptr ? mBaseController->GetProjectManager() : nullptr;
}

void VozedBaseView::OpenAboutBox()
{
    if (UIBuilder* builder = GetBuilder())
        builder->OpenAboutBox();
}

void VozedBaseView::ShowMidiAssignDialog(int32_t inParamId, juce::Component* inTarget)
{
    UIBuilder* builder = GetBuilder();
    JuceBrevoniLib::ParamMidiAssignDialog* dialog = builder != nullptr ? builder->GetMidiAssignDialog() : nullptr;
    if (dialog == nullptr)
        return;
    try
    {
        dialog->SetParamId(inParamId);
        dialog->UpdateContent();
        if (inTarget == nullptr || !inTarget->isEnabled())
            return;
        dialog->PlaceNextToComponent(*inTarget);
        dialog->SwitchToVisible("");
        dialog->toFront(false);
    }
    catch (...)
    {
        BREVONI_LOG("gui", CLog::kError, "the MIDI assignment dialog could not open");
    }
}

void VozedBaseView::HideMidiAssignDialog()
{
    UIBuilder* builder = GetBuilder();
    if (JuceBrevoniLib::ParamMidiAssignDialog* dialog = builder != nullptr ? builder->GetMidiAssignDialog() : nullptr)
        dialog->SwitchToNotVisible("");
}

void VozedBaseView::RefreshMidiAssignDialog(int32_t inParamId)
{
    UIBuilder* builder = GetBuilder();
    JuceBrevoniLib::ParamMidiAssignDialog* dialog = builder != nullptr ? builder->GetMidiAssignDialog() : nullptr;
    if (dialog != nullptr && dialog->isVisible() && dialog->GetParamId() == inParamId)
        dialog->UpdateContent();
}
} // namespace Brevoni::WrapperLib
