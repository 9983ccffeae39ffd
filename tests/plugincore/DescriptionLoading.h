#pragma once

#include "BrevoniProcessor/ContentLoader.h"
#include "LogCapture.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ProcessorDescriptors.h"
#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// The six internal parameters every description must declare first.
inline std::string MandatoryInternals(int inNbChannelItems = 17)
{
    std::string channels;
    for (int item = 0; item < inNbChannelItems; ++item)
        channels += "<item text=\"" + (item == 0 ? std::string("All") : std::to_string(item)) + "\"/>";
    return "<param name=\"PluginEnabled\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
           "<param name=\"MIDI Assign\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
           "<param name=\"CurrentParamIdSelectedForMidiCCAssignment\" transmittedtoprocessor=\"0\" datasize=\"4\"/>"
           "<param name=\"MIDI Channel\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\">" +
           channels +
           "</param>"
           "<param name=\"ParamIdMidiAssignmentChanged\" transmittedtoprocessor=\"0\" datasize=\"24\"/>"
           "<param name=\"CPU\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>";
}

inline std::string Processor(const std::string& inInstance = "main", const std::string& inExtra = {})
{
    return "<processor instance=\"" + inInstance + "\" libname=\"engine\" libpath=\"x86\" libpath64=\"x64\" " +
           inExtra + "/>";
}

// A whole description: one engine instance, the mandatory internals, and what the
// test adds.
struct Description
{
    std::string mVst;
    std::string mInternal;
    std::string mTop;                      // constants, item lists
    std::string mProcessors = Processor(); // replaced to test processor elements
    std::string mVersion = "1.0.0";
    std::string mMandatory = MandatoryInternals();

    std::string Text() const
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode version=\"" + mVersion + "\">" + mProcessors +
               mTop + "<vst>" + mVst + "</vst><internal>" + mMandatory + mInternal + "</internal></rootnode>";
    }
};

// Every test starts from empty process-wide stores and gets files of its own: the
// loader remembers every path it read for the rest of the process.
class DescriptionTest : public testing::Test
{
protected:
    DescriptionTest()
    {
        static std::atomic<int> sCounter{0};
        // The resources folder one level down, so that a test can keep files of its own
        // beside it.
        mRoot = std::filesystem::temp_directory_path() /
                ("tarsine-description-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++));
        mFolder = mRoot / "resources";
        std::filesystem::create_directories(mFolder);
        ResetStores();
        // What the plug-in writes for the user goes to a data folder of the test's own.
        Resources::DestroyInstance();
        mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
        Resources::GetInstance()->SetResourcesFolder(mFolder.string());
    }

    ~DescriptionTest() override
    {
        std::error_code error;
        std::filesystem::remove_all(mRoot, error);
        ResetStores();
    }

    static void ResetStores()
    {
        ProcessorDescriptors::DestroyInstance();
        InstrumentParamDescArray::DestroyInstance();
    }

    std::string WriteFile(const std::string& inName, const std::string& inText)
    {
        const std::filesystem::path path = mFolder / inName;
        std::ofstream(path) << inText;
        return path.string();
    }

    int32_t LoadPath(const std::string& inPath, uint32_t inSlot = 0, std::vector<std::string> inControllers = {})
    {
        ContentLoader loader(inSlot, std::move(inControllers));
        return MultiThreadLoader::LoadFile(loader, inPath, nullptr);
    }

    // A load of slot 0 starts from empty stores; further slots add to them.
    int32_t Load(const Description& inDescription, uint32_t inSlot = 0, std::vector<std::string> inControllers = {})
    {
        if (inSlot == 0)
            ResetStores();
        return LoadPath(WriteFile("description" + std::to_string(mNbFiles++) + ".xml", inDescription.Text()), inSlot,
                        std::move(inControllers));
    }

    // The load fails and the log says why.
    void ExpectFailure(const Description& inDescription, const std::string& inMessage, uint32_t inSlot = 0)
    {
        mLog.Clear();
        EXPECT_EQ(Load(inDescription, inSlot), MultiThreadLoader::kLoadFailed);
        EXPECT_TRUE(mLog.Contains(inMessage)) << "no log line holds: " << inMessage;
    }

    static InstrumentParamDesc& Instrument(uint32_t inSlot = 0)
    {
        return InstrumentParamDescArray::GetInstance()->GetAt(inSlot);
    }

    static const ParamDescriptor& Named(const std::string& inName, uint32_t inSlot = 0)
    {
        uint32_t index = 0;
        if (!Instrument(inSlot).GetDescriptorIndexFromName(inName, index))
            throw std::runtime_error("no parameter " + inName);
        return Instrument(inSlot).GetDescriptor(index);
    }

    LogCapture mLog;
    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    std::filesystem::path mRoot;
    std::filesystem::path mFolder;
    int mNbFiles = 0;
};

// One element parsed on its own, for the readers that take an element.
class ParsedElement
{
public:
    explicit ParsedElement(const std::string& inXml)
        : mText(inXml)
    {
        mDocument.parse<rapidxml::parse_default>(mText.data());
    }
    const XMLNode* Get() const { return mDocument.first_node(); }

private:
    std::string mText;
    XMLDocument mDocument;
};

inline std::string ErrorOf(const std::function<void()>& inAction)
{
    try
    {
        inAction();
    }
    catch (const std::exception& inError)
    {
        return inError.what();
    }
    return "no error";
}
} // namespace Brevoni::WrapperLib::Testing
