#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "widgets/editing/DraggablePoint.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Answers "LastPtPositionAsked" with "SendLastPtPosition": the farthest last point
// of the editors it follows, as a fraction of their width, so that a zoom can show
// every envelope to its end. An action of the UI description; message thread only.
class MultiEnvAutoZoom : public DeclarativeUI::Signals,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::ISmartComponentListener
{
public:
    // Throws CException for every fault of the element.
    static std::unique_ptr<MultiEnvAutoZoom> Create(XMLNode& inElement, const std::string& inTitle,
                                                    DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    MultiEnvAutoZoom(const std::string& inTitle, std::vector<DraggablePoint::Owner*> inEditors);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // Never below 0.
    double GetLastPointPosition() const;

private:
    std::vector<DraggablePoint::Owner*> mEditors;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};
} // namespace Brevoni::JuceBrevoniLib
