#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

struct EnvelopeMixerStyle
{
    // Empty, or the ten point images: point k at rest (2k), then dragged (2k + 1).
    std::vector<std::string> mImagePaths;
    std::int32_t mMousePrecision = -1;
    std::int32_t mFineTunePrecision = -5;
    bool mComputeCoefficients = false;
    juce::Colour mLineColour{0u};
    juce::Colour mHighlightColour{0u};
};

// Five points of a two-dimensional mix path, each a pair of parameters (X, Y) in the
// unit square, shown in that square turned by 45 degrees so that it reads as a
// diamond, joined by four segments any of which the description may highlight. Drags
// are relative, like the envelope editor's, and framed by the edit gestures of the
// point's two parameters; they may also write the bilinear weights of the point's
// position to four further parameters.
class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::int32_t kNbPoints = 5;
    static constexpr std::int32_t kNbSegments = 4;
    static constexpr std::int32_t kNoPoint = -1;
    static constexpr std::size_t kFirstCoefficient = 10;
    static constexpr const char* kImageKey = "img-path";

    // Element "envelopemixer". Throws CException for a bad description or an image
    // that cannot be found.
    static EnvelopeMixer* Create(XMLNode& inElement, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);
    static EnvelopeMixerStyle ReadEnvelopeMixerStyle(const XMLNode& inElement, const std::string& inTitle,
                                                     const UIBuildContext& inContext);

    // Throws CException when a point's parameter, or with coefficients one of theirs,
    // is missing.
    EnvelopeMixer(const std::string& inName, const EnvelopeMixerStyle& inStyle,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);

    // Picks the nearest point within sqrt(0.013) (the earlier on a tie) and begins the
    // edit gestures of its two parameters.
    bool PickPoint(juce::Point<float> inValue);
    void WritePoint(std::int32_t inPoint, juce::Point<float> inValue);
    void UpdatePoint(std::int32_t inPoint);
    juce::Point<int> ValueToPixel(juce::Point<float> inValue) const;
    juce::Point<float> PixelToValue(juce::Point<float> inPixel) const;

    const std::array<juce::Point<float>, kNbPoints>& GetPoints() const { return mPoints; }
    std::int32_t GetPickedPoint() const { return mPickedPoint; }
    // The one segment drawn in the highlight colour (1 ... 4), or 0.
    std::int32_t GetHighlightedSegment() const;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void enablementChanged() override;

private:
    void RegisterHighlightSlots();
    void SetGestures(bool inBegin);
    void DrawSegments(juce::Graphics& inGraphics) const;
    void DrawPointImage(juce::Graphics& inGraphics, std::int32_t inPoint);

    std::vector<std::string> mImagePaths;
    ParamIds mParamIds;
    std::int32_t mPrecision = -1;
    std::int32_t mMousePrecision;
    std::int32_t mFineTunePrecision;
    juce::Point<float> mPressValue;
    juce::Point<float> mStartValue;
    std::array<juce::Point<float>, kNbPoints> mPoints{};
    std::array<bool, kNbSegments> mSegmentHighlight{};
    std::int32_t mPickedPoint = kNoPoint;
    juce::Colour mLineColour;
    juce::Colour mHighlightColour;
    // The first image's size over the component's, taken when the panel is built.
    juce::Point<float> mImageScale;
    bool mComputeCoefficients;
};
} // namespace Brevoni::JuceBrevoniLib
