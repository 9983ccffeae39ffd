#pragma once
// List-parameter widgets built by the edit controller's UI builder over real
// parameters, with the host's begin, perform and end edits recorded in order.
#include "EditCallRecorder.h"
#include "EditorTestSupport.h"
#include "wrapperlib/PanelControllerTestSupport.h"

#include "GUI/VozedUIBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// Parameters "Mode" (A, B, C, D), "Wave" (Sine, Saw, Square, Noise), "Single" (one
// item) and "Accent" (éa, b).
class ComboboxPanelTest : public PanelControllerTest
{
protected:
    ComboboxPanelTest() : mPanel(MakeComboController())
    {
        mPanel.setComponentHandler(&mEdits);
        mView.setSize(400, 300);
    }

    ~ComboboxPanelTest() override
    {
        mBuilder.reset();
        mPanel.setComponentHandler(&mHandler);
        DestroyInterfaceSingletons();
    }

    static Description ComboInstrument()
    {
        Description description;
        description.mVst
            = "<param name=\"Mode\"><item text=\"A\"/><item text=\"B\"/><item text=\"C\"/><item text=\"D\"/></param>"
              "<param name=\"Wave\"><item text=\"Sine\"/><item text=\"Saw\"/><item text=\"Square\"/>"
              "<item text=\"Noise\"/></param>"
              "<param name=\"Single\"><item text=\"Only\"/></param>"
              "<param name=\"Accent\"><item text=\"\xC3\xA9" "a\"/><item text=\"b\"/></param>";
        const std::string learn = "<param name=\"MIDI Assign\" ";
        description.mMandatory.replace(description.mMandatory.find(learn), learn.size(),
                                       learn + "defaultvalnorm=\"0\" ");
        return description;
    }

    // The controller reads the description named after the running binary.
    PanelController& MakeComboController()
    {
        Write("wrapperlib_gui_tests.xml", ComboInstrument().Text());
        Write("wrapperlib_gui_tests_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(ComboInstrument());
    }

    // Builds the components given as text; false with the builder's error.
    bool Build(const std::string& inComponents)
    {
        mBuilder.reset();
        const std::filesystem::path path = mRoot / "combos_gui.xml";
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                            << "</components></rootnode>";
        mBuilder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                    mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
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
    const juce::MessageManagerLock mLock;
    EditCallRecorder mEdits;
    JuceBrevoniLib::DeclarativeUI::SmartComponent mView{"View Component"};
    std::unique_ptr<VozedUIBuilder> mBuilder;
};
} // namespace Brevoni::WrapperLib::Testing
