/*
 * Tests the preference store that loads preferences.json from the application support folder,
 * shows the keys that carry the "vandrel." prefix without that prefix, and writes changes back to
 * the file. Each test resets the store, prepares the file by hand, awaits init by pumping the main
 * loop, and then compares the in-memory view with what is on disk. A write returns a task: its
 * value can be read as soon as the call returns, and the file is checked once the task has been
 * pumped to completion. Two tests start a separate writer program that shares the folder through a
 * common application identifier, to check a killed writer and two processes writing at once.
 */
#include "app/services/app_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files/application_support.h"
#include "platform/files/atomic_file.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_data_home.h"

// Passed to posix_spawn so the writer child inherits this process's environment.
extern char** environ;

namespace vandrelle {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using testkit::pumpWait;

class AppStorageTest : public ::testing::Test {
 protected:
  // Resetting on both sides means every test starts with, and leaves behind, a store that has not
  // loaded.
  void SetUp() override { AppStorage::resetForTesting(); }
  void TearDown() override { AppStorage::resetForTesting(); }

  std::filesystem::path file() const { return home_.supportDirectory() / "preferences.json"; }
  void writeFile(const std::string& text) const {
    // The stream truncates the file and writes every byte of the string, embedded NULs included;
    // the cases with text after the object rely on this.
    std::ofstream(file()) << text;
  }
  // Parses into an order-keeping object type, so the parsed object keeps the file's key order.
  nlohmann::ordered_json readFile() const { return nlohmann::ordered_json::parse(readWholeFile(file())); }

  testkit::TempDataHome home_;
};

// Runs the preference writer program with `arguments` after its path; its
// standard output goes to `outputFd` when given.
pid_t startWriterChild(std::vector<std::string> arguments, int outputFd = -1, int unusedFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file actions run in the child before its program starts; here they make the pipe's write
  // end its standard output.
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  // Closing the read end in the child leaves it holding no copy of that end.
  if (unusedFd >= 0) posix_spawn_file_actions_addclose(&actions, unusedFd);
  // The program path becomes argv[0]. The char pointers point into `arguments`, which lives until
  // after posix_spawn has returned.
  arguments.insert(arguments.begin(), PREFERENCE_WRITER_CHILD);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  // exec-style argument lists must end with a null pointer.
  argv.push_back(nullptr);
  pid_t child = 0;
  const int result = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn is recorded here but does not stop the test; callers ASSERT that the returned
  // pid is positive.
  EXPECT_EQ(0, result) << "cannot start " << argv[0];
  return child;
}

// Points this process at the folder a child with `identifier` uses, until the end of the scope.
class SharedIdentifier {
 public:
  explicit SharedIdentifier(const std::string& identifier) { setApplicationId(identifier); }
  // The destructor calls setApplicationId again, so the change lasts only for the scope.
  ~SharedIdentifier() { setApplicationId(""); }
  SharedIdentifier(const SharedIdentifier&) = delete;
  SharedIdentifier& operator=(const SharedIdentifier&) = delete;
};

// `levels` arrays one inside the other around a number.
std::string nestedArrays(std::size_t levels) {
  // For example, 3 gives [[[1]]].
  return std::string(levels, '[') + "1" + std::string(levels, ']');
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
  // Masks off the file-type bits and keeps only the permission bits, so a regular file with owner
  // read and write compares equal to 0600u.
  return info.st_mode & 0777;
}

// Before init, reads give nothing, and every write returns a task that is already ready without
// touching memory or the file. After init only the value from the file is present.
TEST_F(AppStorageTest, BeforeInitReadsGiveNothingAndWritesAreDropped) {
  writeFile(R"({"vandrel.theme_mode":"ThemeMode.dark"})");
  EXPECT_FALSE(AppStorage::getString("theme_mode"));
  EXPECT_TRUE(AppStorage::getAllPreferences().empty());

  auto write = AppStorage::setString("sync_paused", "true");
  EXPECT_TRUE(write.isReady());
  EXPECT_FALSE(AppStorage::getString("sync_paused"));
  EXPECT_TRUE(AppStorage::remove("theme_mode").isReady());
  EXPECT_TRUE(AppStorage::setAllPreferences({{"a", "b"}}).isReady());

  pumpWait(AppStorage::init());
  EXPECT_EQ("ThemeMode.dark", AppStorage::getString("theme_mode"));
  EXPECT_FALSE(AppStorage::getString("sync_paused"));
  EXPECT_FALSE(AppStorage::getString("a"));
}

TEST_F(AppStorageTest, WriteIsSeenAtOnceAndReachesTheFile) {
  pumpWait(AppStorage::init());
  // The value can be read before the write task finishes; the file is compared only after it has
  // finished.
  auto write = AppStorage::setString("user_base_currency", "CHF");
  EXPECT_EQ("CHF", AppStorage::getString("user_base_currency"));
  pumpWait(write);
  EXPECT_EQ(nlohmann::ordered_json({{"vandrel.user_base_currency", "CHF"}}), readFile());

  // Resetting and loading again shows that the value comes from disk, not from memory.
  AppStorage::resetForTesting();
  pumpWait(AppStorage::init());
  EXPECT_EQ("CHF", AppStorage::getString("user_base_currency"));
}

TEST_F(AppStorageTest, LoadKeepsOnlyPrefixedKeysInFileOrderAndPreservesTheRest) {
  // Non-string values come back as their JSON text: true as "true", 1.5 as "1.5", and the array in
  // compact form. The key without the prefix is hidden but survives on disk, and the boolean stays
  // a boolean in the file.
  writeFile(R"({"vandrel.b":"1","other":"x","vandrel.a":true,"vandrel.n":1.5,"vandrel.l":[1,"x"]})");
  pumpWait(AppStorage::init());
  EXPECT_EQ((Entries{{"b", "1"}, {"a", "true"}, {"n", "1.5"}, {"l", R"([1,"x"])"}}),
            AppStorage::getAllPreferences());
  EXPECT_FALSE(AppStorage::getString("other"));
  EXPECT_EQ("true", AppStorage::getString("a"));

  pumpWait(AppStorage::setString("c", "new"));
  // Updating b keeps it in first place, while the new key c goes last.
  pumpWait(AppStorage::setString("b", "2"));
  EXPECT_EQ((Entries{{"b", "2"}, {"a", "true"}, {"n", "1.5"}, {"l", R"([1,"x"])"}, {"c", "new"}}),
            AppStorage::getAllPreferences());
  const auto onDisk = readFile();
  EXPECT_EQ("x", onDisk.at("other"));
  EXPECT_EQ(true, onDisk.at("vandrel.a"));
  EXPECT_EQ("new", onDisk.at("vandrel.c"));
}

TEST_F(AppStorageTest, SecondInitDoesNotReload) {
  writeFile(R"({"vandrel.k":"first"})");
  pumpWait(AppStorage::init());
  writeFile(R"({"vandrel.k":"second"})");
  // A second init after a successful one is ready at once and does not read the file again.
  auto again = AppStorage::init();
  EXPECT_TRUE(again.isReady());
  pumpWait(again);
  EXPECT_EQ("first", AppStorage::getString("k"));
}

TEST_F(AppStorageTest, ConcurrentFirstCallsShareOneLoad) {
  writeFile(R"({"vandrel.k":"v"})");
  // Both inits are started before any pumping, so the second shares the load that is already in
  // flight.
  auto first = AppStorage::init();
  auto second = AppStorage::init();
  pumpWait(second);
  pumpWait(first);
  EXPECT_EQ("v", AppStorage::getString("k"));
}

TEST_F(AppStorageTest, CorruptFileFailsInitAndIsLeftAsItIs) {
  const std::string corrupt = R"({"vandrel.k":"trunc)";
  const std::string notAnObject = R"(["vandrel.k"])";
  for (const auto& text : {corrupt, notAnObject}) {
    AppStorage::resetForTesting();
    writeFile(text);
    try {
      pumpWait(AppStorage::init());
      ADD_FAILURE() << "init succeeded on " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(file().string())) << error.what();
    }
    EXPECT_FALSE(AppStorage::getString("k")) << text;
    // A write after a failed load is refused, so the bad file is never overwritten.
    EXPECT_THROW(pumpWait(AppStorage::setString("k", "overwritten")), std::runtime_error) << text;
    EXPECT_EQ(text, readWholeFile(file()));
  }
  // Once the file is mended, a new init loads it.
  writeFile(R"({"vandrel.k":"mended"})");
  // There is no reset before this init: a failed load does not stick, and the next init reads the
  // file again.
  pumpWait(AppStorage::init());
  EXPECT_EQ("mended", AppStorage::getString("k"));
}

TEST_F(AppStorageTest, EmptyOrMissingFileIsAnEmptyStore) {
  pumpWait(AppStorage::init());
  EXPECT_TRUE(AppStorage::getAllPreferences().empty());
  AppStorage::resetForTesting();
  // An empty file loads just like a missing one.
  writeFile("");
  pumpWait(AppStorage::init());
  EXPECT_TRUE(AppStorage::getAllPreferences().empty());
}

TEST_F(AppStorageTest, LastOfManyUnawaitedWritesWinsOnDisk) {
  pumpWait(AppStorage::init());
  std::vector<Task<void>> writes;
  // The 200 writes are queued without waiting for any of them. Memory shows the last value at
  // once, and the file must end with "199" once all the tasks have finished.
  for (int i = 0; i < 200; ++i) writes.push_back(AppStorage::setString("counter", std::to_string(i)));
  EXPECT_EQ("199", AppStorage::getString("counter"));
  for (const auto& write : writes) pumpWait(write);
  EXPECT_EQ("199", readFile().at("vandrel.counter"));
}

TEST_F(AppStorageTest, RemoveDeletesInMemoryAndOnDisk) {
  pumpWait(AppStorage::init());
  pumpWait(AppStorage::setAllPreferences({{"keep", "1"}, {"drop", "2"}}));
  auto removal = AppStorage::remove("drop");
  EXPECT_FALSE(AppStorage::getString("drop"));
  pumpWait(removal);
  EXPECT_EQ(nlohmann::ordered_json({{"vandrel.keep", "1"}}), readFile());
  // Removing a key that was never set completes without error.
  EXPECT_NO_THROW(pumpWait(AppStorage::remove("never_there")));
}

TEST_F(AppStorageTest, SetAllPreferencesWritesGivenEntriesAndKeepsTheOthers) {
  writeFile(R"({"vandrel.flag":false,"vandrel.kept":"yes"})");
  pumpWait(AppStorage::init());
  // Writing no entries reproduces the file byte for byte: compact output, the same key order, and
  // the boolean left unchanged.
  pumpWait(AppStorage::setAllPreferences({}));
  EXPECT_EQ(R"({"vandrel.flag":false,"vandrel.kept":"yes"})", readWholeFile(file()));

  // Values read as text are written back as text.
  pumpWait(AppStorage::setAllPreferences({{"flag", "false"}, {"added", "1"}}));
  // flag keeps its place, and the new key goes after kept.
  EXPECT_EQ((Entries{{"flag", "false"}, {"kept", "yes"}, {"added", "1"}}), AppStorage::getAllPreferences());
  EXPECT_EQ("false", readFile().at("vandrel.flag"));
}

TEST_F(AppStorageTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
  pumpWait(AppStorage::init());
  pumpWait(AppStorage::setString("k", "good"));
  // The refused value throws invalid_argument and leaves the old value in memory. The later write
  // of another key then shows that the file still holds "good".
  EXPECT_THROW(pumpWait(AppStorage::setString("k", "\xff\xfe")), std::invalid_argument);
  EXPECT_EQ("good", AppStorage::getString("k"));
  pumpWait(AppStorage::setString("other", "still writes"));
  EXPECT_EQ("good", readFile().at("vandrel.k"));
}

TEST_F(AppStorageTest, FileIsPrivateToTheUser) {
  pumpWait(AppStorage::init());
  pumpWait(AppStorage::setString("session", "secret"));
  // The file gets owner read and write only, and its folder gets owner-only access.
  EXPECT_EQ(0600u, modeOf(file()));
  EXPECT_EQ(0700u, modeOf(file().parent_path()));
}

TEST_F(AppStorageTest, KilledWriterNeverLeavesAPartialFile) {
  int output[2];
  ASSERT_EQ(0, ::pipe(output));
  // The child names its folder after this identifier, as the test does.
  const std::string identifier = "vandrelle-killed-writer";
  SharedIdentifier shared(identifier);
  const pid_t child = startWriterChild({identifier}, output[1], output[0]);
  ASSERT_GT(child, 0);
  ::close(output[1]);

  // The child writes six bytes to the pipe when it is ready; waiting for them makes sure the kill
  // comes after it has begun writing.
  char ready[6] = {};
  ASSERT_EQ(6, ::read(output[0], ready, sizeof ready)) << "the writer never wrote";
  ::close(output[0]);
  // Let it rewrite the file many times, then kill it wherever it is.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(0, ::kill(child, SIGKILL));
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status));

  const auto onDisk = readFile();
  // Each round stores a counter and a 256 KiB payload made of one letter. For counter 27 the
  // letter is 'a' + 27 % 26 = 'b'. A file that parses, with a counter and a payload that match,
  // shows that no torn write survived the kill.
  const long round = std::stol(onDisk.at("vandrel.counter").get<std::string>());
  const char letter = static_cast<char>('a' + round % 26);
  EXPECT_EQ(std::string(256 * 1024, letter), onDisk.at("vandrel.payload").get<std::string>());
  // The file replaced by the writer still has owner-only permissions.
  EXPECT_EQ(0600u, modeOf(file()));
}

TEST_F(AppStorageTest, DocumentNestedTooDeeplyIsRefusedAtLoad) {
  struct Case {
    std::size_t levels;  // of the whole document, the outer object included
    bool loads;
  };
  // One case sits exactly at the limit, one is just past it, and one is far past it.
  const Case cases[] = {{AppStorage::kMaxNesting, true}, {AppStorage::kMaxNesting + 1, false}, {100000, false}};
  for (const auto& c : cases) {
    AppStorage::resetForTesting();
    // A foreign entry, as another component could leave it.
    const std::string text = R"({"vandrel.k":"v","other":)" + nestedArrays(c.levels - 1) + "}";
    writeFile(text);
    if (c.loads) {
      pumpWait(AppStorage::init());
      // At the limit the load succeeds, and after a write the file, deep foreign entry included,
      // still parses.
      pumpWait(AppStorage::setString("k", "written"));
      EXPECT_EQ("written", readFile().at("vandrel.k")) << c.levels;
      continue;
    }
    try {
      pumpWait(AppStorage::init());
      ADD_FAILURE() << "init succeeded at " << c.levels << " levels";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(std::string::npos, message.find(file().string())) << message;
      EXPECT_NE(std::string::npos, message.find("deeper than 64 levels")) << message;
    }
    // A refused document leaves the file exactly as it was.
    EXPECT_EQ(text, readWholeFile(file())) << c.levels;
  }
}

TEST_F(AppStorageTest, LoadErrorNamesTheFileLineAndColumnButNotTheText) {
  // A session token cut off by a crash of some other writer.
  writeFile("{\n  \"vandrel.k\": \"v\",\n  \"sb-auth-token\": \"eyJhbGciOi-secret\n}");
  try {
    pumpWait(AppStorage::init());
    FAIL() << "init succeeded";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    // The message gives the path and the position of the error but quotes no text from the file,
    // so the cut-off value is not echoed.
    EXPECT_EQ("The preference file " + file().string() + " is not valid JSON at line 3, column 38 and was left unchanged",
              message);
    EXPECT_EQ(std::string::npos, message.find("secret")) << message;
    EXPECT_EQ(std::string::npos, message.find("sb-auth")) << message;
  }
}

// Whatever follows the object but white space makes the file corrupt, NUL
// bytes too (a parser may read a NUL as the end of the text): a write would
// otherwise drop that tail.
TEST_F(AppStorageTest, TextAfterTheObjectFailsTheLoadAtItsPlaceAndKeepsTheFileWhole) {
  using namespace std::string_literals;
  // Columns count from 1. The object {"vandrel.k":"v"} takes 17 characters, so the first byte
  // after it is column 18, a NUL right after its v is column 16, and " x" puts the x at column 19.
  // The s suffix keeps embedded NULs in the string; the last two cases contain none and convert
  // from plain literals.
  const struct {
    const char* label;
    std::string text;
    const char* position;
  } cases[] = {
      {"NUL bytes, then another object", "{\"vandrel.k\":\"v\"}\0\0\0{\"vandrel.t\":\"tail\"}"s, "line 1, column 18"},
      {"a NUL on the next line", "{\"vandrel.k\":\"v\"}\n\0"s, "line 2, column 1"},
      {"a NUL inside a value", "{\"vandrel.k\":\"v\0w\"}"s, "line 1, column 16"},
      {"another value", "{\"vandrel.k\":\"v\"}\n[1]", "line 2, column 1"},
      {"a word", "{\"vandrel.k\":\"v\"} x", "line 1, column 19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AppStorage::resetForTesting();
    writeFile(c.text);
    try {
      pumpWait(AppStorage::init());
      ADD_FAILURE() << "init succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ("The preference file " + file().string() + " is not valid JSON at " + c.position +
                    " and was left unchanged",
                std::string(error.what()));
    }
    EXPECT_FALSE(AppStorage::getString("k"));
    // The write is refused here as well, which keeps the tail in the file.
    EXPECT_THROW(pumpWait(AppStorage::setString("k", "overwritten")), std::runtime_error);
    EXPECT_EQ(c.text, readWholeFile(file()));
  }
  AppStorage::resetForTesting();
  // Trailing CR, LF, tab and spaces count as white space and load normally.
  writeFile("{\"vandrel.k\":\"v\"}\r\n\t \n");
  pumpWait(AppStorage::init());
  EXPECT_EQ("v", AppStorage::getString("k")) << "white space after the object is no tail";
}

TEST_F(AppStorageTest, ANumberBeyondADoubleIsRefusedAtLoadWithoutQuotingIt) {
  // 1e4000 is valid JSON syntax but lies outside the range of a double; the message states the
  // problem without quoting the number.
  const std::string text = R"({"vandrel.k":"v","other":[1e4000]})";
  writeFile(text);
  try {
    pumpWait(AppStorage::init());
    FAIL() << "init succeeded";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ("The preference file " + file().string() +
                  " holds a number beyond the range of a double and was left unchanged",
              std::string(error.what()));
  }
  EXPECT_EQ(text, readWholeFile(file()));
}

TEST_F(AppStorageTest, WriteAfterAFailedLoadFailsAndKeepsNothing) {
  writeFile(R"({"vandrel.k":)");
  EXPECT_THROW(pumpWait(AppStorage::init()), std::runtime_error);
  // Each of the three kinds of write fails with a message saying the store did not load.
  for (auto write : {AppStorage::setString("k", "lost"), AppStorage::remove("k"),
                     AppStorage::setAllPreferences({{"a", "b"}})}) {
    try {
      pumpWait(write);
      ADD_FAILURE() << "a write succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find("did not load")) << error.what();
    }
  }
  EXPECT_FALSE(AppStorage::getString("k"));
  EXPECT_EQ(R"({"vandrel.k":)", readWholeFile(file()));
}

TEST_F(AppStorageTest, InitRemovesTemporaryFilesOfAKilledWriter) {
  writeFile(R"({"vandrel.k":"v"})");
  const auto folder = file().parent_path();
  // Only names made of a dot, the file name, a dot and exactly six more characters are removed. A
  // seven-character suffix, a name with no leading dot, or another base name is kept.
  const std::vector<std::string> abandoned{".preferences.json.a1B2c3", ".preferences.json.XXXXXX"};
  const std::vector<std::string> kept{".preferences.json.toolong", "preferences.json.bak", ".other.json.a1B2c3"};
  for (const auto& name : abandoned) std::ofstream(folder / name) << R"({"vandrel.k":"half)";
  for (const auto& name : kept) std::ofstream(folder / name) << "keep";

  // init removes the abandoned files and still loads the real file.
  pumpWait(AppStorage::init());
  EXPECT_EQ("v", AppStorage::getString("k"));
  for (const auto& name : abandoned) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(AppStorageTest, TwoProcessesWritingAtOnceKeepEachOthersKeys) {
  constexpr int kEach = 60;
  const std::string identifier = "vandrelle-two-writers";
  SharedIdentifier shared(identifier);
  writeFile(R"({"vandrel.before":"1","foreign":{"x":1}})");
  pumpWait(AppStorage::init());

  // Both processes loaded the same file; each then writes keys of its own.
  const pid_t child = startWriterChild({identifier, "burst", "child_", std::to_string(kEach)});
  ASSERT_GT(child, 0);
  for (int i = 0; i < kEach; ++i) pumpWait(AppStorage::setString("parent_" + std::to_string(i), std::to_string(i)));
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // A removal made after the child has exited still keeps every child key in the file.
  pumpWait(AppStorage::remove("before"));

  const auto onDisk = readFile();
  for (int i = 0; i < kEach; ++i) {
    EXPECT_EQ(std::to_string(i), onDisk.value("vandrel.child_" + std::to_string(i), "missing")) << i;
    EXPECT_EQ(std::to_string(i), onDisk.value("vandrel.parent_" + std::to_string(i), "missing")) << i;
  }
  EXPECT_FALSE(onDisk.contains("vandrel.before"));
  EXPECT_EQ(nlohmann::ordered_json({{"x", 1}}), onDisk.at("foreign"));
}

}  // namespace
}  // namespace vandrelle
