#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One key of the picture keyboard: a toggle bound to the note's parameter that shows
// its pressed picture while the parameter is above 0. Its presses are the keyboard's
// to play, so the button's own reactions to the mouse are skipped. Message thread only.
class KeyboardKey : public ButtonControlled
{
public:
    // Throws CException for a discrete parameter, whose top half would play nothing.
    KeyboardKey(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                std::uint32_t inParamId, std::int32_t inNote);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // Writes velocity / 127 into the parameter in one edit gesture; 0 releases.
    void SetVelocity(std::int32_t inVelocity);
    std::int32_t GetNote() const { return mNote; }

private:
    std::int32_t mNote;
};
} // namespace Brevoni::JuceBrevoniLib
