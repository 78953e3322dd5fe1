/*
 * Takes ContentStore through its whole round: a bundle is downloaded into the Content folder,
 * listed by UpdateCatalogues, and then read by address from the catalogue. LocalHttpServer answers
 * the downloads inside the test, and LogCapture shows what the store reported. Two steps do not
 * happen by themselves: download progress reaches the caller when messages are delivered, by hand
 * or by a runtime frame, and a new bundle is missing from the catalogue until catalogues are
 * updated.
 */
#include "platform/assets/content_store.h"

#include <gtest/gtest.h>

#include "platform/assets/content_bundle.h"
#include "platform/assets/local_http_server.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/prefs/temp_folder.h"

namespace sh {
namespace {

using test::LocalHttpServer;

// An encoding failure is recorded with EXPECT because ASSERT needs a function that returns void;
// the test then goes on with an empty string.
std::string BundleBytes(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<BundleEntry> entries;
  for (const auto& [name, text] : files) entries.push_back({name, {text.begin(), text.end()}});
  std::string error;
  auto bytes = EncodeBundle(entries, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Built afresh for each test. capture_ is initialised from log_, so it has to be declared after
// it, and it is then destroyed first.
class ContentStoreTest : public ::testing::Test {
 protected:
  test::TempFolder data_;
  Log log_;
  LogCapture capture_{log_};
};

TEST_F(ContentStoreTest, LocalCopiesLiveInTheContentFolderUnderTheAddressFileName) {
  ContentStore store(data_.Path(), log_);
  EXPECT_EQ(store.Folder(), data_.Path() / "Content");
  EXPECT_TRUE(std::filesystem::is_directory(store.Folder()));
  EXPECT_EQ(store.LocalCopyPath("https://cdn.example.com/v1/scenes.bundle"),
            store.Folder() / "scenes.bundle");
  EXPECT_FALSE(store.HasLocalCopy("https://cdn.example.com/v1/scenes.bundle"));
  test::WriteFile(store.Folder() / "scenes.bundle", "x");
  // The file is found under another path as well: only the last part of the address names it, so
  // two addresses that end alike share one local copy.
  EXPECT_TRUE(store.HasLocalCopy("https://cdn.example.com/other/path/scenes.bundle"));

  // %2F stands for a slash and %2e%2e for "..", so escapes must not get a name past the check; the
  // third address ends in no name at all. Each is tried twice below but must be logged once.
  for (const char* hostile : {"https://cdn.example.com/..%2Fprefs.db", "https://cdn.example.com/%2e%2e",
                              "https://cdn.example.com/"}) {
    EXPECT_FALSE(store.LocalCopyPath(hostile)) << hostile;
    EXPECT_EQ(store.Download(hostile), nullptr) << hostile;
  }
  // One error per refused address, each naming it.
  ASSERT_EQ(capture_.Messages().size(), 3u);
  for (const LogMessage& m : capture_.Messages()) {
    EXPECT_EQ(m.level, LogLevel::Error);
    EXPECT_NE(m.text.find("does not end in a file name that can be stored"), std::string::npos) << m.text;
  }
  EXPECT_TRUE(capture_.ContainsFragment("https://cdn.example.com/..%2Fprefs.db"));
}

TEST_F(ContentStoreTest, LeftoversOfUnfinishedDownloadsAreRemovedAtStart) {
  // Has to exist before the store is constructed, since the clean-up happens in the constructor.
  test::WriteFile(data_.Path() / "Content" / "scenes.bundle.partial-a1b2c3", "half");
  test::WriteFile(data_.Path() / "Content" / "shaders.bundle", "whole");
  ContentStore store(data_.Path(), log_);
  EXPECT_FALSE(std::filesystem::exists(store.Folder() / "scenes.bundle.partial-a1b2c3"));
  EXPECT_EQ(test::ReadFile(store.Folder() / "shaders.bundle"), "whole");
}

TEST_F(ContentStoreTest, CatalogueListsEveryAcceptedBundleAndRefusesHostileOnes) {
  ContentStore store(data_.Path(), log_);
  test::WriteFile(store.Folder() / "a-scenes.bundle", BundleBytes({{"Scenes/Attic.json", "attic"},
                                                                   {"Scenes/Cellar.json", "cellar"},
                                                                   {"Scenes/Deep/Nested.json", "nested"}}));
  test::WriteFile(store.Folder() / "b-shaders.bundle",
                  BundleBytes({{"Shaders/lit.glsl", "lit"}, {"Scenes/Attic.json", "second attic"}}));
  // Safe entries do not make a hostile bundle usable: it is left out whole.
  std::string hostile = BundleBytes({{"Scenes/Hall.json", "hall"}, {"Scenes/X.json", "x"}});
  // Both names are 13 characters long, so the stored name length and everything after it stay
  // correct and the name is the sole fault. It is patched in afterwards because EncodeBundle would
  // refuse to write it.
  hostile.replace(hostile.find("Scenes/X.json"), 13, "../../prefs.d");
  test::WriteFile(store.Folder() / "c-hostile.bundle", hostile);
  // Written after the store was constructed, which would have removed it. UpdateCatalogues has to
  // pass it over without a log message.
  test::WriteFile(store.Folder() / "d.bundle.partial-zzzzzz", "unfinished");

  EXPECT_FALSE(store.Catalogue().Contains("Scenes/Attic")) << "nothing before catalogues are updated";
  store.UpdateCatalogues();
  const ContentCatalogue& catalogue = store.Catalogue();
  // Addresses drop the extension and come sorted, with Scenes/Attic listed once although two
  // bundles have it.
  EXPECT_EQ(catalogue.Addresses(),
            (std::vector<std::string>{"Scenes/Attic", "Scenes/Cellar", "Scenes/Deep/Nested", "Shaders/lit"}));
  // Direct entries only: Scenes/Deep/Nested lies one folder further down and is left out.
  EXPECT_EQ(catalogue.AddressesIn("Scenes"), (std::vector<std::string>{"Scenes/Attic", "Scenes/Cellar"}));
  EXPECT_EQ(catalogue.AddressesIn("Scenes/"), catalogue.AddressesIn("Scenes"));
  EXPECT_EQ(catalogue.Bundles().size(), 2u);
  EXPECT_FALSE(catalogue.Contains("Scenes/Hall"));

  std::string error;
  EXPECT_EQ(Text(catalogue.Read("Scenes/Attic", &error)), "attic")
      << "the first bundle by name keeps an address";
  EXPECT_EQ(catalogue.Find("Shaders/lit")->entryName, "Shaders/lit.glsl");
  EXPECT_FALSE(catalogue.Read("Scenes/Missing", &error));
  EXPECT_NE(error.find("Scenes/Missing"), std::string::npos);

  EXPECT_TRUE(capture_.Contains(LogLevel::Warning,
                                "Content: \"Scenes/Attic.json\" in b-shaders.bundle is already provided by "
                                "a-scenes.bundle; the first one is used."));
  EXPECT_TRUE(
      capture_.ContainsFragment("c-hostile.bundle refused: entry name \"../../prefs.d\" leaves the content "
                                "folder; none of it is used."));
  EXPECT_FALSE(capture_.ContainsFragment("partial"));
}

TEST_F(ContentStoreTest, DownloadedBundleIsPolledOnTheFrameStepAndThenCatalogued) {
  LocalHttpServer server;
  server.Add("/v1/scenes.bundle", {200, BundleBytes({{"Scenes/Haunted.json", R"({"objects":[]})"}}),
                                   LocalHttpServer::Ending::Whole, ""});
  ContentStore store(data_.Path(), log_);
  std::shared_ptr<HttpDownload> download = store.Download(server.Url("/v1/scenes.bundle"));
  ASSERT_NE(download, nullptr);
  int finishedCount = 0;
  download->finished.Add([&](DownloadState) { ++finishedCount; });
  // Nothing moves between frame steps: only the store's message step hands progress over.
  for (int frame = 0; frame < 400 && !download->IsDone(); ++frame) {
    // Waits of up to 50 ms over at most 400 passes bound the loop to about 20 seconds, so a stuck
    // download fails the test and does not hang it.
    download->WaitForNews(std::chrono::milliseconds(50));
    // Checked between the wait and the delivery: even when the transfer is over, the event must
    // not fire until DeliverMessages hands it on.
    EXPECT_EQ(finishedCount, 0);
    store.DeliverMessages();
  }
  ASSERT_TRUE(download->IsDone());
  EXPECT_EQ(download->State(), DownloadState::Succeeded) << download->Error();
  EXPECT_EQ(finishedCount, 1);
  EXPECT_TRUE(store.HasLocalCopy(server.Url("/v1/scenes.bundle")));

  store.UpdateCatalogues();
  std::string error;
  EXPECT_EQ(Text(store.Catalogue().Read("Scenes/Haunted", &error)), R"({"objects":[]})") << error;
}

TEST(ContentStoreInRuntime, TheFrameLoopDeliversDownloadProgress) {
  test::TempFolder data;
  LocalHttpServer server;
  server.Add("/shaders.bundle", {200, BundleBytes({{"Shaders/lit.glsl", "void main() {}"}}),
                                 LocalHttpServer::Ending::Whole, ""});
  Runtime runtime("content");
  {
    // The inner scope destroys the store before the runtime, so the last frame runs without it and
    // Of() has to answer null.
    ContentStore store(runtime, data.Path());
    EXPECT_EQ(ContentStore::Of(runtime), &store);
    std::shared_ptr<HttpDownload> download = store.Download(server.Url("/shaders.bundle"));
    ASSERT_NE(download, nullptr);
    for (int frame = 0; frame < 400 && !download->IsDone(); ++frame) {
      download->WaitForNews(std::chrono::milliseconds(50));
      runtime.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(download->State(), DownloadState::Succeeded) << download->Error();
    EXPECT_TRUE(store.HasLocalCopy(server.Url("/shaders.bundle")));
  }
  EXPECT_EQ(ContentStore::Of(runtime), nullptr);
  runtime.Frame(1.0f / 60.0f);  // a store that is gone is no longer stepped
}

TEST_F(ContentStoreTest, FailedDownloadIsLoggedOnceWithoutCredentials) {
  LocalHttpServer server;
  ContentStore store(data_.Path(), log_);
  std::string url = server.Url("/v1/missing.bundle");
  // Puts a user name and password in front of the host. If the server's address lacked this text,
  // find would give npos and insert would throw.
  url.insert(url.find("127.0.0.1"), "ann:hunter2@");
  std::shared_ptr<HttpDownload> download = store.Download(url + "?key=s3cret");
  ASSERT_NE(download, nullptr);
  for (int frame = 0; frame < 400 && !download->IsDone(); ++frame) {
    download->WaitForNews(std::chrono::milliseconds(50));
    store.DeliverMessages();
  }
  // One more delivery after the download has ended, so that a repeated log line would show in the
  // count below.
  store.DeliverMessages();
  ASSERT_EQ(download->State(), DownloadState::Failed);
  EXPECT_EQ(capture_.Count(LogLevel::Warning, "Content: " + download->Error()), 1);
  EXPECT_FALSE(capture_.ContainsFragment("hunter2"));
  EXPECT_FALSE(capture_.ContainsFragment("s3cret"));
  EXPECT_FALSE(store.HasLocalCopy(url));
}

}  // namespace
}  // namespace sh
