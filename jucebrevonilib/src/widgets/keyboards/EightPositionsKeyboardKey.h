#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One key (its lower or upper part) of an eight-positions keyboard: a toggle bound to
// the key's parameter that shows one of up to eight pictures, chosen by whether the
// key is down and whether its left black and left white neighbours are down. Its own
// presses only tell the keyboard, which plays the note; its state follows the
// parameter.
class EightPositionsKeyboardKey : public ButtonControlled
{
public:
    // Throws CException for a discrete parameter.
    EightPositionsKeyboardKey(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                              std::uint32_t inParamId, int inNote);

    int GetNote() const { return mNote; }
    int GetPositionIndex() const { return mPositionIndex; }
    bool IsLeftWhitePressed() const { return mLeftWhitePressed; }
    bool IsLeftBlackPressed() const { return mLeftBlackPressed; }
    const juce::Image& GetPicture() const { return mPicture; }
    void AddPositionPath(const std::string& inPath) { mPositionPaths.push_back(inPath); }
    const std::vector<std::string>& GetPositionPaths() const { return mPositionPaths; }

    // The picture path of a position with the size marker replaced; empty, and
    // logged, for an empty path or an index outside the list.
    std::string GetKeyPositionImagePath(int inIndex) const;
    // Chooses the position from the states and loads its picture when it changed or
    // none is loaded yet.
    void UpdatePositionImage();
    void ReloadPicture();
    // Each updates the picture when the flag changes.
    void SetLeftWhitePressed(bool inPressed);
    void SetLeftBlackPressed(bool inPressed);
    // Velocity 0 .. 127 written to the parameter in one gesture.
    void ApplyVelocity(int inVelocity);

    // juce::Component
    bool hitTest(int inX, int inY) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    int mNote;
    int mPositionIndex = 0;
    bool mLeftWhitePressed = false;
    bool mLeftBlackPressed = false;
    std::vector<std::string> mPositionPaths;
    juce::Image mPicture;
};
} // namespace Brevoni::JuceBrevoniLib
