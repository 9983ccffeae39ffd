#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "BrevoniProcessor/ISlowTickListener.h"
#include "BrevoniProcessor/SlowTick.h"
#include "GUI/ComputerKeyboard.h"
#include "GUI/IVozedBaseView.h"
#include "EditController/StandaloneHostNotifier.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "windowing/IDisplayLossListener.h"
#include "widgets/status/NoticeBar.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

namespace Brevoni::WrapperLib
{
class BaseController;
class VozedViewComp;

// The editor view a host embeds: the VST3 plug-in view and the top JUCE component of
// the editor window at once. It puts the component into the host's X11 window, lets
// the host's run loop drive JUCE while attached, keeps the host window the size of
// the panel's root, tells the controller whether the host window is shown ("GUI
// Visible"), and routes the editor's keyboard shortcuts.
//
// The host owns it by reference count (it starts at 1); the controller owns the root
// and the builder, which outlive it. Host's user-interface thread only.
class VozedBaseView : public Steinberg::Vst::EditorView,
                      public JuceBrevoniLib::DeclarativeUI::BaseView,
                      public IVozedBaseView,
                      public StandaloneHostNotifier,
                      private Platform::IDisplayLossListener,
                      private ISlowTickListener,
                      private JuceBrevoniLib::DeclarativeUI::GuardedTimer
{
public:
    static constexpr const char* kComponentName = "JUCE_BASE_VIEW";
    // While the host's window is hidden the watch looks on the plug-in's shared slow
    // tick: showing it again is seen within a quarter of a second, and a hidden panel
    // wakes the timer thread no more than the idle data manager does alone.
    static constexpr int kVisibilityWatchMs = 100;
    static constexpr juce::uint32 kFailureOverlayColour = 0x5CFF0000;

    // inBuilder may be null; inLoaded false paints the failure overlay over the panel.
    VozedBaseView(BaseController& ioController, const Steinberg::ViewRect& inRect,
                  JuceBrevoniLib::DeclarativeUI::UIBuilder* inBuilder, VozedViewComp* inRoot, bool inLoaded);
    ~VozedBaseView() override;

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString inType) override;
    Steinberg::tresult PLUGIN_API attached(void* inParent, Steinberg::FIDString inType) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 inKey, Steinberg::int16 inKeyCode,
                                            Steinberg::int16 inModifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 inKey, Steinberg::int16 inKeyCode,
                                          Steinberg::int16 inModifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* outSize) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* inNewSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* inFrame) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* ioRect) override;
    // The last reference may go on a thread that is not JUCE's message thread (the
    // host's, once the view was removed): the component is destroyed under the lock.
    Steinberg::uint32 PLUGIN_API release() override;

    // juce::Component and SmartComponent
    bool keyPressed(const juce::KeyPress& inKey) override;
    bool keyStateChanged(bool inIsKeyDown) override;
    void focusLost(juce::Component::FocusChangeType inCause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType inCause) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    // The displays changed (JUCE tells a window this way): the panel fits them anew.
    void parentSizeChanged() override;

    // BaseView
    bool KeepRendering() const override { return mWindowVisible; }
    // Throws std::runtime_error while the controller has no preset browser; the debug
    // toolbar's timer that calls it logs that and keeps the panel.
    void Rebuild() override;

    // IVozedBaseView
    ParamMappingMgr* GetParamMappingMgr() const override;
    ProjectManager* GetProjectManager() const override;
    JuceBrevoniLib::DeclarativeUI::UIBuilder* GetUIBuilder() const override { return GetBuilder(); }
    bool IsNKSHost() const override;
    void OpenAboutBox() override;
    // Only the maker's standalone application has audio settings to open.
    void OpenAudioSettings() override { StandaloneHostNotifier::OpenAudioSettings(0, 0); }

    // StandaloneHostNotifier: the panel offers the audio settings once the
    // standalone application registered.
    void SetHost(IStandaloneHostListener* inHost) override;
    void SetResizingFromContent(bool inResizing) override { mResizingFromContent = inResizing; }

    // The panel's MIDI assignment dialog, for a parameter beside the widget that shows
    // it (a disabled or missing widget only refills it); panels without one ignore them.
    // Nothing thrown while opening reaches the caller.
    virtual void ShowMidiAssignDialog(int32_t inParamId, juce::Component* inTarget);
    virtual void HideMidiAssignDialog();
    // Refills the dialog when it shows that parameter.
    virtual void RefreshMidiAssignDialog(int32_t inParamId);

    // After a rebuild or when the controller lets go of the panel (null).
    void SetPanel(JuceBrevoniLib::DeclarativeUI::UIBuilder* inBuilder, VozedViewComp* inRoot);
    // The controller terminates: the view it can no longer serve keeps only itself.
    void ForgetController();
    bool IsGuiLoaded() const { return mGuiLoaded; }
    void SetGuiLoaded(bool inLoaded);
    bool IsWindowVisible() const { return mWindowVisible; }
    ComputerKeyboard& GetComputerKeyboard() { return mComputerKeyboard; }
    // One visibility check, as the watch does every 100 ms (on the slow tick while hidden).
    void CheckWindowVisibility();

private:
    void OnTimer() override;
    // The guarded timer's tick, on the shared slow one while the window is hidden.
    void OnSlowTick() override { timerCallback(); }
    void WatchShownWindow();
    void WatchHiddenWindow();
    void StopWatching();
    // The X server went away: the panel leaves the host's window, which is gone with
    // it; the host's own removal later changes nothing more.
    void DisplayLost() override { DetachFromParent(); }
    template <typename Call>
    Steinberg::tresult GuardHostCall(const char* inDoing, Steinberg::tresult inOnFailure, Call&& inCall);
    Steinberg::tresult AttachTo(void* inParent);
    Steinberg::tresult DetachFromParent();
    VozedViewComp* GetRoot() const;
    void ShowRoot();
    void LeaveScreen();
    void ReturnToScreen();
    void PushSizeToHost();

    BaseController* mBaseController;
    void* mParentWindow = nullptr;
    bool mGuiLoaded;
    bool mResizingFromContent = false;
    bool mWindowVisible = true;
    bool mRunLoopAttached = false;
    ComputerKeyboard mComputerKeyboard;
    // Over the panel (the root's last child), so that what is wrong with the user's
    // data shows whatever the panel could build.
    JuceBrevoniLib::NoticeBar mNoticeBar;
    juce::SharedResourcePointer<SlowTick> mSlowTick;
};
} // namespace Brevoni::WrapperLib
