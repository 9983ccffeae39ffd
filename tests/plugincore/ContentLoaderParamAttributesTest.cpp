// One "param" element read into a descriptor.
#include "DescriptionLoading.h"
#include "Params/SampleParamDefaults.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Brevoni::WrapperLib::Testing
{
using Flag = ParamDescriptor::StorageFlag;
using testing::HasSubstr;
using testing::StartsWith;

namespace
{
class ContentLoaderParamAttributes : public DescriptionTest
{
protected:
    ContentLoaderParamAttributes()
    {
        ProcessorDescriptors::GetInstance()->AddDescriptor("x64/libengine.so", "main", true);
    }

    ParamDescriptor Read(const std::string& inXml, bool inIsVst = true, const ContentLoader::ParamPaths& inPaths = {})
    {
        const ParsedElement element(inXml);
        return ContentLoader::ReadParamAttributes(element.Get(), mTables, inIsVst, inPaths, "main");
    }

    std::string ErrorReading(const std::string& inXml, bool inIsVst = true)
    {
        return ErrorOf([&] { Read(inXml, inIsVst); });
    }

    static std::vector<float> Floats(const ParamValue& inValue)
    {
        const void* data = nullptr;
        int32_t size = 0;
        inValue.GetData(data, size);
        std::vector<float> floats(static_cast<size_t>(size) / sizeof(float));
        std::memcpy(floats.data(), data, floats.size() * sizeof(float));
        return floats;
    }

    ContentLoader::Tables mTables;
};

ContentLoader::ParamPaths BlockPaths(bool inUnderscore)
{
    ContentLoader::ParamPaths paths;
    paths.mBlockPath = "Osc1";
    paths.mDisplayPath = "Osc 1";
    paths.mUnderscore = inUnderscore;
    return paths;
}
} // namespace

TEST_F(ContentLoaderParamAttributes, AMinimalVstParameterHasTheDefaults)
{
    const ParamDescriptor descriptor = Read(R"(<param name="Cutoff" processor_instance="main"/>)");
    EXPECT_EQ(descriptor.mName, "Cutoff");
    EXPECT_EQ(descriptor.mDisplayName, "Cutoff");
    EXPECT_FLOAT_EQ(descriptor.mDefaultValue.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(descriptor.mResetValueNorm, 0.5f);
    EXPECT_EQ(descriptor.mVstFlags, 1);
    EXPECT_EQ(descriptor.mStorageFlags.to_ulong(), 0b1011u);
    EXPECT_TRUE(descriptor.mSendToEngine);
    EXPECT_EQ(descriptor.mProcessorParamName, "Cutoff");
    EXPECT_EQ(descriptor.mProcessorInstanceIndex, 0);
    EXPECT_TRUE(descriptor.mMidiAssignable);
    EXPECT_FALSE(descriptor.mMappable);
    EXPECT_EQ(descriptor.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(descriptor.mMapping.GetMax(), 1.0f);
    EXPECT_FALSE(descriptor.mMapping.GetCurve()->IsAbsolute());
}

TEST_F(ContentLoaderParamAttributes, BlockPathsPrefixNamesAndDisplayNames)
{
    const ParamDescriptor joined = Read(R"(<param name="Level"/>)", true, BlockPaths(true));
    EXPECT_EQ(joined.mName, "Osc1_Level");
    EXPECT_EQ(joined.mDisplayName, "Osc 1 Level");
    const ParamDescriptor direct = Read(R"(<param name="Level"/>)", true, BlockPaths(false));
    EXPECT_EQ(direct.mName, "Osc1Level");
    EXPECT_EQ(direct.mDisplayName, "Osc 1 Level");
    EXPECT_EQ(Read(R"(<param name=""/>)", true, BlockPaths(true)).mName, "Osc1");
    EXPECT_EQ(Read(R"(<param name="Level" display_name="Level IDX_Osc"/>)", true, BlockPaths(true)).mDisplayName,
              "Osc 1 Level 1");
}

TEST_F(ContentLoaderParamAttributes, ProcessorBindingAttributes)
{
    const ParamDescriptor kept = Read(R"(<param name="A" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)", false);
    EXPECT_FALSE(kept.mSendToEngine);
    EXPECT_TRUE(kept.mStorageFlags.test(Flag::kTransmittedToProcessor));
    EXPECT_THAT(
        ErrorReading(R"(<param name="A" processor_paramname="DONT_TRANSMIT_TO_ENGINE" datasize="4" variablesize="1"/>)",
                     false),
        StartsWith("A: variablesize param MUST have transmittedtoprocessor=\"0\""));

    const ParamDescriptor local =
        Read(R"(<param name="A" transmittedtoprocessor="0" datasize="4" variablesize="1"/>)", false);
    EXPECT_FALSE(local.mSendToEngine);
    EXPECT_FALSE(local.mStorageFlags.test(Flag::kTransmittedToProcessor));
    EXPECT_TRUE(local.mStorageFlags.test(Flag::kVariableSizeData));
    EXPECT_EQ(local.mProcessorParamName, "DONT_TRANSMIT_TO_ENGINE");

    EXPECT_EQ(Read(R"(<param name="Level" processor_paramname="Lev"/>)", true, BlockPaths(true)).mProcessorParamName,
              "Osc1_Lev");
    EXPECT_THAT(ErrorReading(R"(<param name="A" processor_instance="other"/>)"),
                StartsWith("Processor name not defined other"));
    EXPECT_THAT(ErrorOf(
                    [&]
                    {
                        const ParsedElement element(R"(<param name="A"/>)");
                        ContentLoader::ReadParamAttributes(element.Get(), mTables, true, {}, "");
                    }),
                StartsWith("Attribute (processor_instance) required not defined"));
}

TEST_F(ContentLoaderParamAttributes, DataParameters)
{
    EXPECT_THAT(Floats(Read(R"(<param name="D" datasize="8" datainitval="1"/>)", false).mDefaultValue),
                testing::ElementsAre(1.0f, 1.0f));
    EXPECT_EQ(Read(R"(<param name="D" datasize="3"/>)", false).mDefaultValue.GetDataSize(), 3u);
    EXPECT_THAT(ErrorReading(R"(<param name="D" datasize="6" datainitval="1"/>)", false),
                StartsWith("D: When using datainitval, the datasize should be a multiple of 4"));
    EXPECT_THAT(ErrorReading(R"(<param name="D" datasize="4" datainitval="256" datainittype="byte"/>)", false),
                StartsWith("D: byte datainitval must be between 0 and 255."));
    const ParamDescriptor bytes =
        Read(R"(<param name="D" datasize="4" datainitval="255" datainittype="byte"/>)", false);
    const void* data = nullptr;
    int32_t size = 0;
    bytes.mDefaultValue.GetData(data, size);
    int32_t asInteger = 0;
    std::memcpy(&asInteger, data, sizeof(asInteger));
    EXPECT_EQ(asInteger, -1);
    EXPECT_THAT(ErrorReading(R"(<param name="D" datasize="4"/>)", true),
                StartsWith("Param Data not allowed in vst params D"));
}

TEST_F(ContentLoaderParamAttributes, ANegativeDataSizeIsRefusedBeforeAnythingIsMade)
{
    EXPECT_THAT(ErrorReading(R"(<param name="D" datasize="0-8" transmittedtoprocessor="0"/>)", false),
                StartsWith("D: datasize must not be negative: -8"));
    EXPECT_THAT(ErrorReading(R"(<param name="D" datasize="1/0" transmittedtoprocessor="0"/>)", false),
                HasSubstr("is not a usable number"));
}

TEST_F(ContentLoaderParamAttributes, SampleParameters)
{
    const ParamDescriptor path = Read(R"(<param name="P" datasize="4" is_audio_sample_path="1"/>)", false);
    EXPECT_EQ(path.mDefaultValue.GetDataSize(), 260u);
    EXPECT_TRUE(path.mStorageFlags.test(Flag::kAudioSamplePath));

    const ParamDescriptor indexer =
        Read(R"(<param name="I" transmittedtoprocessor="0" is_file_indexer="1" indexer_max_paths_count="4"/>)", false);
    EXPECT_TRUE(indexer.mStorageFlags.test(Flag::kFilePathIndex));
    EXPECT_TRUE(indexer.mStorageFlags.test(Flag::kVariableSizeData));
    EXPECT_EQ(indexer.mDefaultValue.GetDataSize(), SampleParamDefaults::GetEmptyFilePathIndexerSize(4));
    EXPECT_THAT(ErrorReading(R"(<param name="I" is_file_indexer="1"/>)", false),
                StartsWith("I: file indexer param MUST have transmittedtoprocessor=\"0\""));

    const ParamDescriptor sample =
        Read(R"(<param name="S" processor_paramname="DONT_TRANSMIT_TO_ENGINE" is_audio_sample_object="1"/>)", false);
    EXPECT_TRUE(sample.mStorageFlags.test(Flag::kAudioSampleObject));
    EXPECT_EQ(sample.mDefaultValue.GetDataSize(), SampleParamDefaults::MakeDefaultAudioSample().size());
    EXPECT_THAT(ErrorReading(R"(<param name="S" is_audio_sample_object="1"/>)", false),
                StartsWith("S: audio sample object param MUST have processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""));
}

TEST_F(ContentLoaderParamAttributes, MidiAssignableBelongsToVstParameters)
{
    EXPECT_FALSE(Read(R"(<param name="A" midiassignable="0"/>)").mMidiAssignable);
    EXPECT_FALSE(Read(R"(<param name="A"/>)", false).mMidiAssignable);
    EXPECT_THAT(ErrorReading(R"(<param name="A" midiassignable="1"/>)", false),
                StartsWith("An internal parameter cannot be midiassignable : A"));
}

TEST_F(ContentLoaderParamAttributes, MappablePresenceReadsTheMappingPageAttributes)
{
    const ParamDescriptor off = Read(
        R"(<param name="K" mappable="0" mapping_param="M" amount_param="Amt" nb_mapping="3" mapped_slot="2" map_assignable="0"/>)");
    EXPECT_FALSE(off.mMappable);
    EXPECT_EQ(off.mMappingParamName, "M");
    EXPECT_EQ(off.mAmountParamName, "Amt");
    EXPECT_EQ(off.mNbMapping, 3);
    EXPECT_EQ(off.mMappedSlot, 2);
    EXPECT_FALSE(off.mMapAssignable);
    EXPECT_TRUE(Read(R"(<param name="K" mappable="1" mapping_param="M"/>)").mMapAssignable);
    EXPECT_THAT(ErrorReading(R"(<param name="K" mappable="0"/>)"),
                StartsWith("Attribute (mapping_param) required not defined"));
    EXPECT_EQ(Read(R"(<param name="K" singleid="IDX_Osc" />)", true, BlockPaths(true)).mSingleId, 0);
}

TEST_F(ContentLoaderParamAttributes, MappingRoles)
{
    const ParamDescriptor mapping = Read(R"(<param name="M" is_mapping_param="1" savedinstate="0"/>)", false);
    EXPECT_TRUE(mapping.mIsMappingParam);
    EXPECT_EQ(mapping.mDefaultValue.GetDataSize(), 4u);
    EXPECT_THAT(ErrorReading(R"(<param name="M" is_mapping_param="1" is_mapping_amount_param="1"/>)", false),
                StartsWith("Param M can't have is_mapping_param and is_mapping_amount_param at the same time."));
    EXPECT_THAT(ErrorReading(R"(<param name="M" is_mapping_amount_param="1" is_macro_name_param="1"/>)", false),
                StartsWith("Param M can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param"));
    EXPECT_THAT(
        ErrorReading(R"(<param name="M" is_macro_name_param="1"/>)", false),
        StartsWith("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)"));
    EXPECT_TRUE(Read(R"(<param name="M" datasize="16" is_macro_name_param="1"/>)", false).mIsMacroNameParam);
}

TEST_F(ContentLoaderParamAttributes, VstFlagAttributesAreExclusiveAndChecked)
{
    EXPECT_EQ(Read(R"(<param name="A" midicc="yes"/>)").mVstFlags, 16);
    EXPECT_EQ(Read(R"(<param name="A" bypass="1"/>)").mVstFlags, 0x10001);
    EXPECT_EQ(Read(R"(<param name="A" vstnoflag="1"/>)").mVstFlags, 0);
    EXPECT_EQ(Read(R"(<param name="A" automatable="0"/>)").mVstFlags, 2);
    EXPECT_EQ(Read(R"(<param name="A" isprogramchange="1"/>)").mVstFlags, 0x8000);
    EXPECT_EQ(Read(R"(<param name="A" isprogramchange="0"/>)").mVstFlags, 1);

    const struct
    {
        const char* mXml;
        const char* mMessage;
    } failures[] = {
        {R"(<param name="A" midicc="0"/>)", "Useless parameters IsMidiCCHelper"},
        {R"(<param name="A" vstnoflag="yes"/>)", "Useless parameters vstnoflag"},
        {R"(<param name="A" bypass="0"/>)", "Useless parameters bypass"},
        {R"(<param name="A" automatable="1"/>)", "Useless parameters CanAutomate"},
        {R"(<param name="A" ismetervalue="0"/>)", "Useless parameters metervalue"},
        {R"(<param name="A" ismetervalue="1" midicc="1"/>)",
         "Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive."},
    };
    for (const auto& failure : failures)
        EXPECT_THAT(ErrorReading(failure.mXml), StartsWith(failure.mMessage)) << failure.mXml;
    EXPECT_THAT(ErrorReading(R"(<param name="A" bypass="1"/>)", false),
                StartsWith("Internal parameter A can't have vst flags."));
    EXPECT_EQ(Read(R"(<param name="A"/>)", false).mVstFlags, 0);
}

TEST_F(ContentLoaderParamAttributes, MeterValuesAreReadOnlyAndNotSaved)
{
    const ParamDescriptor meter = Read(R"(<param name="VU" ismetervalue="1" savedinstate="1"/>)");
    EXPECT_EQ(meter.mVstFlags, 34);
    EXPECT_TRUE(meter.mStorageFlags.test(Flag::kSavedInHostState));
    EXPECT_FALSE(meter.mStorageFlags.test(Flag::kSavedInPreset));
    EXPECT_TRUE(meter.mStorageFlags.test(Flag::kDoesNotModifyPreset));
}

TEST_F(ContentLoaderParamAttributes, StorageAttributes)
{
    mTables.doubleConstants["ON"] = 1.0;
    const ParamDescriptor preference = Read(R"(<param name="A" savedinpreffile="ON"/>)");
    EXPECT_TRUE(preference.mStorageFlags.test(Flag::kSavedInPreferences));
    EXPECT_TRUE(preference.mStorageFlags.test(Flag::kDoesNotModifyPreset));
    EXPECT_FALSE(preference.mStorageFlags.test(Flag::kSavedInHostState));
    EXPECT_FALSE(preference.mStorageFlags.test(Flag::kSavedInPreset));

    const ParamDescriptor loadFlags =
        Read(R"(<param name="A" ignoreonload="1" resetonload="1" hide-on-mono="1" stream="7"/>)");
    EXPECT_TRUE(loadFlags.mStorageFlags.test(Flag::kIgnoredOnPresetLoad));
    EXPECT_TRUE(loadFlags.mStorageFlags.test(Flag::kResetOnPresetLoad));
    EXPECT_TRUE(loadFlags.mStorageFlags.test(Flag::kHiddenInMono));
    EXPECT_TRUE(loadFlags.mHasStream);
    EXPECT_EQ(loadFlags.mStream, 7);
    EXPECT_THROW(Read(R"(<param name="A" stream="x"/>)"), std::invalid_argument);

    const ParamDescriptor optimized = Read(R"(<param name="A" optimizesaveload="1"/>)");
    EXPECT_TRUE(optimized.mStorageFlags.test(Flag::kOptimizedSave));
    EXPECT_TRUE(optimized.mStorageFlags.test(Flag::kOptimizedLoad));
    EXPECT_THAT(ErrorReading(R"(<param name="A" optimizesaveload="1" optimizeload="1"/>)"),
                StartsWith("A: Can't have optimizeload if optimizesaveload is present."));
    EXPECT_THAT(ErrorReading(R"(<param name="A" ignoreonload="1" optimizeload="1"/>)"),
                StartsWith("A: Can't have optimizeload and ignoreonload on a parameter."));
    EXPECT_THAT(ErrorReading(R"(<param name="A" savedinstate="yes"/>)"),
                StartsWith("Invalid argument for attribute savedinstate in node A"));
}

TEST_F(ContentLoaderParamAttributes, DefaultValues)
{
    const ParamDescriptor normalized = Read(R"(<param name="A" defaultvalnorm="0.25"/>)");
    EXPECT_FLOAT_EQ(normalized.mDefaultValue.GetFloat(), 0.25f);
    EXPECT_FLOAT_EQ(normalized.mResetValueNorm, 0.25f);

    const std::string ranged = R"(mapping="linear" mapping-min="100" mapping-max="200")";
    EXPECT_FLOAT_EQ(Read("<param name=\"A\" " + ranged + " defaultvalmapped=\"150\"/>").mDefaultValue.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(Read("<param name=\"A\" " + ranged + " defaultvalmapped=\"900\"/>").mDefaultValue.GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(Read("<param name=\"A\" " + ranged + " defaultvalmapped=\"-5\"/>").mDefaultValue.GetFloat(), 0.0f);
    EXPECT_THAT(ErrorReading(R"(<param name="A" defaultvalnorm="0" defaultvalmapped="0"/>)"),
                StartsWith("Param A: can't have both defaultvalnorm and defaultvalmapped."));

    const ParamDescriptor reset = Read(R"(<param name="A" defaultvalnorm="0.25" resetable="1" resetvalnorm="0.75"/>)");
    EXPECT_TRUE(reset.mResetable);
    EXPECT_FLOAT_EQ(reset.mResetValueNorm, 0.75f);
    EXPECT_EQ(Read(R"(<param name="A" unit="noUnit"/>)").mUnit, "");
    EXPECT_EQ(Read(R"(<param name="A" unit="Hz"/>)").mUnit, "Hz");
}

TEST_F(ContentLoaderParamAttributes, MappingAttributes)
{
    const ParamDescriptor absolute = Read(R"x(<param name="A" mapping="Harmonic(4)"/>)x");
    EXPECT_EQ(absolute.mMapping.GetMin(), 0.0f);
    EXPECT_EQ(absolute.mMapping.GetMax(), 0.0f);

    const ParamDescriptor onlyFine =
        Read(R"(<param name="A" mapping-min="0" mapping-max="2" mapping-precision-finetune="4"/>)");
    EXPECT_EQ(onlyFine.mMapping.GetPrecision(), -1);
    EXPECT_EQ(onlyFine.mMapping.GetFineTunePrecision(), -1);
    const ParamDescriptor precise = Read(R"(<param name="A" mapping-min="0" mapping-max="2" mapping-precision="3"/>)");
    EXPECT_EQ(precise.mMapping.GetPrecision(), 3);
    EXPECT_EQ(precise.mMapping.GetFineTunePrecision(), 3);

    EXPECT_THAT(ErrorReading(R"(<param name="A" mapping="linear" mapping-max="2"/>)"),
                StartsWith("A: Attribute (mapping-min) required not defined"));
    EXPECT_THAT(ErrorReading(R"(<param name="A" mapping="Nonsense"/>)"),
                StartsWith("Potard Mapping not found Nonsense"));
}

TEST_F(ContentLoaderParamAttributes, VersionedMappingsAreOrdered)
{
    const ParamDescriptor versioned = Read(
        R"(<param name="A"><mapping version="1.0.0" mapping-min="0" mapping-max="1"/>)"
        R"(<mapping version="1.0.0" mapping-min="0" mapping-max="2"/><mapping version="1.10.0" mapping-min="0" mapping-max="5"/></param>)");
    ASSERT_EQ(versioned.mVersionedEntries.size(), 3u);
    EXPECT_EQ(versioned.mMapping.GetMax(), 5.0f);
    EXPECT_EQ(versioned.mVersionedEntries[2].mVersion.mMinor, 10);

    EXPECT_THAT(ErrorReading(R"(<param name="A"><mapping version="1.10.0" mapping-min="0" mapping-max="1"/>)"
                             R"(<mapping version="1.2" mapping-min="0" mapping-max="1"/></param>)"),
                StartsWith("Versionned mappings must be ordered by version number"));
    EXPECT_THAT(
        ErrorReading(
            R"(<param name="A" mapping-min="0" mapping-max="1"><mapping version="1.0.0" mapping-min="0" mapping-max="1"/></param>)"),
        StartsWith("A: can't have <mapping> child node if the param already has mapping attributes"));
    EXPECT_THAT(ErrorReading(R"(<param name="A"><mapping mapping-min="0" mapping-max="1"/></param>)"),
                StartsWith("A: Attribute (version) required not defined"));
    EXPECT_THAT(ErrorReading(R"(<param name="A"><mapping version="1.0.0"/></param>)"),
                StartsWith("A: missing mapping info in <mapping> child node."));

    mTables.stringConstants["CURRENT"] = "2.0.0";
    EXPECT_EQ(Read(R"(<param name="A"><mapping version="CURRENT" mapping-min="0" mapping-max="1"/></param>)")
                  .mVersionedEntries.front()
                  .mVersion.mMajor,
              2);
}
} // namespace Brevoni::WrapperLib::Testing
