#include "GUI/VozedViewComp.h"

#include "GUI/IVozedBaseView.h"
#include "GUI/ParamSelector.h"
#include "ParamActions/ProjectManager.h"
#include "Params/ParamMappingMgr.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CLog.h"
#include "basictools/platform/ThemeMetrics.h"
#include "windowing/NativeWindow.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::BaseView;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

const juce::Displays::Display* DisplayAt(juce::Point<int> inScreenPoint)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForPoint(inScreenPoint);
}

// Project files come from the user's folders: a failing operation is logged and
// leaves the panel as it was.
void RunProjectOperation(const char* inWhat, const std::function<void()>& inOperation)
{
    try
    {
        inOperation();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, inWhat << " failed: " << inError.what());
    }
}
} // namespace

VozedViewComp::VozedViewComp(const std::string& inName) : ViewComp(inName)
{
    // Selectors are built only under this root, so the root makes them known to the
    // builders that fill it.
    ParamSelector::RegisterElement();
    RegisterSignals();
    RegisterSlots();
    addComponentListener(this);
}

VozedViewComp::~VozedViewComp()
{
    WatchView(nullptr);
    removeComponentListener(this);
}

// The editor view may go first: the watch is dropped only from one still there.
void VozedViewComp::WatchView(juce::Component* inView)
{
    if (mWatchedView != nullptr)
        mWatchedView->removeComponentListener(this);
    mWatchedView = inView;
    if (inView != nullptr)
        inView->addComponentListener(this);
}

void VozedViewComp::RegisterSignals()
{
    RegisterSignal("CurrentGuiVariation", &mCurrentGuiVariation);
    RegisterSignal("OpenGuiSlot", &mOpenGuiSlot);
    RegisterSignal("SlotBuildGuiFailed", &mSlotBuildGuiFailed);
    RegisterSignal("GuiLoaded", &mGuiLoaded);
    RegisterSignal("CanOptimizeSize", &mCanOptimizeSize);
    RegisterSignal("SetAudioSettingsEnabled", &mSetAudioSettingsEnabled);
    RegisterSignal("ProjectNameChanged", &mProjectNameChanged);
    RegisterSignal("BaseViewLoaded", &mBaseViewLoaded);
}

void VozedViewComp::RegisterSlots()
{
    RegisterSlot<void()>("OpenAudioSettings", [this] {
        if (IVozedBaseView* view = GetVozedBaseView())
            view->OpenAudioSettings();
    });
    RegisterSlot<void()>("OpenAbout", [this] {
        if (IVozedBaseView* view = GetVozedBaseView())
            view->OpenAboutBox();
    });
    RegisterSlot<void()>("OptimizeSize", [this] {
        mOptimiseRequested = true;
        UpdateSize();
    });
    RegisterSlot<void()>("Automap", [this] {
        IVozedBaseView* view = GetVozedBaseView();
        if (ParamMappingMgr* mapping = view != nullptr ? view->GetParamMappingMgr() : nullptr)
            mapping->LoadCurrentSlot(true);
    });
    RegisterSlot<void()>("FocusSearchBar", [this] { FocusSearchBar(); });
    RegisterSlot<void()>("ZoomIn", [this] {
        IVozedBaseView* view = GetVozedBaseView();
        if (auto* builder = view != nullptr ? view->GetUIBuilder() : nullptr)
            builder->ZoomIn();
    });
    RegisterSlot<void()>("ZoomOut", [this] {
        IVozedBaseView* view = GetVozedBaseView();
        if (auto* builder = view != nullptr ? view->GetUIBuilder() : nullptr)
            builder->ZoomOut();
    });
    RegisterProjectSlots();
}

void VozedViewComp::RegisterProjectSlots()
{
    auto projects = [this]() -> ProjectManager* {
        IVozedBaseView* view = GetVozedBaseView();
        return view != nullptr ? view->GetProjectManager() : nullptr;
    };
    RegisterSlot<void()>("SaveProject", [projects] {
        ProjectManager* manager = projects();
        if (manager != nullptr && !manager->GetCurrentName().empty())
            RunProjectOperation("SaveProject", [manager] { manager->SaveProject(manager->GetCurrentName()); });
    });
    RegisterSlot<void(const std::string&)>("SaveProjectAs", [projects](const std::string& inName) {
        if (ProjectManager* manager = projects())
            RunProjectOperation("SaveProjectAs", [manager, &inName] { manager->SaveProject(inName); });
    });
    RegisterSlot<void(const std::string&)>("DeleteProject", [projects](const std::string& inName) {
        if (ProjectManager* manager = projects())
            RunProjectOperation("DeleteProject", [manager, &inName] { manager->DeleteProject(inName); });
    });
    RegisterSlot<void(const std::string&)>("LoadProject", [projects](const std::string& inName) {
        if (ProjectManager* manager = projects())
            RunProjectOperation("LoadProject", [manager, &inName] { manager->LoadProject(inName, false); });
    });
    RegisterSlot<void(const std::string&)>("ImportProject", [projects](const std::string& inPath) {
        if (ProjectManager* manager = projects())
            RunProjectOperation("ImportProject", [manager, &inPath] { manager->ImportProject(inPath); });
    });
    RegisterSlot<void(const std::string&, const std::string&)>(
        "ExportProject", [projects](const std::string& inName, const std::string& inDestination) {
            if (ProjectManager* manager = projects())
                RunProjectOperation("ExportProject",
                                    [manager, &inName, &inDestination] { manager->ExportProject(inName, inDestination); });
        });
    RegisterSlot<void()>("ReloadProject", [projects] {
        if (ProjectManager* manager = projects())
            RunProjectOperation("ReloadProject", [manager] { manager->LoadProject(manager->GetCurrentName(), true); });
    });
    RegisterSlot<void()>("NewProject", [projects] {
        if (ProjectManager* manager = projects())
            RunProjectOperation("NewProject", [manager] { manager->New(); });
    });
    RegisterSlot<void()>("LoadDemoProject", [projects] {
        if (ProjectManager* manager = projects())
            RunProjectOperation("LoadDemoProject", [manager] { manager->LoadDemoProject(); });
    });
}

IVozedBaseView* VozedViewComp::GetVozedBaseView() const
{
    return dynamic_cast<IVozedBaseView*>(GetHostComponent());
}

void VozedViewComp::InheritViewImageCache()
{
    // A new context may render on another display: the next size update takes its scale.
    mLastDisplayScale = 0.0f;
    ViewComp::InheritViewImageCache();
}

void VozedViewComp::SetBaseView(juce::Component* inView)
{
    juce::Component* previous = GetHostComponent();
    WatchView(nullptr);
    if (previous != nullptr && previous != inView && getParentComponent() == previous)
        previous->removeChildComponent(this);
    // An update still due was the previous view's.
    mSizeUpdater.reset();
    SetHostComponent(inView);
    if (inView != nullptr)
    {
        setVisible(true);
        inView->addAndMakeVisible(this);
        const auto* baseView = dynamic_cast<BaseView*>(inView);
        setTopLeftPosition(0, baseView != nullptr ? baseView->GetDebugToolbarHeight() : 0);
    }
    if (GetVozedBaseView() != nullptr)
    {
        WatchView(inView);
        mSizeUpdater = std::make_unique<SizeUpdaterTimer>(*this);
        ScheduleSizeUpdate();
    }
    if (inView != nullptr)
        mBaseViewLoaded();
}

void VozedViewComp::ScheduleSizeUpdate()
{
    if (mSizeUpdater != nullptr && !mSizeUpdater->isTimerRunning())
        mSizeUpdater->startTimer(kSizeUpdateIntervalMs);
}

void VozedViewComp::RequestSizeOptimisation()
{
    mOptimiseRequested = true;
    mOpeningChecks = kOpeningChecks;
    ScheduleSizeUpdate();
}

void VozedViewComp::ResizeHost()
{
    IVozedBaseView* view = GetVozedBaseView();
    if (view == nullptr)
    {
        ViewComp::ResizeHost();
        return;
    }
    juce::Component* host = GetHostComponent();
    view->SetResizingFromContent(true);
    host->setBounds(host->getX(), host->getY(), getWidth(), getHeight());
    view->SetResizingFromContent(false);
}

int VozedViewComp::GetSpaceBelowOnScreen() const
{
    const int floor = static_cast<int>(GetScale() * kDefaultScreenHeight);
    int space = 0;
    const IVozedBaseView* view = GetVozedBaseView();
    if (view != nullptr && GetHostComponent()->isVisible())
    {
        const juce::Point<int> viewTop = GetViewTopOnScreen();
        if (const juce::Displays::Display* display = DisplayAt(viewTop))
            space = display->totalArea.getBottom() - viewTop.getY();
        if (view->IsNKSHost())
            return std::max(0, space - kNKSBottomMargin);
    }
    else
    {
        if (const juce::Displays::Display* display = DisplayAt(getScreenPosition()))
            space = display->totalArea.getHeight() - getY();
        if (getParentComponent() != nullptr)
            space -= 2 * Platform::ThemeMetrics::kPaddedBorderWidth + Platform::ThemeMetrics::kCaptionButtonHeight;
    }
    return std::max(floor, space);
}

void VozedViewComp::UpdateSize()
{
    if (const IVozedBaseView* view = GetVozedBaseView(); view != nullptr && view->IsNKSHost())
        FitToNKSScreen();
    FollowDisplayScale();
    // A panel that never asked for a size (no resolutions, or a failed build) keeps
    // the height it has as the one it wants.
    const int wanted = GetRequestedHeight() > 0 ? GetRequestedHeight() : getHeight();
    const int fitted = std::min(wanted, GetSpaceBelowOnScreen());
    AnnounceCanOptimize(fitted);
    const bool opening = mOpeningChecks > 0;
    if (opening)
    {
        --mOpeningChecks;
        ScheduleSizeUpdate();
    }
    const bool asked = mOptimiseRequested;
    mOptimiseRequested = false;
    if (FitPanelToRoom())
        return;
    if (asked && fitted > getHeight())
        setBounds(getX(), getY(), getWidth(), fitted);
}

// The builder shows the user's size where the room holds it and scales it down to the
// room where it does not. The room is the display's user area (no bar of the desktop
// over it). A window a host opened just below its own bars at the display's top stays
// there: cut to the space below its top, the panel's bottom would be out of reach, so
// the room ends below it. A window lower down was placed where a host puts any editor
// (at the pointer, or where the session last had it): cut to the space below such a
// top, a reopened session would show a fraction of the size it had for as long as the
// window stays there, so the panel keeps the user's size and its window reaches past
// the screen's edge until the host, the window manager or the user moves it. A host may
// move its window without the view hearing of it, so while the panel is scaled down
// the room is looked at again every kRoomWatchMs, for as long as the panel shows.
bool VozedViewComp::FitPanelToRoom()
{
    const IVozedBaseView* view = GetVozedBaseView();
    auto* builder = view != nullptr ? view->GetUIBuilder() : nullptr;
    if (builder == nullptr || view->IsNKSHost() || !GetHostComponent()->isShowing())
        return false;
    const juce::Point<int> viewTop = GetViewTopOnScreen();
    const juce::Displays::Display* display = DisplayAt(viewTop);
    if (display == nullptr)
        return false;
    const juce::Rectangle<int> area = display->userArea;
    const bool belowHostBars = viewTop.getY() - area.getY() <= kHostBarsAllowance;
    builder->ShrinkToFit(area.getWidth(), belowHostBars ? area.getBottom() - viewTop.getY() : area.getHeight());
    if (builder->IsShrunk() && mSizeUpdater != nullptr && !mSizeUpdater->isTimerRunning())
        mSizeUpdater->startTimer(kRoomWatchMs);
    return true;
}

// JUCE knows a window inside a host's where it last heard of it; the windowing system
// knows where the host has put it since.
juce::Point<int> VozedViewComp::GetViewTopOnScreen() const
{
    juce::Component* view = GetHostComponent();
    juce::ComponentPeer* peer = view->getPeer();
    int x = 0;
    int y = 0;
    if (peer == nullptr || !Platform::GetNativeWindowScreenPosition(peer->getNativeHandle(), x, y))
        return view->getScreenPosition();
    const juce::Point<int> windowTop = juce::Desktop::getInstance().getDisplays().physicalToLogical(juce::Point<int>(x, y));
    return windowTop + view->getScreenPosition() - peer->getComponent().getScreenPosition();
}

void VozedViewComp::FitToNKSScreen()
{
    const int bound = std::max(GetSpaceBelowOnScreen(), kNKSMinimumHeight);
    const int height = std::min(GetRequestedHeight(), bound);
    if (getHeight() != height)
        SetHeight(height);
    if (bound != mLastHeightBound)
    {
        mLastHeightBound = bound;
        repaint();
    }
}

void VozedViewComp::FollowDisplayScale()
{
    const juce::Displays::Display* display = DisplayAt(getScreenPosition());
    const float scale = display != nullptr ? static_cast<float>(display->scale) : 0.0f;
    if (GetVozedBaseView() == nullptr || scale == mLastDisplayScale)
        return;
    mLastDisplayScale = scale;
    if (auto* view = dynamic_cast<SmartComponent*>(GetHostComponent()))
        view->UpdateChildrenAfterResolution();
}

void VozedViewComp::AnnounceCanOptimize(int inFittedHeight)
{
    const bool canGrow = inFittedHeight > getHeight();
    if (canGrow == mCanOptimise)
        return;
    mCanOptimise = canGrow;
    mCanOptimizeSize(canGrow ? 1 : 0);
}

void VozedViewComp::FocusSearchBar()
{
    if (GetVozedBaseView() == nullptr)
        return;
    // The editor view's own shortcut gives the search bar the focus.
    constexpr int kKeyF = 'f';
    GetHostComponent()->keyPressed(juce::KeyPress(kKeyF, juce::ModifierKeys::ctrlModifier, kKeyF));
}
} // namespace Brevoni::WrapperLib
