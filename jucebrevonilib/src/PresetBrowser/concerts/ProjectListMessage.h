#pragma once

#include <juce_events/juce_events.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A load the concert list asked for, delivered to the list itself once the click that
// asked has been handled completely.
class ProjectListMessage : public juce::Message
{
public:
    ProjectListMessage(std::string inProjectName, bool inGoOnStage)
        : mProjectName(std::move(inProjectName)), mGoOnStage(inGoOnStage)
    {
    }

    const std::string mProjectName;
    const bool mGoOnStage;
};
} // namespace Brevoni::JuceBrevoniLib
