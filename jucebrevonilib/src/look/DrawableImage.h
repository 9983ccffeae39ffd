#pragma once

#include "look/ADrawable.h"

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

    // True when the image manager finds the path as a single image, which is then
    // kept, or when the path is empty, which removes the image; an unknown path keeps
    // the image drawn so far.
    bool SetImagePath(const std::string& inPath);
    // As the image manager knows it: the resource folder followed by the path as written.
    const std::string& GetImagePath() const { return mImageName; }

    // Reads a "drawable-image" element: the look with its bounds, then the image and the tint.
    static void GetDrawableImageAttribute(const XMLNode* inElement, DrawableImage& ioDrawable,
                                          const Brevoni::UIBuildContext& inContext);

protected:
    std::string mImageName;
    juce::Colour mFgColour{kUnsetColour};

private:
    void DrawImage(juce::Graphics& inGraphics) const;
};
} // namespace Brevoni::JuceBrevoniLib
