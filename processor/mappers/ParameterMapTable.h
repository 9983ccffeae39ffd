#pragma once

#include <cstdint>
#include <span>

namespace Brevoni::Processor
{
// The instrument's parameter set as plain data: every mapper object the parameter set
// builds, the arguments it is built from, and the indices it is registered at. Part
// mappers appear once per part with their indices and targets already shifted to that
// part; a mapper serving several indices appears once and lists all of them.
// Keys and display names per index are in ParameterKeyTable.
class ParameterMapTable
{
public:
    static constexpr std::int32_t kIndexCount = 986;
    static constexpr std::int32_t kMapperCount = 382;
    static constexpr std::int32_t kRegisteredIndexCount = 973;

    enum class MapperClass : std::uint8_t
    {
        Normal,
        Discrete,
        Router,
        PlayMode,
        SeqTrig,
        SeqTrigStep,
        SeqOutConn,
        SeqManualButton,
        Vco1Wave,
        Vco1Range,
        Vco2Wave,
        Vco2LowFreq,
        PWMMod,
        EffectSelector,
        FxSelector,
        LfoWave,
        LfoRate,
        LfoRiseTime,
        LfoSync,
        OscModAmount,
        ConnectionAmount,
        TwoConnectionAmount,
        TwoConnectionSwitch,
        PanAmount,
        IncrementFilterSlope,
        OscMod3Switch,
        KeyFollow2Env,
        DoubleConnectionSwitchVCO,
        DoubleConnectionSwitchVCF,
        VCOBendAmount,
        VCFBendAmount,
        TwoDoubleConnectionSwitch,
        TwoDoubleConnectionAmount,
        DoubleConnectionAmount,
        LFOButton,
        PortamentoIncrement,
        PortamentoAmount,
        MultiParams,
    };

    // How the words of a module parameter target are written.
    enum class ValueKind : std::uint8_t
    {
        Continuous, // value * 16384
        Raw,        // an integer the mapper class computes itself
        Table,      // entry round((steps - 1) * value) of the value list
    };

    // One module parameter, or a run of consecutive parameters of one module.
    struct ModuleParameter
    {
        std::int8_t mPosition;
        std::uint8_t mCount;
        std::int16_t mParameter;
        ValueKind mKind;
        std::int16_t mFirstValue; // into the value pool; Table only
        std::int16_t mValueCount;
    };

    enum class ConnectionUse : std::uint8_t
    {
        Amount, // the mapper sets the amount of an existing connection
        Switch, // the mapper inserts or removes the connection
        Source, // the mapper chooses which of the alternatives feeds the destination
    };

    // A connection from output mSourceOutput of mSourcePosition to input
    // mDestinationInput of mDestinationPosition. Alternatives of one item ("a or b into
    // c") share mItem.
    struct Connection
    {
        std::int8_t mSourcePosition;
        std::int8_t mSourceOutput;
        std::int8_t mDestinationPosition;
        std::int8_t mDestinationInput;
        std::int16_t mShape; // amount shape word of an inserted connection; -1 none given
        ConnectionUse mUse;
        std::uint8_t mItem;
    };

    // A router's source (mShape -1) or destination; position and number -1 for the
    // "none" step of a destination selector.
    struct RouterEndpoint
    {
        std::int8_t mPosition;
        std::int8_t mNumber;
        std::int16_t mShape;
    };

    struct Router
    {
        std::int8_t mConnectionKind;
        std::int8_t mValueTextMode;
        std::int16_t mSourceSelector; // -1 when the parameter does not exist
        std::int16_t mDestinationSelector;
        std::int16_t mAmount;
        std::int16_t mFirstSource;
        std::int16_t mSourceCount;
        std::int16_t mFirstDestination;
        std::int16_t mDestinationCount;
    };

    static constexpr std::int8_t kAnyPart = -1;
    // The parts' programs, in the way the mapper class decides.
    static constexpr std::int8_t kPartsPrograms = -1;

    struct Mapper
    {
        MapperClass mClass;
        std::int8_t mPart;          // 0, 1, or kAnyPart for the whole instrument
        std::int8_t mProgramNumber; // 1 or 2 for a part, 0 the global section, or kPartsPrograms
        std::int8_t mUnit;          // effect line or stereo effect unit; -1 otherwise
        const char* mKey;           // as given to the constructor
        const char* mDisplayName;
        std::int16_t mFirstParameter;
        std::int16_t mParameterCount;
        std::int16_t mFirstConnection;
        std::int16_t mConnectionCount;
        std::int16_t mReapply[2]; // indices re-applied after posting, -1 unused
        std::int16_t mPartner;    // index of the mapper it works with, -1 none
        std::int16_t mRouter;     // -1 unless a router
        std::int16_t mTextOffset;
        std::int16_t mFirstIndex;
        std::int16_t mIndexCount; // the mapper's reference count once built
    };

    enum class IndexRole : std::uint8_t
    {
        None, // no mapper
        Plain,
        RouterSource,
        RouterDestination,
        RouterAmount,
    };

    // The mapper registered at an index, -1 when there is none or the index is outside
    // the table.
    static std::int32_t GetMapperAt(std::int32_t inIndex);
    static IndexRole GetRole(std::int32_t inIndex);

    // inMapper lies in 0 .. kMapperCount - 1, as GetMapperAt answers it.
    static const Mapper& GetMapper(std::int32_t inMapper);
    static std::span<const std::int16_t> GetIndices(const Mapper& inMapper);
    static std::span<const ModuleParameter> GetParameters(const Mapper& inMapper);
    static std::span<const std::int16_t> GetValues(const ModuleParameter& inParameter);
    static std::span<const Connection> GetConnections(const Mapper& inMapper);
    // Null unless the mapper is a router.
    static const Router* GetRouter(const Mapper& inMapper);
    static std::span<const RouterEndpoint> GetSources(const Router& inRouter);
    static std::span<const RouterEndpoint> GetDestinations(const Router& inRouter);
};
} // namespace Brevoni::Processor
