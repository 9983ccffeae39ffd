#pragma once
// Progress, level and indicator displays built by the edit controller's UI builder
// over the real parameters of a small instrument, with pictures written for them
// under the test's own resources folder.
#include "BuiltPanelTestSupport.h"
#include "common/SolidPicture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
inline Description DisplayInstrument()
{
    Description description;
    description.mVst = "<param name=\"Progress\" defaultvalnorm=\"0.2\"/>"
                       "<param name=\"Level\"/>"
                       "<param name=\"Lit\"/>";
    for (int bar = 1; bar <= 8; ++bar)
        description.mVst += "<param name=\"Bar" + std::to_string(bar) + "\" defaultvalnorm=\"0.25\"/>";
    description.mInternal = "<param name=\"Status\" transmittedtoprocessor=\"0\" datasize=\"64\"/>";
    return description;
}

class DisplayTest : public BuiltPanelTest
{
protected:
    DisplayTest() : BuiltPanelTest(DisplayInstrument(), "displays_gui.xml") {}

    // The one component of the description, in place of the last build's; throws with
    // the builder's error.
    template <typename Type>
    Type& Make(const std::string& inComponent, const std::string& inTitle)
    {
        if (!Rebuild(inComponent))
            throw std::runtime_error(mBuilder->GetLastError());
        return Get<Type>(inTitle);
    }

    std::string BuildError(const std::string& inComponent)
    {
        EXPECT_FALSE(Rebuild(inComponent)) << inComponent;
        return mBuilder->GetLastError();
    }

    bool Rebuild(const std::string& inComponent)
    {
        mBuilder.reset();
        std::vector<std::string> names;
        for (const auto& entry : mView.GetChildren())
            names.push_back(entry.mName);
        for (const std::string& name : names)
            delete mView.RemoveChild(name);
        return Build(inComponent);
    }

    // A picture of one colour for the displays to find under the resources folder.
    void SavePicture(const std::string& inName, int inWidth, int inHeight, juce::Colour inColour)
    {
        ASSERT_TRUE(TestSupport::WriteSolidPng(mResources / inName, inWidth, inHeight, inColour));
    }

    static juce::Image Render(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }

    // The text zero-filled to the parameter's block size.
    void SetStatus(const std::string& inText)
    {
        std::string block = inText;
        block.resize(kStatusSize, '\0');
        mPanel.SetInternalValue(static_cast<std::int32_t>(Id("Status")), std::int32_t(block.size()), block.data(),
                                kSourceHost);
    }

    static constexpr std::size_t kStatusSize = 64;
};
} // namespace Brevoni::WrapperLib::Testing
