#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// Turns an index received on its slot "Convert" into a value of a table written
// in the description (a text, a colour, a number or a pair) and sends it out on the
// signal of its type. An action of the UI description.
class DiscreteSignalConverter : public DeclarativeUI::ISmartComponentListener,
                                public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots
{
public:
    enum Type : std::int32_t
    {
        kString = 0,
        kColour = 1,
        kInt = 2,
        kStringInt = 3,
        kIntInt = 4
    };

    struct Item
    {
        std::string mText;
        std::int32_t mValue1 = 0;
        std::int32_t mValue2 = 0;
        bool mIgnored = false;
    };

    DiscreteSignalConverter(const std::string& inTitle, Type inType, std::vector<Item> inItems);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // Reads "type" and the "child" elements. Throws CException.
    static void GetTypeAndChildrenInfo(const XMLNode& inElement, const std::string& inTitle,
                                       const UIBuildContext& inContext, Type& outType, std::vector<Item>& outItems);
    // Throws CException for a code outside the types.
    static std::string GetSignalName(std::int32_t inType);

    void Convert(int inIndex);
    Type GetType() const { return mType; }
    const std::vector<Item>& GetItems() const { return mItems; }

protected:
    // For a converter whose default items come from what it is bound to.
    void SetItems(std::vector<Item> inItems) { mItems = std::move(inItems); }

private:
    void ChangeChildText(const std::string& inText, int inIndex);
    void ChangeChildValue(int inValue, int inIndex);

    Type mType;
    std::vector<Item> mItems;
    boost::signals2::signal<void(int, int)> mIntIntChanged;
    boost::signals2::signal<void(const std::string&, int)> mStringIntChanged;
    boost::signals2::signal<void(const std::string&)> mStringChanged;
    boost::signals2::signal<void(const std::string&)> mColourChanged;
    boost::signals2::signal<void(int)> mIntChanged;
};
} // namespace Brevoni::JuceBrevoniLib
