#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Combobox;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps the choices of several parameters over the same items apart in the panel: an
// item one parameter holds is shown disabled in every target combo box, except the
// items declared non-exclusive. It only marks items and never changes a parameter.
// An action of the UI description; message thread only.
class ExclusiveComboboxValue : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException for every fault of the element.
    static std::unique_ptr<ExclusiveComboboxValue> Create(XMLNode& inElement, const std::string& inTitle,
                                                          DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Throws CException when the parameters' item counts differ.
    ExclusiveComboboxValue(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds);
    ~ExclusiveComboboxValue() override;
    ExclusiveComboboxValue(const ExclusiveComboboxValue&) = delete;
    ExclusiveComboboxValue& operator=(const ExclusiveComboboxValue&) = delete;

    void AddTarget(Combobox& ioCombobox);
    void AddNonExclusiveItem(std::int32_t inIndex) { mNonExclusive.insert(inIndex); }

    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

private:
    void ReadChildren(XMLNode& inElement, DeclarativeUI::UIBuilder& ioBuilder);
    void ReadNonExclusiveItems(const XMLNode& inElement);
    std::int32_t CurrentIndex(std::uint32_t inId);

    std::map<std::uint32_t, std::int32_t> mLastChoice;
    // Null once the combo box is deleted.
    std::vector<Combobox*> mTargets;
    std::set<std::int32_t> mNonExclusive;
};
} // namespace Brevoni::JuceBrevoniLib
