#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CLog.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <mutex>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// The module's log on screen while it is written: the view is the logger's sink from
// its creation, and shows every line in a code editor, coloured by its level.
// Lines come from any thread that logs; they are queued and appended on the message
// thread, so a writer never waits for the message thread (which may itself be waiting
// to log) and the document is only touched there.
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::AsyncUpdater
{
public:
    // One token per line, of the highest level whose name the line contains; a line
    // without one (the rest of a message spanning lines) keeps the previous line's.
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken(juce::CodeDocument::Iterator& ioSource) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int mLastTokenType = 0;
    };

    // Element "logger_output": installs the view as the logger's sink, replacing any.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    explicit LoggerOutputView(const std::string& inName);
    // Removes the sink only when it is this view.
    ~LoggerOutputView() override;

    void UpdateChildrenBounds() override;
    void Write(const std::string& inLine) override;

    const juce::CodeDocument& GetDocument() const { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return mEditor; }

private:
    void handleAsyncUpdate() override;

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor{mDocument, &mTokeniser};
    std::mutex mPendingMutex;
    std::string mPending;
};
} // namespace Brevoni::JuceBrevoniLib
