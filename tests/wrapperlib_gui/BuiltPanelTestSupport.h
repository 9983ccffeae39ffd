#pragma once
// Widgets built by the edit controller's UI builder over the real parameters of a
// small instrument, with the host's begin, perform and end edits recorded in order.
#include "EditCallRecorder.h"
#include "EditorTestSupport.h"
#include "editcontroller/PanelControllerTestSupport.h"

#include "GUI/VozedUIBuilder.h"
#include "VST3/DescriptionFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class BuiltPanelTest : public PanelControllerTest
{
protected:
    // inPanelFile names the description each Build writes.
    BuiltPanelTest(const Description& inInstrument, std::string inPanelFile)
        : mPanel(MakeInstrumentController(inInstrument)), mPanelFile(std::move(inPanelFile))
    {
        mPanel.setComponentHandler(&mEdits);
        mView.setSize(400, 300);
    }

    ~BuiltPanelTest() override
    {
        mBuilder.reset();
        mPanel.setComponentHandler(&mHandler);
        DestroyInterfaceSingletons();
    }

    // Builds the components given as text, after inHead (constants, styles); false with
    // the builder's error.
    bool Build(const std::string& inComponents, const std::string& inHead = "")
    {
        mBuilder.reset();
        const std::filesystem::path path = mRoot / mPanelFile;
        std::ofstream(path) << "<rootnode>" << inHead << "<components x=\"0\" y=\"0\" w=\"" << mPanelSize.x
                            << "\" h=\"" << mPanelSize.y << "\">" << inComponents << "</components></rootnode>";
        mBuilder = MakeBuilder();
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    // The builder of the panels under test.
    virtual std::unique_ptr<VozedUIBuilder> MakeBuilder()
    {
        return std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
    }

    // Builds in place of the components of the last build, so that a title names
    // the newest component.
    bool BuildAfresh(const std::string& inComponents, const std::string& inHead = "")
    {
        mBuilder.reset();
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
        return Build(inComponents, inHead);
    }

    template <typename Type>
    Type& Get(const std::string& inTitle)
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        EXPECT_NE(component, nullptr) << inTitle;
        return *component;
    }

    // The component and its children, painted on a transparent picture.
    static juce::Image Paint(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }

    // The children that bind a component to the named parameters, in order.
    static std::string ParamChildren(const std::vector<std::string>& inNames)
    {
        std::string children;
        for (const std::string& name : inNames)
            children += "<multiple_params param=\"" + name + "\"/>";
        return children;
    }

    void SetFromHost(const std::string& inName, float inValue)
    {
        mPanel.SetParamFromX(kSourceHost, Id(inName), ParamValue(inValue));
    }

    // Lets the controller's message thread take what was posted meanwhile: an action's
    // gestures end once the action is over.
    void FinishAction() { ASSERT_TRUE(DeliverPosted(mLock)) << "the message thread did not answer"; }

    PanelController& mPanel;
    // The controller's message thread waits while the test plays it: parameter
    // changes reach the widgets at once and windows are not painted behind its back.
    std::optional<juce::MessageManagerLock> mLock{std::in_place};
    EditCallRecorder mEdits;
    JuceBrevoniLib::DeclarativeUI::SmartComponent mView{"View Component"};
    // The size of the panel each Build describes, which the view takes.
    juce::Point<int> mPanelSize{400, 300};
    std::unique_ptr<VozedUIBuilder> mBuilder;

private:
    // The controller reads the description named after the running binary.
    PanelController& MakeInstrumentController(const Description& inInstrument)
    {
        const std::string module = DescriptionFiles::GetModuleName();
        Write(module + ".xml", inInstrument.Text());
        Write(module + "_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(inInstrument);
    }

    std::string mPanelFile;
};
} // namespace Brevoni::WrapperLib::Testing
