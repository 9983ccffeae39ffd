#pragma once

#include "basictools/description/UIBuildContext.h"

#include "basictools/CSingleton.h"
#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The one look-and-feel of the editor: a dark, flat look for the standard JUCE
// widgets, its colours from the named colour table, its fonts from the resources'
// font files, and six metrics the description's "lookandfeel" node may change.
// Everything it does not draw itself keeps LookAndFeel_V3's look.
class ALookAndFeel : public juce::LookAndFeel_V3, public CSingleton<ALookAndFeel>
{
public:
    // Also deletes the colour and font stores, so that both start afresh.
    ~ALookAndFeel() override;

    // Reads the children of a "lookandfeel" node (null reads nothing) and applies the
    // colours. Throws CException at the first bad child; the children before it stay.
    virtual bool InitFromXML(XMLNode* inNode, Brevoni::UIBuildContext& ioContext);
    // The font getters never fail: a font file that cannot be loaded is logged and a
    // default font takes its place.
    virtual juce::Font GetIconFont();
    virtual juce::Font GetMenuFont();
    virtual juce::Font GetBrandFont();
    virtual void SetPopupMenuFont(const juce::Font& inFont);
    virtual void DrawPathWithGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inStrokeThickness,
                                  float inGlowWidth, juce::Colour inColour);
    virtual void FillPathWithGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inGlowWidth,
                                  juce::Colour inColour);
    // Four strokes, the faint wide ones first, that fade out around the path.
    virtual void DrawGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inGlowWidth,
                          juce::Colour inColour);
    virtual void ApplyColours();

    float GetConstant(const std::string& inKey) const;
    bool IsStandardToggleDrawing() const { return mStandardToggleDrawing; }

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar& scrollbar) override;
    int getDefaultScrollbarWidth() override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;
    void drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                  juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

    void drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;

    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    juce::Button* createFileBrowserGoUpButton() override;

private:
    // The panel's dialog colours.
    static constexpr juce::uint32 kDialogFrameColour = 0xFF2C3C50u;
    static constexpr juce::uint32 kDialogWellColour = 0xFF141C26u;
    static constexpr juce::uint32 kDialogTextColour = 0xFFC8D0D8u;
    static constexpr juce::uint32 kDialogAccentColour = 0xFF60C0F0u;

    friend class CSingleton<ALookAndFeel>;
    ALookAndFeel();
    void ApplyFileChooserColours();

    void ReadChild(XMLNode& inChild, Brevoni::UIBuildContext& inContext);
    juce::Font GetFontOrDefault(const std::string& inFileName, const juce::Font& inDefault);

    bool mStandardToggleDrawing = true;
    std::map<std::string, float> mConstants;
    juce::Font mPopupMenuFont;
};
} // namespace Brevoni::JuceBrevoniLib
