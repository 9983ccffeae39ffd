#pragma once

#include <memory>

namespace Poco::Crypto
{
class OpenSSLInitializer;
} // namespace Poco::Crypto

namespace Brevoni::UpdateManager
{
// Keeps the TLS library initialised and installs the process's default client
// context: TLS 1.2 or later, the peer's certificate chain verified against the
// system's trusted roots (OpenSSL's default locations, which SSL_CERT_FILE and
// SSL_CERT_DIR override) and its name against the requested host. A certificate
// that fails is rejected, never put to the user.
class SSLContextInitializer
{
public:
    SSLContextInitializer();
    ~SSLContextInitializer();
    SSLContextInitializer(const SSLContextInitializer&) = delete;
    SSLContextInitializer& operator=(const SSLContextInitializer&) = delete;

private:
    std::unique_ptr<Poco::Crypto::OpenSSLInitializer> mOpenSSL;
};
} // namespace Brevoni::UpdateManager
