#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class VelocityCurvePresetMenu;

// One preset of the velocity curve popup: its name, and for a user preset the delete
// mark at the right end, whose press asks the menu to delete the preset instead of
// loading it.
class VelocityCurvePopupItem : public juce::PopupMenu::CustomComponent
{
public:
    // The part of the width, from the right, where a press deletes.
    static constexpr float kDeleteZone = 0.93f;
    static constexpr juce::juce_wchar kDeleteGlyph = 0xE905;

    VelocityCurvePopupItem(const std::string& inName, bool inIsUser, VelocityCurvePresetMenu& inMenu);

    void SetLook(const juce::Font& inFont, juce::Colour inText, juce::Colour inHighlightText, juce::Colour inHover);
    void SetSelected(bool inSelected) { mSelected = inSelected; }
    void SetSize(int inWidth, int inHeight);

    bool IsUser() const { return mIsUser; }
    bool IsSelected() const { return mSelected; }
    const std::string& GetPresetName() const { return mPresetName; }
    // The background of the selected item: the hover colour lightened.
    juce::Colour GetSelectedBackground() const;

    void getIdealSize(int& outWidth, int& outHeight) override;
    void paint(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

private:
    std::string mPresetName;
    bool mIsUser;
    bool mSelected = false;
    VelocityCurvePresetMenu& mMenu;
    juce::Font mFont;
    juce::Font mIconFont;
    juce::Colour mTextColour;
    juce::Colour mHighlightTextColour;
    juce::Colour mHoverColour;
    int mWidth = 200;
    int mHeight = 52;
};
} // namespace Brevoni::JuceBrevoniLib
