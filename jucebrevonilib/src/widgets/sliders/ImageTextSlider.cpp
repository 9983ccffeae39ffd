#include "widgets/sliders/ImageTextSlider.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kMinusFrame = 10;
constexpr int kBlankFrame = 11;
} // namespace

std::array<int, 3> ImageTextSlider::GlyphFrames(const std::string& inName)
{
    if (inName.empty())
        return {kBlankFrame, kBlankFrame, kBlankFrame};
    if (inName.front() == '0')
        return {kBlankFrame, kMinusFrame, kBlankFrame};
    const bool negative = inName.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    const int left = negative ? kMinusFrame : kBlankFrame;
    const auto digit = [&](std::size_t inIndex) { return inIndex < inName.size() ? inName[inIndex] - '0' : 0; };
    if (inName.size() > first + 1)
        return {left, digit(first), digit(first + 1)};
    return {left, 0, digit(first)};
}

void ImageTextSlider::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(inNode.first_attribute("predefined-style"),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const std::string name = getName().toStdString();
    const std::string image = GetStringAttribute("image", &inNode, style, ioContext.mStringConstants, name);
    if (!AddImageStrip("image", image))
        BREVONI_THROW("Can't find image strip " + image + " for slider " + name);
}

void ImageTextSlider::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    setMouseCursor(IsEnabledWithAncestors() ? juce::MouseCursor::UpDownResizeCursor
                                            : juce::MouseCursor::NormalCursor);
}

void ImageTextSlider::ParamChanged(std::uint32_t inId)
{
    ISlider::ParamChanged(inId);
    if (inId == GetPaintedParamId())
        repaint();
}

void ImageTextSlider::PaintComponent(juce::Graphics& ioGraphics)
{
    const DeclarativeUI::IParameterController& controller = ControllerOf(GetPaintedParamId());
    if (!controller.IsDiscrete())
        return;
    // A parameter without item names has nothing to show.
    const std::vector<std::string> names = controller.GetItemNames();
    const std::int32_t index = controller.GetDiscreteIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size() || names[static_cast<std::size_t>(index)].empty())
        return;
    const std::array<int, 3> frames = GlyphFrames(names[static_cast<std::size_t>(index)]);
    const int width = getWidth();
    const int height = getHeight();
    const int middle = static_cast<int>(std::trunc(static_cast<float>(width) * 0.85f));
    const int margin = static_cast<int>(std::trunc(static_cast<float>(width) * 0.07499999f));
    for (std::size_t place = 0; place < frames.size(); ++place)
    {
        const juce::Image glyph = GetImageStripFrame("image", frames[place]);
        if (!glyph.isValid() || glyph.getHeight() <= 0)
            continue;
        // The strip is drawn for the panel's current size: at its own pixels, and never
        // taller than the display, whatever size the display was built at.
        const int glyphHeight = std::min(glyph.getHeight(), height);
        const int y = (height - glyphHeight) / 2;
        const int glyphWidth = static_cast<int>(
            std::trunc(static_cast<double>(glyphHeight) * glyph.getWidth() / glyph.getHeight()));
        const int x = place == 0 ? margin : place == 1 ? margin + (middle - glyphWidth) / 2 : margin + middle - glyphWidth;
        ioGraphics.drawImage(glyph, x, y, glyphWidth, glyphHeight, 0, 0, glyph.getWidth(), glyph.getHeight());
    }
}
} // namespace Brevoni::JuceBrevoniLib
