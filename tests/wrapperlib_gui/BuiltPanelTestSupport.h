#pragma once
// Widgets built by the edit controller's UI builder over the real parameters of a
// small instrument, with the host's begin, perform and end edits recorded in order.
#include "EditCallRecorder.h"
#include "EditorTestSupport.h"
#include "wrapperlib/PanelControllerTestSupport.h"

#include "GUI/VozedUIBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

    // Builds the components given as text; false with the builder's error.
    bool Build(const std::string& inComponents)
    {
        mBuilder.reset();
        const std::filesystem::path path = mRoot / mPanelFile;
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                            << "</components></rootnode>";
        mBuilder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                    mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    // Builds in place of the components of the last build, so that a title names
    // the newest component.
    bool BuildAfresh(const std::string& inComponents)
    {
        mBuilder.reset();
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
        return Build(inComponents);
    }

    template <typename Type>
    Type& Get(const std::string& inTitle)
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        EXPECT_NE(component, nullptr) << inTitle;
        return *component;
    }

    void SetFromHost(const std::string& inName, float inValue)
    {
        mPanel.SetParamFromX(BaseController::kSourceHost, Id(inName), ParamValue(inValue));
    }

    PanelController& mPanel;
    // The controller's message thread waits while the test plays it: parameter
    // changes reach the widgets at once and windows are not painted behind its back.
    const juce::MessageManagerLock mLock;
    EditCallRecorder mEdits;
    JuceBrevoniLib::DeclarativeUI::SmartComponent mView{"View Component"};
    std::unique_ptr<VozedUIBuilder> mBuilder;

private:
    // The controller reads the description named after the running binary.
    PanelController& MakeInstrumentController(const Description& inInstrument)
    {
        Write("wrapperlib_gui_tests.xml", inInstrument.Text());
        Write("wrapperlib_gui_tests_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(inInstrument);
    }

    std::string mPanelFile;
};
} // namespace Brevoni::WrapperLib::Testing
