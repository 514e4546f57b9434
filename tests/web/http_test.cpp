#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "loopbackserver.h"
#include "store/dynamicfile.h"
#include "store/fileobj.h"
#include "web/internetsupport.h"

namespace ks {
namespace {

using test::httpAnswer;
using test::LoopbackServer;
using test::sendAll;

std::string requestLine(const std::string& head) {
  return head.substr(0, head.find("\r\n"));
}

bool hasHeader(const std::string& head, const std::string& header) {
  return head.find("\r\n" + header + "\r\n") != std::string::npos;
}

class Http : public ::testing::Test {
 protected:
  // Loopback requests never go through a proxy the environment may name.
  void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }
};

TEST_F(Http, LargeBodyArrivesWholeAndInOrder) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += static_cast<char>(i % 251);
  LoopbackServer server([&](LoopbackServer&, int fd, const std::string&) {
    const std::string answer = httpAnswer(200, body);
    for (size_t at = 0; at < answer.size(); at += 700) sendAll(fd, answer.substr(at, 700));
  });
  std::string target = "kept:";
  const std::string url = "http://ann:secret@127.0.0.1:" + std::to_string(server.port()) + "/f.bin";
  EXPECT_EQ(FetchUrl(url, false, target), 200);
  EXPECT_EQ(target, "kept:" + body);
  const std::string head = server.heads().at(0);
  EXPECT_EQ(requestLine(head), "GET /f.bin HTTP/1.0");
  EXPECT_EQ(head.find("Authorization"), std::string::npos);  // credentials are never sent
  EXPECT_EQ(head.find("User-Agent"), std::string::npos);
  EXPECT_EQ(head.find("no-cache"), std::string::npos);
}

TEST_F(Http, NotFoundLeavesTheTargetAlone) {
  LoopbackServer server([](LoopbackServer&, int fd, const std::string&) {
    sendAll(fd, httpAnswer(404, std::string(3000, 'e')));
  });
  std::string target = "old";
  EXPECT_EQ(FetchUrl(server.url("/missing.cnt"), true, target), 404);
  EXPECT_EQ(target, "old");
  const std::string head = server.heads().at(0);
  EXPECT_TRUE(hasHeader(head, "Pragma: no-cache")) << head;
  EXPECT_TRUE(hasHeader(head, "Cache-Control: no-cache")) << head;
}

TEST_F(Http, DataFolderStepsAreRemoved) {
  LoopbackServer server(
      [](LoopbackServer&, int fd, const std::string&) { sendAll(fd, httpAnswer(200, "x")); });
  std::string target;
  EXPECT_EQ(FetchUrl(server.url("/a/data/../b.txt"), false, target), 200);
  EXPECT_EQ(FetchUrl(server.url("/data/x.txt"), false, target), 200);
  EXPECT_EQ(FetchUrl(server.url("/c/../d.txt"), false, target), 200);
  const auto heads = server.heads();
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(requestLine(heads[0]), "GET /a/b.txt HTTP/1.0");
  EXPECT_EQ(requestLine(heads[1]), "GET /data/x.txt HTTP/1.0");
  EXPECT_EQ(requestLine(heads[2]), "GET /c/../d.txt HTTP/1.0");  // sent as written
  EXPECT_EQ(requestAddress("http://h/data/x/data/../data/../y"), "http://h/data/x/y");
}

TEST_F(Http, CutOrStalledBodiesAreFailures) {
  LoopbackServer server([](LoopbackServer& self, int fd, const std::string& head) {
    if (head.find("/cut") != std::string::npos) {
      sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(2000, 'c'));
      return;  // the connection closes half-way
    }
    sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(100, 's'));
    for (int i = 0; i < 100 && !self.stopping(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  std::string target = "old";
  EXPECT_EQ(FetchUrl(server.url("/cut"), false, target), 0);
  EXPECT_EQ(target, "old");
  HttpTimeouts quick;
  quick.stallSeconds = 1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FetchUrl(server.url("/stall"), false, target, quick), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(target, "old");
}

TEST_F(Http, AddressesThatCannotBeRequested) {
  std::string target;
  EXPECT_EQ(FetchUrl("not an address", false, target), 0);
  EXPECT_EQ(FetchUrl("ftp://127.0.0.1/x", false, target), 0);
  EXPECT_EQ(FetchUrl("file:///etc/hostname", false, target), 0);
  EXPECT_EQ(FetchUrl("http://127.0.0.1:1/" + std::string(2100, 'a'), false, target), 0);
  // A port nobody listens on: refused at once.
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(probe);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(
      FetchUrl("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x", false, target),
      0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(target.empty());
}

TEST_F(Http, ServerThatNeverAcceptsTimesOutAfterFiveSeconds) {
  // A listener with a full accept queue drops new connection attempts.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string target = "old";
  const auto start = std::chrono::steady_clock::now();
  const int status =
      FetchUrl("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x", false, target);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(target, "old");
  EXPECT_GE(took, std::chrono::milliseconds(4500));
  EXPECT_LT(took, std::chrono::milliseconds(9000));
  for (int fd : fillers) ::close(fd);
  ::close(listener);
}

TEST_F(Http, StoresAndDataFilesOpenWebAddresses) {
  installHttpFetcher();
  LoopbackServer server([](LoopbackServer&, int fd, const std::string& head) {
    if (head.find("/Policy.dyn") != std::string::npos) {
      sendAll(fd, httpAnswer(200, "Sounds=1\r\nwpm_length=6\r\n"));
    } else if (head.find("/eng.cnt") != std::string::npos) {
      sendAll(fd, httpAnswer(200, "$version=3\r\nname=English\r\n"));
    } else {
      sendAll(fd, httpAnswer(404, "no"));
    }
  });
  TDynamicFile store;
  ASSERT_EQ(store.Open(server.url("/Policy.dyn"), omUrl), 1);
  int32_t w = 0;
  EXPECT_EQ(store.ReadInteger("WPM_LENGTH", w), 1);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(store.Open(server.url("/none.dyn"), omUrl), -1);

  TStreamFile course;
  ASSERT_EQ(course.OpenStream(server.url("/lessons/data/../eng.cnt")), fsOk);
  EXPECT_EQ(course.version(), "3");
  std::string line;
  ASSERT_TRUE(course.ReadLineText(line));
  EXPECT_EQ(line, "name=English");

  const auto heads = server.heads();
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_TRUE(hasHeader(heads[0], "Pragma: no-cache"));  // stores always ask for a fresh copy
  EXPECT_EQ(requestLine(heads[2]), "GET /lessons/eng.cnt HTTP/1.0");
  EXPECT_EQ(heads[2].find("no-cache"), std::string::npos);
  setUrlFetcher(nullptr);
}

}  // namespace
}  // namespace ks
