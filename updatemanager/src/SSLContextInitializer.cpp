#include "updatemanager/src/SSLContextInitializer.h"

#include <Poco/Crypto/OpenSSLInitializer.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>

namespace Brevoni::UpdateManager
{
namespace
{
const char* const kCipherList = "HIGH:!aNULL:!eNULL:!MD5:!RC4:!3DES:@STRENGTH";

Poco::Net::Context::Ptr CreateClientContext()
{
    Poco::Net::Context::Params params;
    // Strict mode also checks the host name of loopback peers.
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    params.verificationDepth = 9;
    params.loadDefaultCAs = true;
    params.cipherList = kCipherList;
    Poco::Net::Context::Ptr context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
    context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    context->enableExtendedCertificateVerification(true);
    return context;
}
} // namespace

SSLContextInitializer::SSLContextInitializer()
    : mOpenSSL(std::make_unique<Poco::Crypto::OpenSSLInitializer>())
{
    Poco::Net::SSLManager::InvalidCertificateHandlerPtr rejecter = new Poco::Net::RejectCertificateHandler(false);
    Poco::Net::SSLManager::instance().initializeClient(nullptr, rejecter, CreateClientContext());
}

SSLContextInitializer::~SSLContextInitializer() = default;
} // namespace Brevoni::UpdateManager
