#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ViewComp.h"

#include <boost/signals2/signal.hpp>

#include <climits>
#include <memory>
#include <string>

namespace Brevoni::WrapperLib
{
class IVozedBaseView;

// The root of the main front panel. Besides what every view root does, it offers the
// named signals and slots through which the description's widgets reach the editor
// and the controller (about box, zoom, search bar, concert projects, audio settings),
// keeps the editor view the size of the panel, fits the panel's height to the screen
// in NKS hosts and tells the panel whether it could be made taller. The fit follows
// what can change it (the root's or the editor view's bounds, their visibility and
// place in the hierarchy, the displays), once a little after a run of changes: at
// rest nothing runs.
//
// The controller owns it; it outlives the editor views that host it in turn.
// Message thread only.
class VozedViewComp : public JuceBrevoniLib::DeclarativeUI::ViewComp, private juce::ComponentListener
{
public:
    static constexpr const char* kComponentName = "VOZED_VIEW_COMP";
    static constexpr int kSizeUpdateIntervalMs = 100;
    static constexpr int kOpeningChecks = 10;
    // How often a panel scaled down to its room looks whether the room has grown.
    static constexpr int kRoomWatchMs = 250;
    // How far down the display a host's own menu and tool bars reach: an editor window
    // opened within it was put below them.
    static constexpr int kHostBarsAllowance = 100;
    // The least height the panel keeps in an NKS host, whatever the screen offers.
    static constexpr int kNKSMinimumHeight = 500;
    // What an NKS host's own window takes below the editor.
    static constexpr int kNKSBottomMargin = 68;
    // Screen height, times the view scale, that other hosts are always granted.
    static constexpr int kDefaultScreenHeight = 1150;

    explicit VozedViewComp(const std::string& inName);
    ~VozedViewComp() override;

    // SmartComponent / ViewComp
    void InheritViewImageCache() override;
    int GetSpaceBelowOnScreen() const override;
    void ResizeHost() override;

    // Null detaches the root (and stops the size updates).
    void SetBaseView(juce::Component* inView);
    juce::Component* GetBaseView() const { return GetHostComponent(); }
    // Fits the panel to the screen and announces whether it could grow; runs
    // kSizeUpdateIntervalMs after a change that can move the fit, while an editor
    // view hosts the root.
    void UpdateSize();
    // Something the fit depends on changed (the editor view's displays): one size
    // update follows; many such calls within the interval bring one.
    void ScheduleSizeUpdate();
    // The next size update, which follows, fits the panel's height to the screen once.
    void RequestSizeOptimisation();
    bool IsSizeUpdaterRunning() const { return mSizeUpdater != nullptr && mSizeUpdater->isTimerRunning(); }

    // The signals other objects fire on the root.
    void FireCurrentGuiVariation(int inVariation) { mCurrentGuiVariation(inVariation); }
    void FireSlotBuildGuiFailed(int inPartIndex) { mSlotBuildGuiFailed(inPartIndex); }
    void FireGuiLoaded() { mGuiLoaded(); }
    void FireSetAudioSettingsEnabled(int inEnabled) { mSetAudioSettingsEnabled(inEnabled); }
    void FireProjectNameChanged(const std::string& inName) { mProjectNameChanged(inName); }
    void FireOpenGuiSlot(int inSlot) { mOpenGuiSlot(inSlot); }

private:
    class SizeUpdaterTimer : public JuceBrevoniLib::DeclarativeUI::GuardedTimer
    {
    public:
        explicit SizeUpdaterTimer(VozedViewComp& inRoot) : mRoot(inRoot) {}
        void OnTimer() override
        {
            stopTimer();
            mRoot.UpdateSize();
        }

    private:
        VozedViewComp& mRoot;
    };

    // juce::ComponentListener, of the root and of its editor view
    void componentMovedOrResized(juce::Component&, bool, bool) override { ScheduleSizeUpdate(); }
    void componentVisibilityChanged(juce::Component&) override { ScheduleSizeUpdate(); }
    void componentParentHierarchyChanged(juce::Component&) override { ScheduleSizeUpdate(); }

    void WatchView(juce::Component* inView);
    void RegisterSignals();
    void RegisterSlots();
    void RegisterProjectSlots();
    IVozedBaseView* GetVozedBaseView() const;
    void FitToNKSScreen();
    bool FitPanelToRoom();
    juce::Point<int> GetViewTopOnScreen() const;
    void FollowDisplayScale();
    void AnnounceCanOptimize(int inSpaceBelow);
    void FocusSearchBar();

    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
    juce::Component::SafePointer<juce::Component> mWatchedView;
    boost::signals2::signal<void(int)> mCurrentGuiVariation;
    boost::signals2::signal<void(int)> mOpenGuiSlot;
    boost::signals2::signal<void(int)> mSlotBuildGuiFailed;
    boost::signals2::signal<void()> mGuiLoaded;
    boost::signals2::signal<void(int)> mCanOptimizeSize;
    boost::signals2::signal<void(int)> mSetAudioSettingsEnabled;
    boost::signals2::signal<void(const std::string&)> mProjectNameChanged;
    boost::signals2::signal<void()> mBaseViewLoaded;
    int mLastHeightBound = INT_MAX;
    float mLastDisplayScale = 0.0f;
    bool mOptimiseRequested = false;
    // Size updates left in which an opening editor is fitted below its top: a host
    // places its window after attaching the view, and the screen tells where a moment
    // later.
    int mOpeningChecks = 0;
    bool mCanOptimise = false;
};
} // namespace Brevoni::WrapperLib
