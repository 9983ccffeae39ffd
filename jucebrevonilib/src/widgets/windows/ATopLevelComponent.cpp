#include "widgets/windows/ATopLevelComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
ATopLevelComponent::TransparentPanel::TransparentPanel(const std::string& inName) : SmartComponent(inName)
{
    // Closing must not wait for the button to come up over what lies below.
    mClickOnMouseDown = true;
}

void ATopLevelComponent::TransparentPanel::SetShade(juce::Colour inColour)
{
    mBgColour = inColour;
    repaint();
}

ATopLevelComponent::ATopLevelComponent(const std::string& inTitle, const TopLevelFlags& inFlags)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle),
      mShadeColour(inFlags.mDarkeningParent ? juce::Colour(kDarkeningShade) : juce::Colour(kUnsetColour)),
      mTransparentPanel(inTitle + "_TransparentPanel"), mFlags(inFlags)
{
    mTransparentPanel.AddListener(this);
    mTransparentPanel.SetShade(mShadeColour);
}

ATopLevelComponent::ATopLevelComponent(const std::string& inTitle, bool inCloseOnClick, bool inCloseOnEscape,
                                       bool inDarkeningParent, bool inResizeOnNewResOnly, bool inCenterOnOpening)
    : ATopLevelComponent(inTitle, TopLevelFlags{inCloseOnClick, inCloseOnEscape, inDarkeningParent,
                                                inResizeOnNewResOnly, inCenterOnOpening})
{
}

ATopLevelComponent::~ATopLevelComponent()
{
    mTransparentPanel.RemoveListener(this);
}

void ATopLevelComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("toplevel", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        TopLevelFlags flags;
        GetTopLevelAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext(), flags);
        return new ATopLevelComponent(ioCreation.mTitle, flags);
    });
}

void ATopLevelComponent::GetTopLevelAttributes(const XMLNode& inElement, const UIBuildContext& inContext,
                                               TopLevelFlags& ioFlags)
{
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const std::pair<const char*, bool*> flags[] = {
        {"close-on-click", &ioFlags.mCloseOnClick},
        {"close-on-escape", &ioFlags.mCloseOnEscape},
        {"darkening-parent", &ioFlags.mDarkeningParent},
        {"resize-on-new-res-only", &ioFlags.mResizeOnNewResOnly},
        {"center-on-opening", &ioFlags.mCenterOnOpening},
    };
    for (const auto& [name, flag] : flags)
        *flag = GetBoolAttributeOrDefault(name, &inElement, style, *flag, inContext);
}

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mLoaded = true;
    juce::Component* parent = getParentComponent();
    if (parent != nullptr)
    {
        mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(parent);
        if (mParent == nullptr)
            BREVONI_THROW("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
        mTransparentPanel.SetShade(mShadeColour);
        mTransparentPanel.setVisible(false);
        mParent->addChildComponent(mTransparentPanel);
        mTransparentPanel.InheritViewImageCache();
    }
    if (mFlags.mResizeOnNewResOnly && getWidth() > 0)
        mRatio = float(getHeight()) / float(getWidth());
}

void ATopLevelComponent::UpdateChildrenBounds()
{
    if (mFlags.mResizeOnNewResOnly && mRatio != 0.0f)
    {
        int height = int(float(getWidth()) * mRatio);
        if (mParent != nullptr)
            height = std::min(height, mParent->getHeight());
        if (height != getHeight())
        {
            // The placement runs again from the resize this makes.
            setSize(getWidth(), height);
            return;
        }
    }
    SmartComponent::UpdateChildrenBounds();
    if (isVisible() && isShowing())
        SwitchToVisible("");
}

bool ATopLevelComponent::HoldsKeyboardFocus() const
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && isParentOf(focused);
}

void ATopLevelComponent::SwitchToVisible(const std::string& inText)
{
    if (!mLoaded)
        return;
    if (mParent != nullptr)
    {
        mTransparentPanel.setBounds(mTransparentPanel.getX(), mTransparentPanel.getY(), mParent->getWidth(),
                                    mParent->getHeight());
        mTransparentPanel.setVisible(true);
        if (mFlags.mCenterOnOpening)
            setTopLeftPosition(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2);
    }
    SmartComponent::SwitchToVisible(inText);
    mTransparentPanel.toFront(false);
    setAlwaysOnTop(true);
    // Components added after the popup are not kept below it: the panel just raised may
    // now lie over a popup that was already on top, which would take its clicks.
    toFront(false);
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
}

void ATopLevelComponent::SwitchToNotVisible(const std::string& inText)
{
    mTransparentPanel.setVisible(false);
    setAlwaysOnTop(false);
    SmartComponent::SwitchToNotVisible(inText);
}

bool ATopLevelComponent::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    if (inKey.getKeyCode() != juce::KeyPress::escapeKey || modifiers.isShiftDown() || modifiers.isCtrlDown()
        || modifiers.isAltDown() || !mFlags.mCloseOnEscape)
        return false;
    SwitchToNotVisible("");
    return true;
}

void ATopLevelComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                 const juce::MouseEvent& /*inEvent*/)
{
    if (inComponent != &mTransparentPanel)
        return;
    BREVONI_LOG("gui", CLog::kInfo, "Click on transparent panel " << mTransparentPanel.getName());
    if (mFlags.mCloseOnClick)
        SwitchToNotVisible("");
}
} // namespace Brevoni::JuceBrevoniLib
