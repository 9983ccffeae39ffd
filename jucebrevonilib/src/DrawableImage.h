#pragma once

#include "ADrawable.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A drawn look with an image of the image manager stretched over its rectangle and
// an optional tint painted over the image.
class DrawableImage : public ADrawable
{
public:
    explicit DrawableImage(const std::string& inName);
    ~DrawableImage() override = default;

    void Draw(juce::Graphics& inGraphics) override;

    // Reads a "drawable-image" element: the look with its bounds, then the image and the tint.
    static void GetDrawableImageAttribute(const XMLNode* inElement, DrawableImage& ioDrawable,
                                          const Brevoni::UIBuildContext& inContext);

protected:
    // As the image manager knows it: the resource folder followed by the path as written.
    std::string mImageName;
    juce::Colour mFgColour{kUnsetColour};

private:
    void DrawImage(juce::Graphics& inGraphics) const;
};
} // namespace Brevoni::JuceBrevoniLib
