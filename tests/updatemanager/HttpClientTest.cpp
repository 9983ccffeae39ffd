#include "LoopbackServer.h"
#include "TestSupport.h"

#include "updatemanager/src/HttpClient.h"
#include "updatemanager/src/ResourceServer.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace Brevoni::UpdateManager::Testing
{
namespace
{
std::string ReadBody(HttpClient& ioClient)
{
    std::ostringstream body;
    while (ioClient.HasMoreData())
        ioClient.ReadChunk(body);
    return body.str();
}

// A loopback port nobody listens on.
std::uint16_t UnusedPort()
{
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::uint16_t port = socket.address().port();
    socket.close();
    return port;
}

std::string HeaderOf(const LoopbackServer::Request& inRequest, const std::string& inName)
{
    const auto header = inRequest.mHeaders.find(inName);
    return header == inRequest.mHeaders.end() ? "<none>" : header->second;
}

class HttpClientTest : public ::testing::Test
{
protected:
    LogCapture mLog;
    LoopbackServer mServer;
    HttpClient mClient;
};

TEST_F(HttpClientTest, ResourceRequestEncodesTheIdentifierListAndReadsTheReply)
{
    LoopbackServer::Route reply;
    reply.mBody = R"({"resources": [{"product_sku": "A", "product_id": 1234, "size": 10}]})";
    mServer.Serve("/api/resources/soft/A%3BB/linux/latest", reply);

    boost::property_tree::ptree tree;
    const std::string url = BuildResourcesUrl(mServer.Url(""), "soft", {"A", "B"}, kPlatformWord, kLatestRelease);
    ASSERT_TRUE(mClient.GetJson(url, tree, {}));

    EXPECT_EQ(tree.get_child("resources").front().second.get<std::string>("product_id"), "1234");
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].mUri, "/api/resources/soft/A%3BB/linux/latest");
    EXPECT_EQ(HeaderOf(requests[0], "Connection"), "Close");
    EXPECT_EQ(HeaderOf(requests[0], "Range"), "<none>");
}

TEST_F(HttpClientTest, BadJsonIsReportedWithTheParserMessage)
{
    LoopbackServer::Route reply;
    reply.mBody = R"({"resources": [ {"product_sku": )";
    mServer.Serve("/reply", reply);

    boost::property_tree::ptree tree;
    tree.put("kept", "yes");
    EXPECT_FALSE(mClient.GetJson(mServer.Url("/reply"), tree, {}));
    EXPECT_TRUE(mLog.Contains("Invalid json format Response: "));
    EXPECT_TRUE(mLog.Contains("Received:\n{\"resources\""));
    EXPECT_EQ(tree.get<std::string>("kept"), "yes");
}

TEST_F(HttpClientTest, ResourceRequestIsNeverSentWithoutTls)
{
    LoopbackServer plain(std::nullopt);
    plain.Serve("/reply", LoopbackServer::Route{200, "{}"});

    boost::property_tree::ptree tree;
    EXPECT_FALSE(mClient.GetJson(plain.Url("/reply"), tree, {}));
    EXPECT_EQ(mClient.GetStatus(), TransferStatus::RequestFailed);
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(HttpClientTest, ErrorStatusesFailAndLogTheirReply)
{
    for (const int status : {404, 500, 401})
    {
        SCOPED_TRACE(status);
        mServer.Serve("/status", LoopbackServer::Route{status, "reason " + std::to_string(status)});
        mClient.SendRequest(mServer.Url("/status"), {});
        EXPECT_FALSE(mClient.IsOk());
        EXPECT_EQ(mClient.GetStatus(), TransferStatus::RequestFailed);
        EXPECT_FALSE(mClient.HasMoreData());
        EXPECT_TRUE(mLog.Contains("Request /status failed,\n  response:\n"));
        EXPECT_TRUE(mLog.Contains("reason " + std::to_string(status)));
    }
}

TEST_F(HttpClientTest, ResumeOffsetAsksForAnOpenRange)
{
    const std::string content = MakeContent(10000);
    mServer.Serve("/file.bin", LoopbackServer::Route{200, content});

    mClient.SendRequest(mServer.Url("/file.bin"), {});
    EXPECT_EQ(ReadBody(mClient), content);

    mClient.SetResumeOffset(4096);
    mClient.SendRequest(mServer.Url("/file.bin"), {});
    ASSERT_TRUE(mClient.IsOk());
    EXPECT_EQ(mClient.GetContentLength(), 10000 - 4096);
    EXPECT_EQ(ReadBody(mClient), content.substr(4096));
    EXPECT_EQ(mClient.GetStatus(), TransferStatus::Complete);

    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(HeaderOf(requests[0], "Range"), "<none>");
    EXPECT_EQ(HeaderOf(requests[1], "Range"), "bytes=4096-");
}

TEST_F(HttpClientTest, WholeFileAnswerToARangeRestartsAtZero)
{
    const std::string content = MakeContent(10000);
    LoopbackServer::Route route{200, content};
    route.mHonourRange = false;
    mServer.Serve("/file.bin", route);

    mClient.SetResumeOffset(4096);
    mClient.SendRequest(mServer.Url("/file.bin"), {});
    ASSERT_TRUE(mClient.IsOk());
    EXPECT_EQ(mClient.GetResumeOffset(), 0);
    EXPECT_EQ(ReadBody(mClient), content);
}

TEST_F(HttpClientTest, PartialAnswerForAnotherRangeIsRefused)
{
    LoopbackServer::Route route{206, "0123456789"};
    route.mHeaders["Content-Range"] = "bytes 0-9/10";
    mServer.Serve("/file.bin", route);

    mClient.SetResumeOffset(5);
    mClient.SendRequest(mServer.Url("/file.bin"), {});
    EXPECT_FALSE(mClient.IsOk());
    EXPECT_EQ(mClient.GetStatus(), TransferStatus::RequestFailed);
}

TEST_F(HttpClientTest, RangeNotSatisfiableMeansCompleteOnlyWhenTheTotalIsTheOffset)
{
    struct Case
    {
        std::string mContentRange;
        bool mOk;
        TransferStatus mStatus;
    };
    for (const Case& test : {Case{"bytes */1000", true, TransferStatus::Complete},
                             Case{"bytes */999", false, TransferStatus::RequestFailed},
                             Case{"bytes */abc", false, TransferStatus::RequestFailed}})
    {
        SCOPED_TRACE(test.mContentRange);
        LoopbackServer::Route route{416, "out of range"};
        route.mHeaders["Content-Range"] = test.mContentRange;
        mServer.Serve("/file.bin", route);

        mClient.SetResumeOffset(1000);
        mClient.SendRequest(mServer.Url("/file.bin"), {});
        EXPECT_EQ(mClient.IsOk(), test.mOk);
        EXPECT_FALSE(mClient.HasMoreData());
        EXPECT_EQ(mClient.GetStatus(), test.mStatus);
    }
    EXPECT_TRUE(mLog.Contains("Bad response header: Content-Range: bytes */abc"));
}

TEST_F(HttpClientTest, RedirectsAreFollowedToTlsAddressesOnly)
{
    const std::string content = MakeContent(3000);
    mServer.Serve("/files/setup.zip", LoopbackServer::Route{200, content});
    LoopbackServer::Route toFile{302, "<html>moved</html>"};
    toFile.mHeaders["Location"] = mServer.Url("/files/setup.zip");
    mServer.Serve("/latest", toFile);

    mClient.SendRequest(mServer.Url("/latest"), {});
    ASSERT_TRUE(mClient.IsOk());
    EXPECT_EQ(ReadBody(mClient), content);
    EXPECT_EQ(mClient.GetExtension(), ".zip");

    LoopbackServer::Route toPlain{302, ""};
    toPlain.mHeaders["Location"] = "http://localhost:" + std::to_string(mServer.Port()) + "/files/setup.zip";
    mServer.Serve("/plain", toPlain);
    mClient.SendRequest(mServer.Url("/plain"), {});
    EXPECT_FALSE(mClient.IsOk());
    EXPECT_EQ(mClient.GetStatus(), TransferStatus::RequestFailed);

    LoopbackServer::Route loop{302, ""};
    loop.mHeaders["Location"] = "/loop";
    mServer.Serve("/loop", loop);
    const std::size_t before = mServer.Requests().size();
    mClient.SendRequest(mServer.Url("/loop"), {});
    EXPECT_FALSE(mClient.IsOk());
    EXPECT_EQ(mServer.Requests().size() - before, static_cast<std::size_t>(HttpClient::kMaxRedirects) + 1);
}

TEST_F(HttpClientTest, BodyWithoutLengthIsReadToItsEnd)
{
    const std::string content = MakeContent(50000);
    LoopbackServer::Route chunked{200, content};
    chunked.mChunked = true;
    mServer.Serve("/chunked", chunked);
    LoopbackServer::Route unsized{200, content};
    unsized.mWithoutLength = true;
    mServer.Serve("/unsized", unsized);

    for (const std::string path : {"/chunked", "/unsized"})
    {
        SCOPED_TRACE(path);
        mClient.SendRequest(mServer.Url(path), {});
        ASSERT_TRUE(mClient.IsOk());
        EXPECT_EQ(mClient.GetContentLength(), -1);
        EXPECT_EQ(ReadBody(mClient), content);
        EXPECT_EQ(mClient.GetStatus(), TransferStatus::Complete);
    }
}

TEST_F(HttpClientTest, BodyCutBeforeItsLengthIsInterrupted)
{
    LoopbackServer::Route route{200, MakeContent(50000)};
    route.mCutAfter = 20000;
    mServer.Serve("/file.bin", route);

    mClient.SendRequest(mServer.Url("/file.bin"), {});
    ASSERT_TRUE(mClient.IsOk());
    EXPECT_EQ(ReadBody(mClient).size(), 20000U);
    EXPECT_EQ(mClient.GetStatus(), TransferStatus::Interrupted);
}

TEST_F(HttpClientTest, ExtensionComesFromTheUrlOrTheSuggestedFileName)
{
    struct Case
    {
        std::string mPath;
        std::string mDisposition;
        std::string mExtension;
    };
    for (const Case& test : {Case{"/dl/installer.exe/", "", ".exe"}, Case{"", "", ""},
                             Case{"/dl/file.bin", "attachment; filename=\"setup.zip\"", ".zip"},
                             Case{"/dl/file.bin", "attachment; filename=\"my setup.zip\"", ".bin"}})
    {
        SCOPED_TRACE(test.mPath + " " + test.mDisposition);
        LoopbackServer::Route route{200, "x"};
        if (!test.mDisposition.empty())
            route.mHeaders["Content-Disposition"] = test.mDisposition;
        mServer.Serve(test.mPath.empty() ? "/" : test.mPath, route);

        mClient.SendRequest(mServer.Url(test.mPath), {});
        ASSERT_TRUE(mClient.IsOk());
        EXPECT_EQ(mClient.GetExtension(), test.mExtension);
    }
    EXPECT_EQ(mServer.Requests()[1].mUri, "/");
}

TEST_F(HttpClientTest, AddressWithoutSchemeOrInCapitalsGoesOverTls)
{
    mServer.Serve("/file.exe", LoopbackServer::Route{200, "x"});
    const std::string hostAndPath = "localhost:" + std::to_string(mServer.Port()) + "/file.exe";
    for (const std::string& url : {hostAndPath, "HTTPS://" + hostAndPath})
    {
        SCOPED_TRACE(url);
        mClient.SendRequest(url, {});
        EXPECT_TRUE(mClient.IsOk());
        EXPECT_TRUE(mClient.IsSecure());
    }
}

TEST_F(HttpClientTest, UntrustedOrMisnamedCertificateIsRefused)
{
    struct Case
    {
        TestCertificates::Leaf mLeaf;
        std::string mReason;
    };
    for (const Case& test : {Case{TestCertificates::Leaf::WrongHost, "Unacceptable certificate from localhost"},
                             Case{TestCertificates::Leaf::SelfSigned, "certificate verify failed"}})
    {
        SCOPED_TRACE(test.mReason);
        LoopbackServer server(test.mLeaf);
        server.Serve("/file.exe", LoopbackServer::Route{200, "x"});
        mClient.SendRequest(server.Url("/file.exe"), {});
        EXPECT_FALSE(mClient.IsOk());
        EXPECT_EQ(mClient.GetStatus(), TransferStatus::ConnectionFailed);
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_TRUE(mLog.Contains(test.mReason));
    }
}

TEST_F(HttpClientTest, CredentialsTravelOnlyOverTlsAndNoSecretIsLogged)
{
    mServer.Serve("/file.exe", LoopbackServer::Route{200, "x"});
    LoopbackServer plain(std::nullopt);
    plain.Serve("/file.exe", LoopbackServer::Route{200, "x"});
    const std::string secrets = "user:secret@";
    const std::string query = "?token=hidden";

    mClient.SendRequest("https://" + secrets + "localhost:" + std::to_string(mServer.Port()) + "/file.exe" + query, {});
    mClient.SendRequest("http://" + secrets + "localhost:" + std::to_string(plain.Port()) + "/file.exe" + query, {});
    mClient.SendRequest("https://" + secrets + "localhost:" + std::to_string(UnusedPort()) + "/file.exe" + query, {});

    EXPECT_EQ(HeaderOf(mServer.Requests().at(0), "Authorization"), "Basic dXNlcjpzZWNyZXQ=");
    EXPECT_EQ(mServer.Requests().at(0).mUri, "/file.exe?token=hidden");
    EXPECT_EQ(HeaderOf(plain.Requests().at(0), "Authorization"), "<none>");
    EXPECT_TRUE(mLog.Contains("Request URI: /file.exe"));
    EXPECT_TRUE(mLog.Contains("Error connecting to https://localhost:"));
    for (const std::string& line : mLog.Lines())
    {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("hidden"), std::string::npos) << line;
    }
}

TEST_F(HttpClientTest, UnreachableServerOrUnknownSchemeIsAConnectionFailure)
{
    for (const std::string& url :
         {"https://localhost:" + std::to_string(UnusedPort()) + "/file.exe", std::string("ftp://localhost/file.exe")})
    {
        SCOPED_TRACE(url);
        mClient.SendRequest(url, {});
        EXPECT_FALSE(mClient.IsOk());
        EXPECT_EQ(mClient.GetStatus(), TransferStatus::ConnectionFailed);
        EXPECT_FALSE(mClient.HasMoreData());
    }
}
} // namespace
} // namespace Brevoni::UpdateManager::Testing
