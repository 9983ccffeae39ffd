#pragma once

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// What the playlist workflow enhancer posts to itself when a drag from the result
// list has ended: it carries the enhancer's name.
class PWEMessage : public juce::Message
{
public:
    explicit PWEMessage(std::string inName) : mName(std::move(inName)) {}

    const std::string& GetName() const { return mName; }

private:
    std::string mName;
};
} // namespace Brevoni::JuceBrevoniLib
