#include "DeclarativeUI/smart/SmartComponent.h"

#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/painting/OpenGLPicture.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"

#include "look/AColour.h"
#include "look/BrevoniImageManager.h"
#include "look/SkinSwitch.h"

#include "basictools/CLog.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
// The built-in signals, in the order their names are matched; the position is the
// signal's slot in mSignals.
enum BuiltInSignal : std::size_t
{
    kComponentChanged,
    kMouseDown,
    kMouseDownVoid,
    kMouseUpVoid,
    kMouseDoubleClickVoid,
    kIsVisible,
    kIsNotVisible,
    kSwitchToVisible,
    kSwitchToNotVisible,
    kHeightChanged,
    kWidthChanged,
    kComponentDraggedY,
    kTextChanged,
    kTextChangedVoid,
    kVisibilityChanged,
    kNewTooltipMessage
};

using VoidSignal = boost::signals2::signal<void()>;
using IntSignal = boost::signals2::signal<void(int)>;
using StringSignal = boost::signals2::signal<void(const std::string&)>;

struct SignalDescription
{
    const char* mName;
    SignalType mType;
};

constexpr std::array<SignalDescription, 16> kSignalTable{{
    {"ComponentChanged", SignalType::VoidString},
    {"MouseDown", SignalType::VoidString},
    {"MouseDownVoid", SignalType::VoidVoid},
    {"MouseUpVoid", SignalType::VoidVoid},
    {"MouseDoubleClickVoid", SignalType::VoidVoid},
    {"IsVisible", SignalType::VoidVoid},
    {"IsNotVisible", SignalType::VoidVoid},
    {"SwitchToVisible", SignalType::VoidVoid},
    {"SwitchToNotVisible", SignalType::VoidVoid},
    {"HeightChanged", SignalType::VoidInt},
    {"WidthChanged", SignalType::VoidInt},
    {"ComponentDraggedY", SignalType::VoidInt},
    {"TextChanged", SignalType::VoidString},
    {"TextChangedVoid", SignalType::VoidVoid},
    {"VisibilityChanged", SignalType::VoidInt},
    {"NewTooltipMessage", SignalType::VoidString},
}};

double FractionOf(int inValue, int inWhole)
{
    // A parent without size cannot give a fraction; the child keeps 0 rather than a
    // value that would poison every later re-layout.
    if (inWhole == 0)
        return 0.0;
    return static_cast<double>(static_cast<float>(inValue) / static_cast<float>(inWhole));
}

int Place(double inScale, double inValue)
{
    return static_cast<int>(inScale * inValue + 0.5);
}
} // namespace

SmartComponent::SmartComponent(const std::string& inName)
    : juce::Component(juce::String(inName)), ADrawable(inName), mHoverColour(AColour::GetInstance()->GetColour("sc-hover"))
{
    setRepaintsOnMouseActivity(false);
}

SmartComponent::~SmartComponent()
{
    for (ISmartComponentListener* listener : std::set<ISmartComponentListener*>(mListeners))
        listener->OnComponentDeleted(this);
    mListeners.clear();
    mViewControlled = nullptr;
    for (auto& signal : mSignals)
        signal.reset();
    mLastChildName.clear();
    mChildren.clear();
}

// ---- Tree ----

void SmartComponent::AddChild(SmartComponent* inChild)
{
    ChildEntry entry;
    entry.mName = inChild->getName().toStdString();
    const juce::Rectangle<int> bounds = inChild->getBounds();
    const int width = getWidth();
    const int height = getHeight();
    entry.mProportional = {FractionOf(bounds.getX(), width), FractionOf(bounds.getY(), height),
                           FractionOf(bounds.getWidth(), width), FractionOf(bounds.getHeight(), height)};
    if (inChild->mPositionMode == kPositionScaled)
        entry.mAbsolute = {double(bounds.getX()), double(bounds.getY()), double(bounds.getWidth()),
                           double(bounds.getHeight())};
    else if (inChild->mPositionMode == kPositionViewScale)
        entry.mAbsolute = {double(bounds.getX() / 2), double(bounds.getY() / 2), double(bounds.getWidth() / 2),
                           double(bounds.getHeight() / 2)};
    entry.mChild.reset(inChild);
    mLastChildName = entry.mName;
    mChildren.push_back(std::move(entry));
}

SmartComponent* SmartComponent::RemoveChild(const std::string& inName)
{
    auto found = std::find_if(mChildren.begin(), mChildren.end(),
                              [&](const ChildEntry& inEntry) { return inEntry.mName == inName; });
    if (found == mChildren.end())
        return nullptr;
    SmartComponent* child = found->mChild.release();
    mChildren.erase(found);
    return child;
}

SmartComponent* SmartComponent::FindChild(const std::string& inName, bool inRecursive) const
{
    for (const ChildEntry& entry : mChildren)
        if (entry.mName == inName)
            return entry.mChild.get();
    if (inRecursive)
        for (const ChildEntry& entry : mChildren)
            if (SmartComponent* found = entry.mChild->FindChild(inName, true))
                return found;
    return nullptr;
}

SmartComponent* SmartComponent::GetChild(const std::string& inName, bool inRecursive) const
{
    SmartComponent* found = FindChild(inName, inRecursive);
    if (found == nullptr)
        BREVONI_LOG_PLAIN("gui", CLog::kInfo,
                          "Child " << inName << " not found for component " << getName() << " - recursive search : "
                                   << (inRecursive ? 1 : 0));
    return found;
}

void SmartComponent::SetChildRelativeBounds(SmartComponent* inChild, int inX, int inY, int inWidth, int inHeight)
{
    const juce::Rectangle<int> own = GetParentBounds();
    const double scale = GetScale();
    for (ChildEntry& entry : mChildren)
    {
        if (entry.mChild.get() != inChild)
            continue;
        entry.mProportional = {FractionOf(inX, own.getWidth()), FractionOf(inY, own.getHeight()),
                               FractionOf(inWidth, own.getWidth()), FractionOf(inHeight, own.getHeight())};
        entry.mAbsolute = {inX / scale, inY / scale, inWidth / scale, inHeight / scale};
        return;
    }
}

SmartComponent* SmartComponent::GetParentSmartComponent() const
{
    return findParentComponentOfClass<SmartComponent>();
}

void SmartComponent::UpdateChildrenBounds()
{
    const double width = getWidth();
    const double height = getHeight();
    for (ChildEntry& entry : mChildren)
    {
        const std::int32_t mode = entry.mChild->mPositionMode;
        const auto& p = entry.mProportional;
        const auto& a = entry.mAbsolute;
        if (mode == kPositionProportional)
            entry.mChild->setBounds(Place(width, p[0]), Place(height, p[1]), Place(width, p[2]), Place(height, p[3]));
        else if (mode == kPositionScaled || mode == kPositionViewScale)
        {
            double scale = GetScale();
            if (mode == kPositionViewScale)
                scale = mViewImageCache != nullptr ? mViewImageCache->GetViewScale() : 1.0;
            entry.mChild->setBounds(Place(scale, a[0]), Place(scale, a[1]), Place(scale, a[2]), Place(scale, a[3]));
        }
    }
    ResizeDrawables();
    Fire<void(int)>(kHeightChanged, getHeight());
    Fire<void(int)>(kWidthChanged, getWidth());
}

void SmartComponent::UpdateChildrenAfterResolution()
{
    for (ChildEntry& entry : mChildren)
        entry.mChild->UpdateChildrenAfterResolution();
}

void SmartComponent::ResizeDrawables()
{
    SetParentBounds(getWidth(), getHeight());
    for (auto& drawable : mExtraDrawables)
        drawable->SetParentBounds(getWidth(), getHeight());
}

void SmartComponent::resized()
{
    UpdateChildrenBounds();
    ForEachListener([this](ISmartComponentListener& inListener) { inListener.OnComponentResized(this); });
}

void SmartComponent::moved()
{
    ForEachListener([this](ISmartComponentListener& inListener) { inListener.OnComponentMoved(this); });
}

void SmartComponent::SetSize(int inWidth, int inHeight)
{
    setBounds(getX(), getY(), inWidth, inHeight);
}

void SmartComponent::SetHeight(int inHeight)
{
    setBounds(getX(), getY(), getWidth(), inHeight);
}

void SmartComponent::SetWidth(int inWidth)
{
    setBounds(getX(), getY(), inWidth, getHeight());
}

void SmartComponent::SetBoundsAndRemember(juce::Rectangle<int> inBounds)
{
    mDescribedBounds = inBounds;
    setBounds(inBounds);
}

void SmartComponent::SetExcludedRegion(float inX, float inY, float inWidth, float inHeight)
{
    mExcludedRegion = {inX, inY, inWidth, inHeight};
}

int SmartComponent::GetSpaceBelowOnScreen() const
{
    const juce::Displays::Display* display
        = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    const int userHeight = display != nullptr ? display->userArea.getHeight() : 0;
    return userHeight - getY();
}

double SmartComponent::GetScale() const
{
    return mViewImageCache != nullptr ? mViewImageCache->GetScale() : 1.0;
}

juce::Rectangle<int> SmartComponent::GetScaledBounds() const
{
    const double scale = GetScale();
    const juce::Rectangle<int> bounds = getBounds();
    return {int(bounds.getX() * scale), int(bounds.getY() * scale), int(bounds.getWidth() * scale),
            int(bounds.getHeight() * scale)};
}

void SmartComponent::InheritViewImageCache()
{
    if (SmartComponent* parent = GetParentSmartComponent())
        mViewImageCache = parent->mViewImageCache;
    RegisterWithViewImageCache();
}

void SmartComponent::RegisterWithViewImageCache()
{
    if (mViewImageCache != nullptr && IsOpenGLRendered())
        mViewImageCache->SetNeedsOpenGL();
}

void SmartComponent::NewOpenGLContextCreated()
{
    // A new context may render at another scale.
    if (OpenGLPicture* picture = OpenGLPicture::Of(*this))
        picture->MarkStale();
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->NewOpenGLContextCreated();
}

void SmartComponent::OpenGLContextClosing()
{
    if (OpenGLPicture* picture = OpenGLPicture::Of(*this))
        picture->ReleaseFrameBuffer();
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OpenGLContextClosing();
}

bool SmartComponent::HasOpenGLRenderedChild() const
{
    if (IsOpenGLRendered())
        return true;
    return std::any_of(mChildren.begin(), mChildren.end(), [](const ChildEntry& inEntry) {
        return inEntry.mChild->isVisible() && inEntry.mChild->HasOpenGLRenderedChild();
    });
}

void SmartComponent::SetAlpha(float inAlpha, bool inRecursive)
{
    setAlpha(std::clamp(std::round(inAlpha * 255.0f), 0.0f, 255.0f) / 255.0f);
    if (inRecursive)
        for (ChildEntry& entry : mChildren)
            entry.mChild->SetAlpha(inAlpha, true);
}

// ---- Listeners and drawables ----

void SmartComponent::AddListener(ISmartComponentListener* inListener)
{
    BREVONI_LOG_PLAIN("gui", CLog::kDebug,
                      "Add Listeners for widget " << getName() << " : " << inListener->GetListenerName());
    mListeners.insert(inListener);
}

void SmartComponent::RemoveListener(ISmartComponentListener* inListener)
{
    if (mListeners.erase(inListener) > 0)
        BREVONI_LOG_PLAIN("gui", CLog::kDebug,
                          "Remove Listeners for widget " << getName() << " : " << inListener->GetListenerName());
}

void SmartComponent::AddDrawable(std::unique_ptr<IDrawable> inDrawable)
{
    mExtraDrawables.push_back(std::move(inDrawable));
}

// ---- Text and colours ----

bool SmartComponent::IsEnabledWithAncestors() const
{
    for (const juce::Component* component = this; component != nullptr; component = component->getParentComponent())
        if (!component->isEnabled())
            return false;
    return true;
}

void SmartComponent::ApplyTextColourForEnablement()
{
    mTextColour = IsEnabledWithAncestors() ? mEnabledTextColour : mDisabledTextColour;
}

void SmartComponent::SetText(const std::string& inText)
{
    if (inText == GetText())
        return;
    ADrawable::SetText(inText);
    FireTextChanged(inText);
    if (!inText.empty() && mFitHeightToText)
        FitHeightToText();
}

void SmartComponent::FireTextChanged(const std::string& inText)
{
    Fire<void(const std::string&)>(kTextChanged, inText);
    Fire<void()>(kTextChangedVoid);
}

void SmartComponent::SetTextColour(juce::Colour inColour)
{
    mEnabledTextColour = inColour;
    if (IsUnsetColour(mDisabledTextColour))
        mDisabledTextColour = inColour;
    ApplyTextColourForEnablement();
}

void SmartComponent::enablementChanged()
{
    ApplyTextColourForEnablement();
    repaint();
}

void SmartComponent::SetHoverColour(juce::Colour inColour)
{
    mHoverColour = inColour;
    setRepaintsOnMouseActivity(inColour.getAlpha() != 0);
}

void SmartComponent::SetUrl(const std::string& inUrl)
{
    mUrl = inUrl;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

bool SmartComponent::IsHovered() const
{
    return isMouseOver(false) || mForcedHover;
}

void SmartComponent::SetSkin(const std::string& inSkin)
{
    SwitchSkin(inSkin, [this] { ReloadSkin(); });
    repaint();
}

void SmartComponent::ReloadSkin()
{
    const std::string& skin = BrevoniImageManager::GetInstance()->GetSkin();
    if (!mTextColourStyle.empty())
        SetTextColour(AColour::GetInstance()->GetSkinColour(skin, mTextColourStyle));
    for (auto& drawable : mExtraDrawables)
        drawable->SetSkin(skin);
    for (ChildEntry& entry : mChildren)
        entry.mChild->ReloadSkin();
    repaint();
}

// ---- Visibility ----

void SmartComponent::setVisible(bool inVisible)
{
    mRequestedVisible = inVisible;
    bool allowed = true;
    ForEachListener([&](ISmartComponentListener& inListener) {
        allowed = inListener.OnComponentVisibilityChanging(this, inVisible) && allowed;
    });
    if (!allowed)
        return;
    juce::Component::setVisible(inVisible);
    NotifyShowingChanged(isShowing());
    for (juce::Component* child : getChildren())
        child->visibilityChanged();
}

void SmartComponent::SwitchToVisible(const std::string& /*inText*/)
{
    const bool wasVisible = isVisible();
    SmartComponent::setVisible(true);
    Fire<void()>(kIsVisible);
    Fire<void(int)>(kVisibilityChanged, 1);
    if (!wasVisible)
        Fire<void()>(kSwitchToVisible);
}

void SmartComponent::SwitchToNotVisible(const std::string& /*inText*/)
{
    const bool wasVisible = isVisible();
    SmartComponent::setVisible(false);
    Fire<void()>(kIsNotVisible);
    Fire<void(int)>(kVisibilityChanged, 0);
    if (wasVisible)
        Fire<void()>(kSwitchToNotVisible);
}

void SmartComponent::SetVisibleFromValue(int inValue)
{
    if (inValue > 0)
        SwitchToVisible({});
    else
        SwitchToNotVisible({});
}

void SmartComponent::SetNotVisibleFromValue(int inValue)
{
    if (inValue > 0)
        SwitchToNotVisible({});
    else
        SwitchToVisible({});
}

void SmartComponent::NotifyShowingChanged(bool inShowing)
{
    ForEachListener(
        [&](ISmartComponentListener& inListener) { inListener.OnComponentShowingChanged(this, inShowing); });
    for (ChildEntry& entry : mChildren)
        if (entry.mChild->isVisible())
            entry.mChild->NotifyShowingChanged(inShowing);
}

// ---- Mouse ----

namespace
{
// Runs what an event of JUCE asks of the component: what it throws is logged with the
// component's name (read only then, and only while the component lives) and goes no
// further, so the component stays as the failed call left it.
template <typename Call>
void GuardEvent(SmartComponent& inComponent, const char* inDoing, Call&& inCall)
{
    const juce::Component::SafePointer<SmartComponent> component(&inComponent);
    CallGuard::RunNamed(
        [&component] {
            return component != nullptr ? component->getName().toStdString() : std::string("a deleted component");
        },
        inDoing, std::forward<Call>(inCall));
}
} // namespace

std::string SmartComponent::DescribePosition(int inX, int inY) const
{
    std::string text = "Component " + getName().toStdString() + " (x:" + std::to_string(inX) + ",y:"
                       + std::to_string(inY) + ")(w:" + std::to_string(getWidth()) + ",h:"
                       + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string(parent->getWidth())
                + ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

void SmartComponent::LogMouse(const char* inWhat, const juce::MouseEvent& inEvent, int inLevel) const
{
    BREVONI_LOG_PLAIN("gui_event", inLevel,
                      inWhat << " " << DescribePosition(inEvent.x, inEvent.y) << " on component " << getName());
}

void SmartComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse down", [&] {
        const std::string name = getName().toStdString();
        Fire<void(const std::string&)>(kMouseDown, name);
        Fire<void()>(kMouseDownVoid);
        LogMouse("Down", inEvent, (mDebugFlags & 1u) != 0 ? CLog::kNotice : CLog::kInfo);
        if (!IsEnabledWithAncestors())
            return;
        if (!mUrl.empty())
            juce::URL(juce::String(mUrl)).launchInDefaultBrowser();
        if (mClickOnMouseDown)
            ForEachListener(
                [&](ISmartComponentListener& inListener) { inListener.onSmartComponentClicked(this, inEvent); });
        ForEachListener([&](ISmartComponentListener& inListener) { inListener.OnComponentMouseDown(this, inEvent); });
    });
}

void SmartComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse up", [&] {
        Fire<void()>(kMouseUpVoid);
        LogMouse("Up", inEvent, CLog::kInfo);
        if (!IsEnabledWithAncestors())
            return;
        if (!mClickOnMouseDown)
            ForEachListener(
                [&](ISmartComponentListener& inListener) { inListener.onSmartComponentClicked(this, inEvent); });
        ForEachListener([&](ISmartComponentListener& inListener) { inListener.OnComponentMouseUp(this, inEvent); });
    });
}

void SmartComponent::mouseMove(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse move", [&] {
        LogMouse("Move", inEvent, CLog::kInfo);
        if (IsEnabledWithAncestors())
            ForEachListener(
                [&](ISmartComponentListener& inListener) { inListener.OnComponentMouseMove(this, inEvent); });
        if ((mDebugFlags & 1u) != 0)
            getTopLevelComponent()->setName(DescribePosition(inEvent.x, inEvent.y));
    });
}

void SmartComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse drag", [&] {
        LogMouse("Drag", inEvent, CLog::kInfo);
        if (IsEnabledWithAncestors())
            ForEachListener(
                [&](ISmartComponentListener& inListener) { inListener.OnComponentMouseDrag(this, inEvent); });
        Fire<void(int)>(kComponentDraggedY, inEvent.y);
    });
}

void SmartComponent::mouseEnter(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse enter", [&] {
        LogMouse("Enter", inEvent, CLog::kInfo);
        ForEachListener([&](ISmartComponentListener& inListener) { inListener.OnComponentMouseEnter(this, inEvent); });
    });
}

void SmartComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Mouse exit", [&] {
        LogMouse("Exit", inEvent, CLog::kInfo);
        ForEachListener([&](ISmartComponentListener& inListener) { inListener.OnComponentMouseExit(this, inEvent); });
    });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    GuardEvent(*this, "Double click", [&] {
        Fire<void()>(kMouseDoubleClickVoid);
        LogMouse("Double Click", inEvent, CLog::kInfo);
        ForEachListener([&](ISmartComponentListener& inListener) { inListener.OnComponentDoubleClick(this, inEvent); });
    });
}

// ---- Built-in signals and slots ----

bool SmartComponent::RegisterSignalByName(const std::string& inName)
{
    for (std::size_t index = 0; index < kSignalTable.size(); ++index)
    {
        if (inName != kSignalTable[index].mName)
            continue;
        // The registry keeps the first signal registered under a name, so the signal
        // made on first demand stays the one that fires.
        if (mSignals[index] != nullptr)
            return true;
        switch (kSignalTable[index].mType)
        {
            case SignalType::VoidVoid:
            {
                auto signal = std::make_shared<VoidSignal>();
                RegisterSignal(inName, signal.get());
                mSignals[index] = signal;
                break;
            }
            case SignalType::VoidInt:
            {
                auto signal = std::make_shared<IntSignal>();
                RegisterSignal(inName, signal.get());
                mSignals[index] = signal;
                break;
            }
            default:
            {
                auto signal = std::make_shared<StringSignal>();
                RegisterSignal(inName, signal.get());
                mSignals[index] = signal;
                break;
            }
        }
        return true;
    }
    return mViewControlled != nullptr && mViewControlled->RegisterSignalByName(*this, inName);
}

bool SmartComponent::RegisterSlotByName(const std::string& inName)
{
    using TextSlot = std::function<void(const std::string&)>;
    using IntSlot = std::function<void(int)>;
    using VoidSlot = std::function<void()>;
    const auto colourSlot = [this](std::function<void(juce::Colour)> inApply) {
        return TextSlot([this, inApply](const std::string& inText) {
            inApply(GetColourFromHexString(inText));
            repaint();
        });
    };

    if (inName == "SetSkin")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) { SetSkin(inText); }));
    if (inName == "SetImage")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) {
                                AddImageStrip("image", inText);
                                repaint();
                            }));
    if (inName == "UpdateOnColorChanged")
        return RegisterSlot(inName, VoidSlot([this] { UpdateOnColorChanged(); }));
    if (inName == "SetText")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) {
                                SetText(inText);
                                repaint();
                            }));
    if (inName == "SetTextUpperCase")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) {
                                SetText(juce::String(inText).toUpperCase().toStdString());
                                repaint();
                            }));
    if (inName == "SetTextColor")
        return RegisterSlot(inName, colourSlot([this](juce::Colour inColour) { SetTextColour(inColour); }));
    if (inName == "SetTextDisableColor")
        return RegisterSlot(inName, colourSlot([this](juce::Colour inColour) {
                                mDisabledTextColour = inColour;
                                ApplyTextColourForEnablement();
                            }));
    if (inName == "SetBackgroundColor")
        return RegisterSlot(inName, colourSlot([this](juce::Colour inColour) { mBgColour = inColour; }));
    if (inName == "SetBorderColor")
        return RegisterSlot(inName, colourSlot([this](juce::Colour inColour) { mBorderColour = inColour; }));
    if (inName == "DisplayBorder")
        return RegisterSlot(inName, IntSlot([this](int inValue) {
                                mBorder = inValue > 0;
                                repaint();
                            }));
    if (inName == "SetForegroundColor")
        return RegisterSlot(inName, colourSlot([this](juce::Colour inColour) { mForegroundColour = inColour; }));
    if (inName == "OpenComponent")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) { SwitchToVisible(inText); }));
    if (inName == "CloseComponent")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) { SwitchToNotVisible(inText); }));
    if (inName == "OpenComponentVoid")
        return RegisterSlot(inName, VoidSlot([this] { SwitchToVisible({}); }));
    if (inName == "CloseComponentVoid")
        return RegisterSlot(inName, VoidSlot([this] { SwitchToNotVisible({}); }));
    if (inName == "OpenOrCloseVoid")
        return RegisterSlot(inName, VoidSlot([this] { SetNotVisibleFromValue(isVisible() ? 1 : 0); }));
    if (inName == "OpenOrClose")
        return RegisterSlot(inName, IntSlot([this](int inValue) { SetVisibleFromValue(inValue); }));
    if (inName == "CloseOrOpen")
        return RegisterSlot(inName, IntSlot([this](int inValue) { SetNotVisibleFromValue(inValue); }));
    if (inName == "SetHeight")
        return RegisterSlot(inName, IntSlot([this](int inValue) { SetHeight(inValue); }));
    if (inName == "SetWidth")
        return RegisterSlot(inName, IntSlot([this](int inValue) { SetWidth(inValue); }));
    if (inName == "SimulateMouseDown")
        return RegisterSlot(inName, VoidSlot([this] {
                                juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
                                const juce::MouseEvent event(source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this,
                                                             this, juce::Time::getCurrentTime(), {},
                                                             juce::Time::getCurrentTime(), 1, false);
                                mouseDown(event);
                            }));
    if (inName == "SetEnabled")
        return RegisterSlot(inName, IntSlot([this](int inValue) { setEnabled(inValue > 0); }));
    if (inName == "SetDisabled")
        return RegisterSlot(inName, IntSlot([this](int inValue) { setEnabled(1 - inValue > 0); }));
    if (inName == "SetEnabledVoid")
        return RegisterSlot(inName, VoidSlot([this] { setEnabled(true); }));
    if (inName == "SetDisabledVoid")
        return RegisterSlot(inName, VoidSlot([this] { setEnabled(false); }));
    return mViewControlled != nullptr && mViewControlled->RegisterSlotByName(*this, inName);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
