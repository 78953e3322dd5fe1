#include "platform/assets/http_download.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/assets/local_http_server.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

using test::LocalHttpServer;

// The worker runs on its own; this waits for its news (never on a clock for the result itself:
// the timeout only keeps a broken build from hanging the test run).
bool PollUntil(HttpDownload& download, const std::function<bool()>& condition) {
  for (int i = 0; i < 400; ++i) {
    download.Poll();
    if (condition()) return true;
    download.WaitForNews(std::chrono::milliseconds(50));
  }
  return false;
}

bool PollUntilDone(HttpDownload& download) {
  return PollUntil(download, [&] { return download.IsDone(); });
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HttpDownload, BodyArrivesWholeWithProgressDeliveredOnTheFrameThread) {
  test::TempFolder dir;
  LocalHttpServer server;
  const std::string body = RandomBytes(400000, 1);
  server.Add("/content/shared.bundle", {200, body, LocalHttpServer::Ending::HoldHalfway, ""});
  const std::filesystem::path destination = dir.Path() / "shared.bundle";

  HttpDownload download(server.Url("/content/shared.bundle"), destination);
  std::vector<float> progressSeen;
  std::vector<DownloadState> finishes;
  const std::thread::id frameThread = std::this_thread::get_id();
  bool allOnFrameThread = true;
  download.progressed.Add([&](float p) {
    progressSeen.push_back(p);
    allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
  });
  download.finished.Add([&](DownloadState s) {
    finishes.push_back(s);
    allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
  });

  // Half the body is in: progress shows it, the destination does not exist yet.
  ASSERT_TRUE(PollUntil(download, [&] { return download.Progress() >= 0.5f; }));
  EXPECT_FALSE(download.IsDone());
  EXPECT_LT(download.Progress(), 1.0f);
  EXPECT_FALSE(std::filesystem::exists(destination));
  ASSERT_EQ(FilesIn(dir.Path()).size(), 1u);
  EXPECT_NE(FilesIn(dir.Path())[0].find(HttpDownload::kPartialMarker), std::string::npos);

  server.Release();
  ASSERT_TRUE(PollUntilDone(download));
  EXPECT_EQ(download.State(), DownloadState::Succeeded) << download.Error();
  EXPECT_EQ(download.Progress(), 1.0f);
  EXPECT_EQ(test::ReadFile(destination), body);
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"shared.bundle"});

  ASSERT_FALSE(progressSeen.empty());
  EXPECT_TRUE(std::is_sorted(progressSeen.begin(), progressSeen.end()));
  EXPECT_EQ(progressSeen.back(), 1.0f);
  EXPECT_EQ(finishes, std::vector<DownloadState>{DownloadState::Succeeded});
  EXPECT_TRUE(allOnFrameThread);
  download.Poll();
  EXPECT_EQ(finishes.size(), 1u) << "finished is raised once";
}

TEST(HttpDownload, FailedTransfersLeaveNoFileAndKeepAnEarlierCopy) {
  LocalHttpServer server;
  const std::string body = RandomBytes(200000, 2);
  server.Add("/dropped", {200, body, LocalHttpServer::Ending::DropHalfway, ""});
  server.Add("/dropped-chunked", {200, body, LocalHttpServer::Ending::DropChunked, ""});
  server.Add("/error", {500, "boom", LocalHttpServer::Ending::Whole, ""});
  server.Add("/to-file", {302, "", LocalHttpServer::Ending::Whole, "Location: file:///etc/hostname\r\n"});
  server.Add("/big", {200, body, LocalHttpServer::Ending::Whole, ""});

  struct Case {
    const char* what;
    std::string url;
    std::string expectedFragment;
    DownloadLimits limits;
  };
  DownloadLimits small;
  small.maxBytes = 1000;
  const Case cases[] = {
      {"connection dropped", server.Url("/dropped"), "partial file", {}},
      {"chunked body dropped", server.Url("/dropped-chunked"), "partial file", {}},
      {"server error", server.Url("/error"), "error: 500", {}},
      {"missing", server.Url("/nothing-here"), "error: 404", {}},
      {"redirect to a local file", server.Url("/to-file"), "Unsupported protocol", {}},
      {"TLS with a peer that speaks none",
       "https://127.0.0.1:" + std::to_string(server.Port()) + "/big",
       "SSL",
       {}},
      {"larger than allowed", server.Url("/big"), "larger than 1000 bytes", small},
      {"not a web address", "file:///etc/hostname", "Unsupported protocol", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder dir;
    HttpDownload fresh(c.url, dir.Path() / "x.bundle", c.limits);
    ASSERT_TRUE(PollUntilDone(fresh));
    EXPECT_EQ(fresh.State(), DownloadState::Failed);
    EXPECT_NE(fresh.Error().find(c.expectedFragment), std::string::npos) << fresh.Error();
    EXPECT_TRUE(FilesIn(dir.Path()).empty());

    // An earlier complete copy is not touched by a failed attempt.
    test::WriteFile(dir.Path() / "x.bundle", "earlier copy");
    HttpDownload again(c.url, dir.Path() / "x.bundle", c.limits);
    ASSERT_TRUE(PollUntilDone(again));
    EXPECT_EQ(again.State(), DownloadState::Failed);
    EXPECT_EQ(test::ReadFile(dir.Path() / "x.bundle"), "earlier copy");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"x.bundle"});
  }
}

TEST(HttpDownload, RedirectsBetweenWebAddressesAreFollowed) {
  test::TempFolder dir;
  LocalHttpServer server;
  server.Add("/old/scenes.bundle",
             {301, "", LocalHttpServer::Ending::Whole, "Location: /new/scenes.bundle\r\n"});
  server.Add("/new/scenes.bundle", {200, "scene bytes", LocalHttpServer::Ending::Whole, ""});
  HttpDownload download(server.Url("/old/scenes.bundle"), dir.Path() / "scenes.bundle");
  ASSERT_TRUE(PollUntilDone(download));
  EXPECT_EQ(download.State(), DownloadState::Succeeded) << download.Error();
  EXPECT_EQ(test::ReadFile(dir.Path() / "scenes.bundle"), "scene bytes");
}

TEST(HttpDownload, CancellingOrDroppingMidTransferLeavesNoFile) {
  LocalHttpServer server;
  server.Add("/held", {200, RandomBytes(300000, 3), LocalHttpServer::Ending::HoldHalfway, ""});
  test::TempFolder dir;
  {
    HttpDownload cancelled(server.Url("/held"), dir.Path() / "a.bundle");
    ASSERT_TRUE(PollUntil(cancelled, [&] { return cancelled.Progress() > 0.0f; }));
    cancelled.Cancel();
    ASSERT_TRUE(PollUntilDone(cancelled));
    EXPECT_EQ(cancelled.State(), DownloadState::Cancelled);
  }
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  {
    HttpDownload dropped(server.Url("/held"), dir.Path() / "b.bundle");
    ASSERT_TRUE(PollUntil(dropped, [&] { return dropped.Progress() > 0.0f; }));
  }  // destroyed while the server still holds the rest back
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
  EXPECT_EQ(server.RequestCount("/held"), 2);
}

// Runs `args` with its standard output on a pipe; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, int* stdoutFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  *stdoutFd = fds[0];
  return pid;
}

int RunToEnd(const std::vector<std::string>& args) {
  int out = -1;
  pid_t pid = Spawn(args, &out);
  if (pid < 0) return -1;
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A real TLS server with a self-signed certificate (openssl s_server on a port the system picks).
class UntrustedTlsServer {
 public:
  explicit UntrustedTlsServer(const std::filesystem::path& folder) {
    const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
    if (RunToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                  "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"}) != 0) {
      return;
    }
    int out = -1;
    pid_ = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key", key, "-www"}, &out);
    if (pid_ < 0) return;
    // It names the port it took on a line "ACCEPT 127.0.0.1:<port>".
    FILE* text = fdopen(out, "r");
    char line[256];
    while (text && std::fgets(line, sizeof line, text)) {
      unsigned port = 0;
      if (std::sscanf(line, "ACCEPT 127.0.0.1:%u", &port) == 1) {
        port_ = static_cast<int>(port);
        break;
      }
    }
    if (text) std::fclose(text);
  }
  ~UntrustedTlsServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  UntrustedTlsServer(const UntrustedTlsServer&) = delete;
  UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(HttpDownload, TlsPeerWithAnUntrustedCertificateIsRefused) {
  test::TempFolder dir;
  UntrustedTlsServer server(dir.Path());
  if (server.Port() == 0) GTEST_SKIP() << "openssl could not start a TLS server here";
  const std::filesystem::path destination = dir.Path() / "content" / "shaders.bundle";
  std::filesystem::create_directories(destination.parent_path());
  HttpDownload download("https://127.0.0.1:" + std::to_string(server.Port()) + "/shaders.bundle",
                        destination);
  ASSERT_TRUE(PollUntilDone(download));
  EXPECT_EQ(download.State(), DownloadState::Failed);
  // The handshake itself works (the peer speaks TLS); only the certificate check stops it.
  EXPECT_NE(download.Error().find("certificate"), std::string::npos) << download.Error();
  EXPECT_TRUE(FilesIn(destination.parent_path()).empty());
}

TEST(DownloadAddress, FileNameIsTheLastSegmentAndNeverAPath) {
  struct Case {
    const char* url;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"https://cdn.example.com/content/shaders.bundle", "shaders.bundle"},
      {"https://cdn.example.com/a/b/scenes.bundle?v=3#top", "scenes.bundle"},
      {"https://cdn.example.com/a/my%20scenes.bundle", "my scenes.bundle"},
      {"https://cdn.example.com/a/..%2F..%2Fprefs.db", std::nullopt},
      {"https://cdn.example.com/a/%2e%2e", std::nullopt},
      {"https://cdn.example.com/a/..", std::nullopt},
      {"https://cdn.example.com/a/.hidden", std::nullopt},
      {"https://cdn.example.com/a/b%5Cc", std::nullopt},
      {"https://cdn.example.com/a/x%00y", std::nullopt},
      {"https://cdn.example.com/a/bad%zz", std::nullopt},
      {"https://cdn.example.com/", std::nullopt},
      {"https://cdn.example.com/a/x.bundle.partial-abc123", std::nullopt},
      {"not an address", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = FileNameOfAddress(c.url);
    EXPECT_EQ(got, c.name) << c.url;
  }
}

// Redirects from a secure address stay secure; a plain one may move up to TLS.
TEST(DownloadAddress, RedirectsFromASecureAddressMayNotDropTls) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"https://cdn.example.com/content/shaders.bundle", "https"},
      {"HTTPS://cdn.example.com/content/shaders.bundle", "https"},
      {"http://cdn.example.com/content/shaders.bundle", "http,https"},
      {"Http://127.0.0.1:8080/x.bundle", "http,https"},
      {"not an address", "https"},
      {"", "https"},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(RedirectProtocolsFor(url), allowed) << url;
}

TEST(DownloadAddress, LogFormDropsCredentialsAndQuery) {
  std::string shown = AddressForLog("https://ann:hunter2@cdn.example.com/c/x.bundle?token=s3cret#frag");
  EXPECT_EQ(shown, "https://cdn.example.com/c/x.bundle");
}

}  // namespace
}  // namespace sh
