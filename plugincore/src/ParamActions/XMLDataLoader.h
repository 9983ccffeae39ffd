#pragma once

#include "ParamActions/IParamAction.h"
#include "ParamActions/ParamListenerRegistrations.h"
#include "basictools/XMLTools.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni
{
struct DescriptionConstants;
}

namespace Brevoni::WrapperLib
{
class IParamManager;
class ParamNameResolver;

// Turns the choice of a discrete selector into a connection matrix: each item names
// an algorithm file whose dest/src pairs become bits of a 6-byte data value, written
// to an internal parameter whenever the selector moves.
class XMLDataLoader : public IParamAction
{
public:
    static constexpr size_t kMatrixSize = 6;
    using Matrix = std::array<uint8_t, kMatrixSize>;

    // The element "xml_data_loader". Without a controller the action never acts.
    static std::unique_ptr<XMLDataLoader> Create(XMLNode& inElement, const ParamNameResolver& inResolver,
                                                 IParamManager* inController, DescriptionConstants& ioContext);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

private:
    XMLDataLoader(uint32_t inSourceId, uint32_t inDestinationId, std::vector<std::string> inFiles,
                  IParamManager* inController);

    // The matrix an algorithm file's root element describes; throws for an id that
    // is not a number or lies outside the matrix. False, without a matrix, when an
    // element lacks its "id".
    static bool ReadMatrix(const XMLNode& inRootNode, Matrix& outMatrix);
    void LoadAlgorithm(const std::string& inPath);

    uint32_t mSourceId;
    uint32_t mDestinationId;
    std::vector<std::string> mFiles;
    IParamManager* mController;
    float mLastValue = -1.0f;
    ParamListenerRegistrations mRegistrations{*this};
};
} // namespace Brevoni::WrapperLib
