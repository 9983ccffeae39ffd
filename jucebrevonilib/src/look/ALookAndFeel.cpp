#include "look/ALookAndFeel.h"

#include "look/AColour.h"
#include "look/AFont.h"
#include "look/BrevoniImageManager.h"

#include "basictools/description/StructureElements.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/ALookAndFeel";

const char* const kComboRoundedCorner = "combo-roundedcorner";
const char* const kComboTwoTriangles = "combo-two-triangles";
const char* const kComboTextPadding = "combo-txt-padding";
const char* const kScrollbarRoundedCorner = "scrollbar-roundedcorner";
const char* const kScrollbarThumbIndent = "scrollbar-thumbindent";
const char* const kPopupMenuItemHeight = "popupmenu-item-height";

XMLAttribute* RequiredAttribute(XMLNode& inNode, const char* inName)
{
    XMLAttribute* attribute = inNode.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, kLocation, __LINE__, inName, "");
    return attribute;
}

// The image of a predefined key, or a null image: a window button must never fail.
juce::Image PredefinedImageOrNull(PredefinedImage inKey)
{
    try
    {
        const juce::Image* image = BrevoniImageManager::GetInstance()->GetImage(inKey);
        return image != nullptr ? *image : juce::Image();
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("gui", CLog::kError, error.what());
        return {};
    }
}

juce::Path AlertOutline(float inWidth, float inHeight, float inTitleExtent)
{
    const float w = inWidth;
    const float h = inHeight;
    const float e = inTitleExtent;
    juce::Path path;
    path.startNewSubPath(10.0f, 0.0f);
    path.lineTo(e + 10.0f, 0.0f);
    path.cubicTo(e + 20.0f, 0.0f, e + 20.0f, 18.0f, e + 30.0f, 18.0f);
    path.lineTo(w - 10.0f, 18.0f);
    path.cubicTo(w - 5.0f, 18.0f, w, 23.0f, w, 28.0f);
    path.lineTo(w, h - 10.0f);
    path.cubicTo(w, h - 5.0f, w, h, w - 10.0f, h);
    path.lineTo(10.0f, h);
    path.cubicTo(5.0f, h, 0.0f, h - 5.0f, 0.0f, h - 10.0f);
    path.lineTo(0.0f, 10.0f);
    path.cubicTo(0.0f, 5.0f, 5.0f, 0.0f, 10.0f, 0.0f);
    path.closeSubPath();
    return path;
}
} // namespace

ALookAndFeel::ALookAndFeel()
{
    setUsingNativeAlertWindows(true);
    ApplyColours();
    mConstants = {
        {kComboRoundedCorner, 5.0f},     {kComboTwoTriangles, 0.0f},     {kComboTextPadding, 2.0f},
        {kScrollbarRoundedCorner, 0.0f}, {kScrollbarThumbIndent, 2.0f}, {kPopupMenuItemHeight, 42.0f},
    };
}

ALookAndFeel::~ALookAndFeel()
{
    AColour::DestroyInstance();
    AFont::DestroyInstance();
}

bool ALookAndFeel::InitFromXML(XMLNode* inNode, Brevoni::UIBuildContext& ioContext)
{
    if (inNode != nullptr)
    {
        Brevoni::ForEachChildNodeExpanded(
            *inNode, ioContext, [this, &ioContext](XMLNode* inChild) { ReadChild(*inChild, ioContext); }, 0);
    }
    ApplyColours();
    return true;
}

void ALookAndFeel::ReadChild(XMLNode& inChild, Brevoni::UIBuildContext& inContext)
{
    const std::string name = inChild.name();
    if (name == "colour")
    {
        const std::string colourName = RequiredAttribute(inChild, "name")->value();
        // The value is checked before the name, so a malformed value is what gets reported.
        const juce::Colour colour = GetColourFromAttribute(RequiredAttribute(inChild, "value"), inContext);
        AColour::GetInstance()->SetColour(colourName, colour);
    }
    else if (name == "constants")
    {
        const std::string key = RequiredAttribute(inChild, "name")->value();
        const char* value = RequiredAttribute(inChild, "value")->value();
        const auto constant = mConstants.find(key);
        if (constant == mConstants.end())
        {
            throw CException("Attribute " + key + " not initialized on lookandfeel CTOR",
                             "Brevoni::JuceBrevoniLib::ALookAndFeel::InitFromXML", __LINE__);
        }
        // Text that is not a number reads as 0, as it always has.
        constant->second = std::strtof(value, nullptr);
    }
    else if (name == "skin")
    {
        RequiredAttribute(inChild, "name");
        AColour::GetInstance()->LoadSkin(&inChild, inContext);
    }
    else if (name == "user_togglebutton")
    {
        mStandardToggleDrawing = false;
    }
    else
    {
        throw CException("[XML] Invalid Node in LookAndFeel: " + name, kLocation, __LINE__);
    }
}

float ALookAndFeel::GetConstant(const std::string& inKey) const
{
    const auto constant = mConstants.find(inKey);
    return constant != mConstants.end() ? constant->second : 0.0f;
}

juce::Font ALookAndFeel::GetFontOrDefault(const std::string& inFileName, const juce::Font& inDefault)
{
    try
    {
        return AFont::GetInstance()->GetFont(inFileName);
    }
    catch (const CException& error)
    {
        CLog::GetInstance()->LogText("description", CLog::kError, error.what());
        return inDefault;
    }
}

juce::Font ALookAndFeel::GetIconFont()
{
    return GetFontOrDefault("fontawesome-webfont.ttf", juce::Font(15.0f, juce::Font::plain));
}

juce::Font ALookAndFeel::GetBrandFont()
{
    return GetFontOrDefault("Brevoni.ttf", juce::Font(15.0f, juce::Font::plain));
}

juce::Font ALookAndFeel::GetMenuFont()
{
    return GetFontOrDefault("RobotoCondensed-Regular.ttf", juce::Font())
        .withPointHeight(GetConstant(kPopupMenuItemHeight));
}

void ALookAndFeel::SetPopupMenuFont(const juce::Font& inFont)
{
    mPopupMenuFont = inFont;
}

void ALookAndFeel::DrawGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inGlowWidth,
                            juce::Colour inColour)
{
    static constexpr std::array<float, 4> kAlphaFactors{0.02f, 0.04f, 0.06f, 0.1f};
    static constexpr std::array<float, 4> kWidthFactors{1.0f, 0.8f, 0.65f, 0.4f};
    for (std::size_t pass = 0; pass < kAlphaFactors.size(); ++pass)
    {
        ioGraphics.setColour(inColour.withMultipliedAlpha(kAlphaFactors[pass]));
        juce::Path stroke;
        juce::PathStrokeType(inGlowWidth * kWidthFactors[pass], juce::PathStrokeType::curved,
                             juce::PathStrokeType::rounded)
            .createStrokedPath(stroke, inPath);
        ioGraphics.fillPath(stroke);
    }
}

void ALookAndFeel::DrawPathWithGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inStrokeThickness,
                                    float inGlowWidth, juce::Colour inColour)
{
    DrawGlow(ioGraphics, inPath, inGlowWidth, inColour);
    ioGraphics.setColour(inColour);
    ioGraphics.strokePath(inPath, juce::PathStrokeType(inStrokeThickness, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
}

void ALookAndFeel::FillPathWithGlow(juce::Graphics& ioGraphics, const juce::Path& inPath, float inGlowWidth,
                                    juce::Colour inColour)
{
    DrawGlow(ioGraphics, inPath, inGlowWidth, inColour);
    ioGraphics.setColour(inColour);
    ioGraphics.fillPath(inPath);
}

void ALookAndFeel::ApplyColours()
{
    const AColour* colours = AColour::GetInstance();
    const auto named = [colours](const char* inName) { return colours->GetColour(inName); };
    const juce::Colour white(0xFFFFFFFFu);
    const juce::Colour lightGrey(0xFFD3D3D3u);
    setColour(juce::PopupMenu::backgroundColourId, named("popupmenu-bg"));
    setColour(juce::PopupMenu::headerTextColourId, named("popupmenu-text"));
    setColour(juce::PopupMenu::textColourId, named("popupmenu-text"));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, named("popupmenu-active-bg"));
    setColour(juce::PopupMenu::highlightedTextColourId, named("popupmenu-active-text"));
    setColour(juce::ScrollBar::backgroundColourId, named("scrollbar-bg"));
    setColour(juce::ScrollBar::thumbColourId, named("scrollbar-thumb"));
    setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF111111u));
    setColour(juce::TextButton::textColourOffId, white);
    setColour(juce::TextButton::textColourOnId, juce::Colour(0xFF99B9E7u));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0x00000000u));
    setColour(juce::ComboBox::backgroundColourId, named("combobox-bg"));
    setColour(juce::ComboBox::textColourId, named("combobox-text"));
    setColour(juce::ComboBox::buttonColourId, named("combobox-text"));
    setColour(juce::ComboBox::arrowColourId, named("combobox-text"));
    setColour(juce::Label::textColourId, lightGrey);
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF000000u));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0xFF808080u));
    setColour(juce::TextEditor::focusedOutlineColourId, lightGrey);
    setColour(juce::TextEditor::shadowColourId, juce::Colour(0xFF555555u));
    setColour(juce::TextEditor::highlightColourId, white);
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xFF000000u));
    setColour(juce::TextEditor::textColourId, white);
    setColour(juce::CaretComponent::caretColourId, white);
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xFF103D6Au));
    setColour(juce::TooltipWindow::textColourId, lightGrey);
    setColour(juce::TooltipWindow::outlineColourId, juce::Colour(0xFF9AE6FFu));
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x00000000u));
    ApplyFileChooserColours();
}

// The file chooser the toolkit draws itself (where the desktop offers none) in the
// panel's colours: its frame, its wells and its light texts, as the panel's own dialogs.
void ALookAndFeel::ApplyFileChooserColours()
{
    const juce::Colour frame(kDialogFrameColour);
    const juce::Colour well(kDialogWellColour);
    const juce::Colour text(kDialogTextColour);
    setColour(juce::AlertWindow::backgroundColourId, frame);
    setColour(juce::FileChooserDialogBox::titleTextColourId, text);
    setColour(juce::FileBrowserComponent::currentPathBoxBackgroundColourId, well);
    setColour(juce::FileBrowserComponent::currentPathBoxTextColourId, juce::Colours::white);
    setColour(juce::FileBrowserComponent::currentPathBoxArrowColourId, text);
    setColour(juce::FileBrowserComponent::filenameBoxBackgroundColourId, well);
    setColour(juce::FileBrowserComponent::filenameBoxTextColourId, juce::Colours::white);
    setColour(juce::DirectoryContentsDisplayComponent::textColourId, text);
    setColour(juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour(kDialogAccentColour));
    setColour(juce::DirectoryContentsDisplayComponent::highlightedTextColourId, well);
    setColour(juce::ListBox::backgroundColourId, well);
    setColour(juce::ListBox::outlineColourId, frame.brighter(0.3f));
    setColour(juce::ListBox::textColourId, text);
}

// The stock button draws a faint black arrow, a dark block on the panel's buttons.
juce::Button* ALookAndFeel::createFileBrowserGoUpButton()
{
    auto* button = new juce::DrawableButton("up", juce::DrawableButton::ImageOnButtonBackground);
    juce::Path arrow;
    arrow.addArrow({50.0f, 100.0f, 50.0f, 0.0f}, 40.0f, 100.0f, 50.0f);
    juce::DrawablePath image;
    image.setFill(juce::Colour(kDialogTextColour));
    image.setPath(arrow);
    juce::DrawablePath over;
    over.setFill(juce::Colour(kDialogAccentColour));
    over.setPath(arrow);
    button->setImages(&image, &over);
    return button;
}

void ALookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    if (thumbSize <= 0)
        return;
    const float thickness = static_cast<float>(isScrollbarVertical ? width : height);
    const float corner = GetConstant(kScrollbarRoundedCorner) * 0.1f;
    const float indent = thickness * GetConstant(kScrollbarThumbIndent) * 0.1f;
    const float trackCorner = thickness * corner;
    const float thumbCorner = (thickness - 2.0f * indent) * corner;

    const juce::Rectangle<float> track(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                       static_cast<float>(height));
    const float start = static_cast<float>(thumbStartPosition) + indent;
    const float length = static_cast<float>(thumbSize) - 2.0f * indent;
    const juce::Rectangle<float> thumb
        = isScrollbarVertical
              ? juce::Rectangle<float>(track.getX() + indent, start, track.getWidth() - 2.0f * indent, length)
              : juce::Rectangle<float>(start, track.getY() + indent, length, track.getHeight() - 2.0f * indent);

    const juce::Colour background = scrollbar.findColour(juce::ScrollBar::backgroundColourId);
    if (background.getAlpha() != 0)
    {
        g.setColour(background);
        g.fillRoundedRectangle(track, trackCorner);
    }
    g.setColour(scrollbar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(thumb, thumbCorner);
}

int ALookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& scrollbar)
{
    return std::min(scrollbar.getWidth() * 2, scrollbar.getHeight());
}

int ALookAndFeel::getDefaultScrollbarWidth()
{
    return 5;
}

void ALookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    g.setColour(juce::Colour(shouldDrawButtonAsHighlighted ? 0xFF111116u : 0xFF1B1B20u));
    g.fillRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour(juce::Colour(0xFF00BCFAu));
        g.drawRoundedRectangle(0.0f, 0.0f, w, h, 1.0f, 1.0f);
    }
    g.setColour(juce::Colours::black);
}

void ALookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    juce::Colour colour(0xFF808080u);
    if (button.isEnabled())
        colour = button.findColour(shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                          : juce::TextButton::textColourOffId);
    g.setColour(colour);
    g.setFont(getTextButtonFont(button, button.getHeight()));
    g.drawFittedText(button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                     juce::Justification::centred, 1);
}

void ALookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                    bool shouldDrawButtonAsDown)
{
    if (mStandardToggleDrawing)
    {
        juce::LookAndFeel_V2::drawToggleButton(g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }
    const int tickSize = std::min(button.getHeight(), 20);
    const auto tick = static_cast<float>(tickSize);
    drawTickBox(g, button, 0.0f, 0.0f, tick, tick, button.getToggleState(), button.isEnabled(),
                shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    g.setColour(button.isEnabled() ? juce::Colours::white : juce::Colours::white.withMultipliedAlpha(0.5f));
    g.drawFittedText(button.getButtonText(), tickSize + 8, 0, button.getWidth() - tickSize - 10, button.getHeight(),
                     juce::Justification::centredLeft, 1);
}

void ALookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                               bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown)
{
    if (mStandardToggleDrawing)
    {
        juce::LookAndFeel_V2::drawTickBox(g, component, x, y, w, h, ticked, isEnabled, shouldDrawButtonAsHighlighted,
                                          shouldDrawButtonAsDown);
        return;
    }
    g.setColour(juce::Colour(0xFF2A2A2Au));
    g.fillRoundedRectangle(x, y, w, h, 5.0f);
    if (ticked)
    {
        const juce::Path tick = getTickShape(1.0f);
        g.setColour(AColour::GetInstance()->GetColour("glint-blue"));
        g.fillPath(tick, tick.getTransformToScaleToFit(x + w / 2.0f - 7.0f, y + h / 2.0f - 5.0f, 13.0f, 11.0f, true));
    }
}

void ALookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    if (!textEditor.isEnabled())
        return;
    const bool focused = textEditor.hasKeyboardFocus(true) && !textEditor.isReadOnly();
    juce::Colour shadow = textEditor.findColour(juce::TextEditor::shadowColourId);
    g.setColour(textEditor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                              : juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height);
    g.setOpacity(1.0f);
    if (focused)
        shadow = shadow.withMultipliedAlpha(0.75f);
    drawBevel(g, 0, 0, width, height + 2, 3, shadow, shadow);
}

void ALookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                            juce::Colour backgroundColour, bool isOpen, bool)
{
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();
    g.setColour(backgroundColour);
    g.drawRoundedRectangle(x, y + (h - w) / 2.0f, w, h, 5.0f, 1.0f);
    const auto centreX = static_cast<int>(area.getCentreX());
    const auto centreY = static_cast<int>(area.getCentreY());
    g.fillRect(centreX - 4, centreY - 1, 8, 2);
    if (!isOpen)
        g.fillRect(centreX - 1, centreY - 4, 2, 8);
}

void ALookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    const float arrowBase = std::min({body.getWidth() * 0.3f, body.getHeight() * 0.3f, 15.0f});
    bubble.addBubble(body.reduced(2.0f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip, 5.0f,
                     arrowBase);
    g.setColour(juce::Colours::white);
    g.fillPath(bubble);
    g.setColour(juce::Colour(0xFF969696u));
    g.strokePath(bubble, juce::PathStrokeType(1.33f));
}

void ALookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    const juce::Graphics::ScopedSaveState state(g);
    alert.setOpaque(false);
    juce::Font titleFont = getAlertWindowFont();
    titleFont.setHeight(15.0f);
    const int titleExtent = 4 * static_cast<int>(std::ceil(titleFont.getStringWidthFloat(alert.getName()))) / 3;
    const auto w = static_cast<float>(alert.getWidth());
    const auto h = static_cast<float>(alert.getHeight());
    const juce::Path outline = AlertOutline(w, h, static_cast<float>(titleExtent));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF1D364Bu), 0.0f, 0.0f, juce::Colour(0xFF182633u), 0.0f, h,
                                           false));
    g.fillPath(outline);
    g.setColour(juce::Colours::white);
    g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved));
    textLayout.draw(g, textArea.toFloat());
}

int ALookAndFeel::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowIsSemiTransparent;
}

int ALookAndFeel::getAlertWindowButtonHeight()
{
    return 20;
}

void ALookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void ALookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        juce::Rectangle<int> line = area.reduced(5, 0);
        line.removeFromTop(line.getHeight() / 2 - 1);
        g.setColour(findColour(juce::PopupMenu::headerTextColourId));
        g.fillRect(line.removeFromTop(1));
        return;
    }
    juce::Rectangle<int> r = area.reduced(1);
    juce::Colour colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    g.setColour(colour);
    if (!isActive)
        g.setOpacity(0.3f);

    juce::Font font = getPopupMenuFont();
    font.setHeight(static_cast<float>(area.getHeight()) * 0.71428573f);
    g.setFont(font);

    const int iconWidth = std::min(r.getWidth(), (5 * r.getHeight()) / 4);
    const juce::Rectangle<float> iconArea = r.removeFromLeft(iconWidth).reduced(r.getHeight() / 4).toFloat();
    if (icon != nullptr)
    {
        // Icons are drawn in black; they take the item's text colour.
        const std::unique_ptr<juce::Drawable> tinted = icon->createCopy();
        tinted->replaceColour(juce::Colours::black, colour);
        tinted->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                           1.0f);
    }
    else if (isTicked)
    {
        const juce::Path tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    if (hasSubMenu)
    {
        const float arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto x = static_cast<float>(r.removeFromRight(static_cast<int>(arrowHeight)).getX());
        const auto centreY = static_cast<float>(r.getCentreY());
        juce::Path arrow;
        arrow.addTriangle(x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f, x + arrowHeight * 0.6f,
                          centreY);
        g.fillPath(arrow);
    }

    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1);
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont = font;
        shortcutFont.setHeight(font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font ALookAndFeel::getPopupMenuFont()
{
    return mPopupMenuFont;
}

void ALookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(juce::Colour(0xFF1C1C1Cu));
}

void ALookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int buttonY, int, int buttonH,
                                juce::ComboBox& box)
{
    const float padding = GetConstant(kComboTextPadding);
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(padding, padding, static_cast<float>(width) - 2.0f * padding,
                           static_cast<float>(height) - 2.0f * padding, GetConstant(kComboRoundedCorner));
    if (!box.isEnabled())
        return;
    const auto side = static_cast<float>(buttonH);
    const auto top = static_cast<float>(buttonY);
    juce::Path arrows;
    if (GetConstant(kComboTwoTriangles) != 0.0f)
    {
        arrows.addTriangle(0.5f * side, top + 0.2499999851f * side, 0.7f * side, top + 0.45f * side, 0.3f * side,
                           top + 0.45f * side);
    }
    arrows.addTriangle(0.5f * side, top + 0.75f * side, 0.7f * side, top + 0.55f * side, 0.3f * side,
                       top + 0.55f * side);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

juce::Font ALookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return juce::Font(std::min(static_cast<float>(box.getHeight()) * 0.85f, 17.0f), juce::Font::plain);
}

void ALookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The left of the box belongs to the arrows.
    label.setBounds(15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

void ALookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar)
    {
        juce::LookAndFeel_V2::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                               slider);
        return;
    }
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    g.fillRect(static_cast<float>(x), static_cast<float>(y), sliderPos - static_cast<float>(x),
               static_cast<float>(height));
}

void ALookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool, bool)
{
    const auto right = static_cast<float>(w - 2);
    const auto bottom = static_cast<float>(h - 2);
    for (const float reach : {4.0f, 8.0f, 12.0f})
    {
        g.setColour(juce::Colour(0xFF555555u));
        g.drawLine(static_cast<float>(w) - reach, bottom, right, static_cast<float>(h) - reach);
        g.setColour(juce::Colour(0xFFD3D3D3u));
        g.drawLine(static_cast<float>(w) - reach - 1.0f, bottom, right, static_cast<float>(h) - reach - 1.0f);
    }
}

void ALookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                              int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    g.setColour(juce::Colour(0xFF111015u));
    g.fillRect(0, 0, w, h);
    juce::Font font = getAlertWindowFont();
    font.setHeight(20.0f);

    int textX = titleSpaceX;
    int textWidth = titleSpaceW;
    if (icon != nullptr && icon->getHeight() > 0)
    {
        const auto iconHeight = static_cast<int>(font.getHeight());
        const int iconWidth = icon->getWidth() * iconHeight / icon->getHeight() + 4;
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, titleSpaceX, (h - iconHeight) / 2, iconWidth, iconHeight,
                          juce::RectanglePlacement::centred, false);
        textX = iconWidth + 2 * titleSpaceX;
        textWidth = titleSpaceW - iconWidth - titleSpaceX;
    }

    g.setFont(GetMenuFont().boldened().withHeight(15.0f));
    g.setColour(juce::Colours::white);
    g.drawText(window.getName(), textX, (h - 20) / 2, textWidth, 20, juce::Justification::centredLeft, true);
}

juce::Button* ALookAndFeel::createDocumentWindowButton(int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    auto* button = new juce::ImageButton("Close");
    const juce::Colour noOverlay = juce::Colours::transparentBlack;
    button->setImages(true, true, true, PredefinedImageOrNull(PredefinedImage::CrossBtnInactive), 1.0f, noOverlay,
                      PredefinedImageOrNull(PredefinedImage::CrossBtnHover), 1.0f, noOverlay,
                      PredefinedImageOrNull(PredefinedImage::CrossBtnPressed), 1.0f, noOverlay);
    return button;
}

void ALookAndFeel::drawTooltip(juce::Graphics&, const juce::String&, int, int)
{
    // Tooltips are drawn by the panel's own tooltip components.
    BREVONI_LOG("gui", CLog::kError, "A reactiver si c'est necessaire");
}
} // namespace Brevoni::JuceBrevoniLib
