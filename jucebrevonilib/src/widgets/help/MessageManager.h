#pragma once

#include "DeclarativeUI/smart/ParamDisplayInfo.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/help/TooltipComponent.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

// The panel's help display: a status line (name + "_Notif", a child of the manager's
// parent) telling what the control under the mouse is or holds, and a value tag
// (name + "_Popup", a window of its own) beside that control. The manager itself
// draws nothing: its bounds, font and colours describe the line at the parent's
// current width, and the line scales with the parent. Message thread only.
class MessageManager : public DeclarativeUI::SmartComponent
{
public:
    explicit MessageManager(const std::string& inName);
    ~MessageManager() override;

    // The "messagemanager" element; with "multiple_params" the variant that asks the
    // processor for the hovered parameter's text. Throws CException.
    static MessageManager* Create(XMLNode& inNode, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);

    void UpdateAfterChildrenLoading() override;
    void parentHierarchyChanged() override;
    void PaintComponent(juce::Graphics&) override {}

    virtual void ShowPopup(const DeclarativeUI::ParamDisplayInfos& inRecords);
    virtual void ShowNotification(const std::string& inText);
    virtual void ShowNotificationText(const std::string& inText);
    virtual void HideMessages();

    bool IsPopupActive() const { return mPopupActive; }
    bool IsTextPopupActive() const { return mTextPopupActive; }
    void SetPopupWanted(bool inWanted) { mPopupWanted = inWanted; }
    std::int32_t GetShowDescription() const { return mShowDescription; }
    SmartComponent& GetNotification() { return *mNotification; }
    TooltipComponent& GetPopup() { return *mPopup; }
    // The font the status line was last given.
    const juce::Font& GetNotificationFont() const { return mNotificationFont; }

protected:
    bool HasParent() const { return mParent != nullptr; }

private:
    void ReadAttributes(const XMLNode& inNode, const UIBuildContext& inContext);
    void StyleChildren();
    float ParentWidth() const;

    std::unique_ptr<SmartComponent> mOwnedNotification;
    juce::Component::SafePointer<SmartComponent> mNotification;
    std::unique_ptr<TooltipComponent> mPopup;
    juce::Component::SafePointer<SmartComponent> mParent;
    float mFontRatio = 0.0f;
    juce::Font mNotificationFont;
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    bool mPopupWanted = false;
    std::int32_t mShowDescription = 0;
    juce::Colour mPopupBackground = juce::Colours::black;
    juce::Colour mPopupText;
    bool mPopupTextSet = false;
};
} // namespace Brevoni::JuceBrevoniLib
