#include "widgets/windows/ColorSelector.h"

#include "basictools/CLog.h"
#include "basictools/platform/KnownFolders.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kSelectorFlags = juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop
                               | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace;
constexpr bool kEditsAlpha = (kSelectorFlags & juce::ColourSelector::showAlphaChannel) != 0;
} // namespace

ColorSelector::ColorSelector()
    : juce::DocumentWindow("Color Selector", juce::Colours::white,
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::maximiseButton
                               | juce::DocumentWindow::closeButton,
                           true),
      mSelector(kSelectorFlags)
{
    RegisterSignal("ColorChanged", &mColorChanged);
    mSelector.addChangeListener(this);
}

ColorSelector::~ColorSelector()
{
    mSelector.removeChangeListener(this);
    clearContentComponent();
    mColorChanged.disconnect_all_slots();
}

void ColorSelector::SetColours(const std::vector<Entry>& inColours)
{
    mColours = inColours;
    mCurrentIndex = mColours.empty() ? -1 : 0;
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* /*inSource*/)
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<std::int32_t>(mColours.size()))
        return;
    juce::Colour colour = mSelector.getCurrentColour();
    if (!kEditsAlpha)
        colour = colour.withAlpha(static_cast<juce::uint8>(255));
    mColours[static_cast<std::size_t>(mCurrentIndex)].mColour = colour.getARGB();
    WriteColourFile();
    mColorChanged();
}

// Every key state change counts as handled, so that typing in the window never
// reaches the host.
bool ColorSelector::keyStateChanged(bool /*inIsKeyDown*/)
{
    if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::backspaceKey))
        SelectPrevious();
    else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey))
        SelectNext();
    return true;
}

void ColorSelector::SelectPrevious()
{
    if (mColours.empty())
        return;
    const auto count = static_cast<std::int32_t>(mColours.size());
    mCurrentIndex = (mCurrentIndex - 1 + count) % count;
    ShowCurrentEntry();
}

void ColorSelector::SelectNext()
{
    if (mColours.empty())
        return;
    mCurrentIndex = (mCurrentIndex + 1) % static_cast<std::int32_t>(mColours.size());
    ShowCurrentEntry();
}

void ColorSelector::ShowCurrentEntry()
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<std::int32_t>(mColours.size()))
        return;
    const Entry& entry = mColours[static_cast<std::size_t>(mCurrentIndex)];
    setName("Color Selector : " + entry.mName);
    mSelector.setCurrentColour(juce::Colour(entry.mColour), juce::dontSendNotification);
}

void ColorSelector::closeButtonPressed()
{
    setVisible(false);
}

std::string ColorSelector::GetColourFilePath()
{
    std::string desktop;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop))
        return {};
    return desktop + "/color.txt";
}

std::string ColorSelector::FormatColours() const
{
    std::ostringstream text;
    for (const Entry& entry : mColours)
        text << entry.mName << " : " << std::hex << entry.mColour << std::dec << "\n";
    return text.str();
}

// Written beside and renamed over the old list, so a failed write keeps it whole.
void ColorSelector::WriteColourFile() const
{
    const std::string path = GetColourFilePath();
    if (path.empty())
        return;
    const std::string temporary = path + ".tmp";
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    stream << FormatColours();
    stream.close();
    std::error_code error;
    if (!stream.fail())
    {
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return;
    }
    BREVONI_LOG("gui", CLog::kError, "Could not write the colour list " << path);
    std::filesystem::remove(temporary, error);
}
} // namespace Brevoni::JuceBrevoniLib
