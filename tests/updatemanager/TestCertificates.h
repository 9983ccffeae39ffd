#pragma once

#include <filesystem>
#include <memory>

namespace Brevoni::UpdateManager
{
class SSLContextInitializer;
}

namespace Brevoni::UpdateManager::Testing
{
// A certificate authority made for this test process with the openssl tool, and
// the server certificates the loopback server can present. The authority is
// trusted the way any other root is, through OpenSSL's SSL_CERT_FILE and
// SSL_CERT_DIR, and only in this process; the folder goes when the process ends.
class TestCertificates
{
public:
    enum class Leaf
    {
        Localhost,  // signed by the test authority, names localhost and 127.0.0.1
        WrongHost,  // signed by the test authority, names another host
        SelfSigned, // names localhost but is signed by nobody trusted
    };

    // Generates everything on first use and installs the client TLS context.
    static TestCertificates& Get();

    ~TestCertificates();

    std::filesystem::path CertificateFile(Leaf inLeaf) const;
    std::filesystem::path KeyFile(Leaf inLeaf) const;

private:
    TestCertificates();

    std::filesystem::path mFolder;
    std::unique_ptr<SSLContextInitializer> mClientContext;
};
} // namespace Brevoni::UpdateManager::Testing
