#include "widgets/help/MessageManager.h"

#include "look/AColour.h"
#include "look/AFont.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/ProductIdentity.h"
#include "widgets/help/MessageManagerControlled.h"

#include "basictools/CException.h"
#include "windowing/NativeWindow.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The instrument whose panels show help in its own condensed face.
constexpr unsigned kCondensedFontInstrument = 1;
constexpr float kCondensedFontPoints = 36.0f;
} // namespace

MessageManager::MessageManager(const std::string& inName)
    : SmartComponent(inName),
      mOwnedNotification(std::make_unique<SmartComponent>(inName + "_Notif")),
      mNotification(mOwnedNotification.get()),
      mPopup(std::make_unique<TooltipComponent>(inName + "_Popup"))
{
    setInterceptsMouseClicks(false, true);
    mNotification->setInterceptsMouseClicks(false, true);
    mPopupText = GetTextColour();
    RegisterSlot<void(const std::string&)>("show-msg-window", [](const std::string&) {});
    RegisterSlot<void(const std::string&)>("show-msg-notif",
                                           [this](const std::string& inText) { ShowNotification(inText); });
    RegisterSlot<void(int)>("ShowDescription", [this](int inMode) { mShowDescription = inMode; });
}

// The status line goes with the manager: a rebuilt interface brings its own.
MessageManager::~MessageManager()
{
    mPopup->StopShowDelay();
    if (mParent != nullptr && mNotification != nullptr)
    {
        mParent->removeChildComponent(mNotification);
        delete mParent->RemoveChild(mNotification->getName().toStdString());
    }
}

MessageManager* MessageManager::Create(XMLNode& inNode, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    std::unique_ptr<MessageManager> manager;
    if (inNode.first_attribute("multiple_params") != nullptr)
        manager = MessageManagerControlled::Create(inNode, inTitle, ioBuilder);
    else
        manager = std::make_unique<MessageManager>(inTitle);
    manager->ReadAttributes(inNode, context);
    return manager.release();
}

void MessageManager::ReadAttributes(const XMLNode& inNode, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    mShowDescription = GetIntAttribute("show-description", &inNode, style, 0, inContext, 2);
    if (const XMLAttribute* active = inNode.first_attribute("popup-active"))
        mPopupActive = GetBoolOrConstantAttribute(active, getName().toStdString(), inContext);
    if (const XMLAttribute* active = inNode.first_attribute("text-popup-active"))
        mTextPopupActive = GetBoolOrConstantAttribute(active, getName().toStdString(), inContext);
    if (const XMLAttribute* colour = GetAttributeNode("popup-bg-color", &inNode, style))
        mPopupBackground = GetColourFromAttribute(colour, inContext);
    if (const XMLAttribute* colour = GetAttributeNode("popup-text-color", &inNode, style))
    {
        mPopupText = GetColourFromAttribute(colour, inContext);
        mPopupTextSet = true;
    }
}

float MessageManager::ParentWidth() const
{
    return mParent != nullptr ? static_cast<float>(mParent->getWidth()) : 0.0f;
}

// The status line lives in the parent, so that it can be laid out over the panel
// rather than inside the manager's own rectangle.
void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr || parent == mParent.getComponent() || mNotification == nullptr)
        return;
    if (mParent != nullptr)
    {
        mFontRatio = mFontRatio * ParentWidth() / std::max(1.0f, static_cast<float>(parent->getWidth()));
        mOwnedNotification.reset(mParent->RemoveChild(mNotification->getName().toStdString()));
        mParent->removeChildComponent(mNotification);
    }
    mParent = parent;
    mParent->addChildComponent(mNotification.getComponent());
    mParent->AddChild(mOwnedNotification.release());
}

void MessageManager::UpdateAfterChildrenLoading()
{
    parentHierarchyChanged();
    if (mParent == nullptr)
        BREVONI_THROW("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    StyleChildren();
    if (GetCurrentInstrumentIndex() == kCondensedFontInstrument)
        SetFont(AFont::GetInstance()->GetFont("RobotoCondensed-Regular.ttf").withPointHeight(kCondensedFontPoints));
    mNotificationFont = GetScaledFont();
    mNotification->SetFont(mNotificationFont);
    mPopup->SetPopupFont(mNotificationFont);
    mFontRatio = mNotificationFont.getHeight() / std::max(1.0f, ParentWidth());
    mPopup->SetViewImageCache(GetViewImageCache());
}

void MessageManager::StyleChildren()
{
    mNotification->setAlwaysOnTop(false);
    mNotification->SetBackgroundColour(GetBackgroundColour());
    mNotification->SetTextColour(GetTextColour());
    mNotification->SetJustification(GetJustification());
    mPopup->SetBackgroundColour(mPopupBackground);
    mPopup->SetTextColour(mPopupTextSet ? mPopupText : GetTextColour());
    mPopup->SetJustification(GetJustification());
    mPopup->SetDefaultTextColour(mPopup->GetTextColour());
}

void MessageManager::ShowNotification(const std::string& inText)
{
    if (mParent == nullptr || mNotification == nullptr)
        return;
    ShowNotificationText(inText);
    mNotification->setVisible(true);
}

void MessageManager::ShowNotificationText(const std::string& inText)
{
    if (mNotification == nullptr || mNotification->GetText() == inText)
        return;
    mNotification->SetText(inText);
    const float target = ParentWidth() * mFontRatio;
    const float height = std::clamp(target, 0.1f, 10000.0f);
    const float current = GetScaledFont().getHeight();
    const float scale = current > 0.0f ? target / current : 1.0f;
    if (mNotificationFont.getHeight() != height)
        mNotificationFont = mNotificationFont.withHeight(height);
    const auto scaled = [scale](int inLength) { return static_cast<int>(static_cast<float>(inLength) * scale); };
    mNotification->setBounds(scaled(getX()), scaled(getY()), scaled(getWidth()), scaled(getHeight()));
    mNotification->SetFont(mNotificationFont);
    mNotification->repaint();
}

void MessageManager::ShowPopup(const DeclarativeUI::ParamDisplayInfos& inRecords)
{
    if (mParent == nullptr || !(mPopupActive || mTextPopupActive) || !mPopupWanted || inRecords.empty())
        return;
    // A tag is refreshed while its control counts as hovered, and answers keep coming,
    // which a closed editor never ends: it never shows for a panel that is not on
    // screen, also when the host only hides the window that holds the panel.
    juce::ComponentPeer* peer = mParent->getPeer();
    if (!mParent->isShowing() || peer == nullptr || !Platform::IsNativeWindowViewable(peer->getNativeHandle()))
    {
        HideMessages();
        return;
    }
    if (!mPopup->IsShowDelayRunning() && !mPopup->isOnDesktop())
    {
        const juce::Font font = GetScaledFont().withHeight(ParentWidth() * mFontRatio);
        mPopup->setSize(std::max(1, mPopup->getWidth()), static_cast<int>(1.5f * font.getHeight()));
        mPopup->SetPopupFont(font);
        mPopup->addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        mPopup->setVisible(true);
        mPopup->setAlwaysOnTop(true);
    }
    mPopup->ShowItems(inRecords);
}

void MessageManager::HideMessages()
{
    if (mNotification != nullptr)
    {
        mNotification->setVisible(false);
        mNotification->SetText("");
    }
    mPopup->StopShowDelay();
    mPopup->setVisible(false);
    if (mPopup->isOnDesktop())
        mPopup->removeFromDesktop();
}
} // namespace Brevoni::JuceBrevoniLib
