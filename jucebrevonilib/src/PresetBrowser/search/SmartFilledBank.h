#pragma once

#include "PresetBrowser/search/SmartFilledComponent.h"

#include <boost/signals2/signal.hpp>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The banks list: a right click on a user bank offers to delete it (after a
// confirmation) or to export it. Factory banks get no menu: their presets are never
// deleted from the browser.
class SmartFilledBank : public SmartFilledComponent
{
public:
    enum MenuChoice : int
    {
        kDeleteBank = 1,
        kExportBank = 2
    };

    SmartFilledBank(const std::string& inName, const SmartFilledItemStyle& inStyle);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSource, const juce::MouseEvent& inEvent) override;

    // Empty for a bank that offers nothing.
    juce::PopupMenu BuildBankMenu(const std::string& inBank);
    void OnBankMenuChoice(int inChoice, const std::string& inBank, const std::string& inItemName);
    // Deletes the bank the confirmation was asked for; false without a banks controller.
    bool DeleteConfirmed();

private:
    bool IsUserBank(const std::string& inBank) const;

    std::string mBankToDelete;
    boost::signals2::signal<void(const std::string&)> mExportPack;
};
} // namespace Brevoni::JuceBrevoniLib
