#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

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

// Watches a list of components and, whenever one of them is shown or hidden, emits
// "sendfirstvisible" with the position of the first whose own visible flag is set;
// nothing when none is. An action of the UI description; message thread only.
class MultiComponentListener : public DeclarativeUI::ISmartComponentListener,
                               public DeclarativeUI::Signals,
                               public DeclarativeUI::Slots
{
public:
    // Throws CException for every fault of the element, alias expansion included.
    static std::unique_ptr<MultiComponentListener> Create(XMLNode& inElement, const std::string& inTitle,
                                                          DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    explicit MultiComponentListener(const std::string& inTitle);
    ~MultiComponentListener() override;
    MultiComponentListener(const MultiComponentListener&) = delete;
    MultiComponentListener& operator=(const MultiComponentListener&) = delete;

    void Listen(DeclarativeUI::SmartComponent& ioComponent);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentShowingChanged(DeclarativeUI::SmartComponent* inComponent, bool inShowing) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void StopListening();

    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    boost::signals2::signal<void(int)> mSendFirstVisible;
};
} // namespace Brevoni::JuceBrevoniLib
