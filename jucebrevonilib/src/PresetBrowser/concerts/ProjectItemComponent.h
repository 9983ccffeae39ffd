#pragma once

#include "DeclarativeUI/smart/MouseEnterGroup.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// One concert of the concert list: "Concert <n> - <name>", a marker on the current
// concert, and, while the mouse is over the entry or its buttons, a load button ("Edit"
// on the current concert) and "Go on Stage". The list reads the clicks of both
// buttons. Message thread only.
class ProjectItemComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::MouseEnterGroup
{
public:
    static constexpr const char* kLoadGlyph = "\xEE\xA8\x8C";
    static constexpr const char* kMarkerGlyph = "\xEE\xA8\x8E";
    static constexpr const char* kIconFontFile = "Brevoni.ttf";
    static constexpr juce::uint32 kStageBackground = 0xFF47464Du;
    static constexpr juce::uint32 kStageHover = 0xFF57565Du;
    static constexpr int kTitleGap = 5;

    ProjectItemComponent(const std::string& inProjectName, juce::Colour inLoadHoverColour);
    ~ProjectItemComponent() override;

    // The entry's title, ellipsized, left and vertically centred.
    void ShowTitle(const std::string& inText, juce::Colour inColour, const juce::Font& inFont);
    void SetEditing(bool inEditing);
    void SetSelected(bool inSelected) { mSelected = inSelected; }
    bool IsSelected() const { return mSelected; }
    void SetHighlightColour(juce::Colour inColour) { mHighlightColour = inColour; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    // The background and hover colour of the selected look, or of none.
    void ApplySelectionLook();
    const std::string& GetProjectName() const { return mProjectName; }
    Button* GetLoadButton() const { return mLoadButton.get(); }
    Button* GetStageButton() const { return mStageButton.get(); }
    DeclarativeUI::SmartComponent* GetIcon() const { return mIcon.get(); }

    void LayoutLoadButton();
    void LayoutStageButton();
    void LayoutIcon();

    void mouseExit(const juce::MouseEvent& inEvent) override;
    void UpdateChildrenBounds() override;
    void OnMouseEnterGroup(const juce::MouseEvent& inEvent) override;
    void OnMouseExitGroup(const juce::MouseEvent& inEvent) override;

private:
    juce::Colour SelectionColour() const;
    // The title from after the marker to inRight (pixels of the entry).
    void SetTitleBox(int inRight);
    void ShowButtons(bool inShown);

    std::unique_ptr<Button> mLoadButton;
    std::unique_ptr<Button> mStageButton;
    std::unique_ptr<DeclarativeUI::SmartComponent> mIcon;
    juce::Colour mLoadHoverColour;
    juce::Colour mHighlightColour{0u};
    bool mSelected = false;
    bool mButtonsShown = false;
    std::string mProjectName;
};
} // namespace Brevoni::JuceBrevoniLib
