#pragma once

#include "DeclarativeUI/signals/Signals.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A window for picking the colours of a skin: Backspace and Space step through a
// named list, every change is written to "color.txt" on the Desktop and announced
// by "ColorChanged".
class ColorSelector : public juce::DocumentWindow, public DeclarativeUI::Signals, public juce::ChangeListener
{
public:
    struct Entry
    {
        std::uint32_t mColour = 0;
        std::string mName;
    };

    ColorSelector();
    ~ColorSelector() override;

    void changeListenerCallback(juce::ChangeBroadcaster* inSource) override;
    bool keyStateChanged(bool inIsKeyDown) override;
    void closeButtonPressed() override;

    void SetColours(const std::vector<Entry>& inColours);
    const std::vector<Entry>& GetColours() const { return mColours; }
    std::int32_t GetCurrentIndex() const { return mCurrentIndex; }
    void ShowCurrentEntry();
    juce::ColourSelector& GetSelector() { return mSelector; }

    // The file the list is written to; the tests point it elsewhere.
    static std::string GetColourFilePath();
    // One line per entry: name, " : ", lower-case hexadecimal ARGB.
    std::string FormatColours() const;

    // Stepping through the list; the keys call these.
    void SelectPrevious();
    void SelectNext();

private:
    void WriteColourFile() const;

    juce::ColourSelector mSelector;
    std::vector<Entry> mColours;
    std::int32_t mCurrentIndex = -1;
    boost::signals2::signal<void()> mColorChanged;
};
} // namespace Brevoni::JuceBrevoniLib
