#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Something a component paints as part of its look. Its geometry is kept relative to
// the size of the component that owns it (its parent), so a drawable must be told
// that size before its attributes are read and whenever the parent is resized.
class IDrawable
{
public:
    explicit IDrawable(std::string inName);
    virtual ~IDrawable() = default;

    virtual void SetParentBounds(int inWidth, int inHeight);
    virtual void Draw(juce::Graphics& inGraphics) = 0;
    virtual void SetSkin(const std::string& inSkin);
    // The share of its size the panel keeps where it is shrunk to fit a small room (1
    // where it shows its size), for drawables whose text keeps a readable height.
    virtual void SetRoomShrink(float inShrink);

    // Relative geometry cannot be derived from an empty parent: readers call this
    // before they convert any pixel value.
    void CheckParentBounds() const;

    const std::string& GetName() const { return mName; }
    juce::Rectangle<int> GetParentBounds() const { return mParentBounds; }

protected:
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;

    // The owner's name or the drawable's own title: error messages name it.
    std::string mName;
    // x and y stay 0: only the parent's size matters.
    juce::Rectangle<int> mParentBounds;
};
} // namespace Brevoni::JuceBrevoniLib
