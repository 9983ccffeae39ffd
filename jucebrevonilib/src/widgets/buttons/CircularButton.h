#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A momentary button that walks a discrete parameter round its items: each press
// moves it by a fixed number of steps, wrapping at either end. It does not show the
// parameter. Message thread only.
class CircularButton : public Button, public DeclarativeUI::IViewControlled
{
public:
    CircularButton(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId);

    // Adds the creator of "circularbutton".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a bad description.
    static CircularButton* Create(XMLNode& inNode, const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void ParamChanged(std::uint32_t /*inId*/) override {}

    // Logs and writes nothing for a parameter without items.
    void Step();
    std::int32_t GetStep() const { return mStep; }

private:
    std::int32_t mStep = 1;
    bool mPressTakenByLearning = false;
};
} // namespace Brevoni::JuceBrevoniLib
