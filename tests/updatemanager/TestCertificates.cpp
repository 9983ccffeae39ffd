#include "TestCertificates.h"

#include "updatemanager/src/SSLContextInitializer.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
const char* LeafName(TestCertificates::Leaf inLeaf)
{
    switch (inLeaf)
    {
    case TestCertificates::Leaf::Localhost:
        return "localhost";
    case TestCertificates::Leaf::WrongHost:
        return "wronghost";
    case TestCertificates::Leaf::SelfSigned:
        return "selfsigned";
    }
    return "";
}

void Run(const std::filesystem::path& inFolder, const std::string& inCommand)
{
    const std::string command = "cd '" + inFolder.string() + "' && " + inCommand + " >>openssl.log 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl failed: " + inCommand);
}

void WriteText(const std::filesystem::path& inFile, const std::string& inText)
{
    std::ofstream(inFile) << inText;
}

const std::string kNewKey = "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ";

void MakeSignedLeaf(const std::filesystem::path& inFolder, const std::string& inName, const std::string& inHost,
                    const std::string& inAltNames, int inSerial)
{
    WriteText(inFolder / (inName + ".ext"), "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                            "extendedKeyUsage=serverAuth\nsubjectAltName=" +
                                                inAltNames + "\n");
    Run(inFolder, kNewKey + inName + ".key");
    Run(inFolder, "openssl req -new -key " + inName + ".key -subj /CN=" + inHost + " -out " + inName + ".csr");
    Run(inFolder, "openssl x509 -req -in " + inName + ".csr -CA ca.pem -CAkey ca.key -set_serial " +
                      std::to_string(inSerial) + " -days 2 -sha256 -extfile " + inName + ".ext -out " + inName +
                      ".pem");
}
} // namespace

TestCertificates& TestCertificates::Get()
{
    static TestCertificates sCertificates;
    return sCertificates;
}

TestCertificates::TestCertificates()
    : mFolder(std::filesystem::path(TARSINE_TEST_BINARY_DIR) / ("tls-" + std::to_string(getpid())))
{
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder / "trusted-dir");

    Run(mFolder, kNewKey + "ca.key");
    Run(mFolder, "openssl req -x509 -new -key ca.key -subj '/CN=Loopback Test Authority' -days 2 -sha256"
                 " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
                 " -out ca.pem");
    MakeSignedLeaf(mFolder, LeafName(Leaf::Localhost), "localhost", "DNS:localhost,IP:127.0.0.1", 2);
    MakeSignedLeaf(mFolder, LeafName(Leaf::WrongHost), "elsewhere.invalid", "DNS:elsewhere.invalid", 3);
    Run(mFolder, kNewKey + "selfsigned.key");
    Run(mFolder, "openssl req -x509 -new -key selfsigned.key -subj /CN=localhost -days 2 -sha256"
                 " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -out selfsigned.pem");

    // Only the test authority is trusted: the system's roots are left out as well.
    setenv("SSL_CERT_FILE", (mFolder / "ca.pem").c_str(), 1);
    setenv("SSL_CERT_DIR", (mFolder / "trusted-dir").c_str(), 1);
    mClientContext = std::make_unique<SSLContextInitializer>();
}

TestCertificates::~TestCertificates()
{
    std::error_code error;
    std::filesystem::remove_all(mFolder, error);
}

std::filesystem::path TestCertificates::CertificateFile(Leaf inLeaf) const
{
    return mFolder / (std::string(LeafName(inLeaf)) + ".pem");
}

std::filesystem::path TestCertificates::KeyFile(Leaf inLeaf) const
{
    return mFolder / (std::string(LeafName(inLeaf)) + ".key");
}
} // namespace Brevoni::UpdateManager::Testing
