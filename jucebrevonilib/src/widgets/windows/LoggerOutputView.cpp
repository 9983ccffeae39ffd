#include "widgets/windows/LoggerOutputView.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"

#include <array>
#include <memory>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
struct LevelLook
{
    const char* mName;
    juce::uint32 mColour;
};

// Indexed by the logger's level numbers.
constexpr std::array<LevelLook, 7> kLevels{{{"debug", 0xFF0000FFu},
                                            {"info", 0xFF000000u},
                                            {"notice", 0xFF000000u},
                                            {"warning", 0xFFFFA500u},
                                            {"error", 0xFFFF0000u},
                                            {"except", 0xFF800080u},
                                            {"assert", 0xFFFF0000u}}};
} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& ioSource)
{
    juce::String line;
    while (!ioSource.isEOF() && ioSource.peekNextChar() != '\n' && ioSource.peekNextChar() != '\r')
        line += juce::String::charToString(ioSource.nextChar());
    for (std::size_t level = 0; level < kLevels.size(); ++level)
        if (line.contains(kLevels[level].mName))
            mLastTokenType = static_cast<int>(level);
    if (ioSource.peekNextChar() == '\r')
        ioSource.skip();
    if (ioSource.peekNextChar() == '\n')
        ioSource.skip();
    return mLastTokenType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    for (const LevelLook& level : kLevels)
        scheme.set(level.mName, juce::Colour(level.mColour));
    return scheme;
}

DeclarativeUI::SmartComponent* LoggerOutputView::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    auto view = std::make_unique<LoggerOutputView>(ioCreation.mTitle);
    CLog::GetInstance()->mOutput = view.get();
    return view.release();
}

void LoggerOutputView::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("logger_output", Create);
}

LoggerOutputView::LoggerOutputView(const std::string& inName) : SmartComponent(inName)
{
    addAndMakeVisible(mEditor);
}

LoggerOutputView::~LoggerOutputView()
{
    // Sinks are installed on the message thread only, so the sink cannot change
    // between the test and the removal; removing waits for a line being delivered,
    // so no writer reaches this view afterwards.
    CLog::OutputSlot& sink = CLog::GetInstance()->mOutput;
    if (sink.Get() == this)
        sink = nullptr;
    cancelPendingUpdate();
}

void LoggerOutputView::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mEditor.setBounds(0, 0, getWidth(), getHeight());
}

void LoggerOutputView::Write(const std::string& inLine)
{
    {
        const std::lock_guard<std::mutex> lock(mPendingMutex);
        mPending += inLine;
    }
    triggerAsyncUpdate();
}

void LoggerOutputView::handleAsyncUpdate()
{
    std::string lines;
    {
        const std::lock_guard<std::mutex> lock(mPendingMutex);
        lines = std::exchange(mPending, {});
    }
    if (lines.empty())
        return;
    // Lines go at the end whatever the reader selected or clicked on; a caret at the
    // end follows them.
    const bool following = mEditor.getCaretPos().getPosition() == mDocument.getNumCharacters();
    mDocument.insertText(mDocument.getNumCharacters(),
                         juce::String::fromUTF8(lines.data(), static_cast<int>(lines.size())));
    if (following)
        mEditor.moveCaretToEnd(false);
}
} // namespace Brevoni::JuceBrevoniLib
