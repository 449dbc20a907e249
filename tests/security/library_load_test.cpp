// Hole 3 of issue 34: the library that was checked was not the library that was loaded. The
// check hashed the file and the loader then opened the name again, so a file swapped in between
// ran under the old file's trust; and a name holding "$ORIGIN" was expanded by the loader but
// not by the check. Now the file is opened once, hashed through that descriptor, the consent is
// decided on those facts and the loader loads the same descriptor; "$" in a name is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "model/user_dll_file.h"
#include "model/user_library_consent.h"
#include "model/vostrel.h"
#include "security/security_test_support.h"
#include "util/filenames.h"
#include "util/settings.h"
#include "util/sha256.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// A model of three populations and two stages.
std::unique_ptr<TVostrel> ThreePopulations() { return MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 3, {60, 40}, 10, 0); }

// The test's current folder is a fresh folder (the marker library marks it), and nothing is
// trusted or allowed unless the test says so.
class LibraryLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(work.path()));
    SetUntrustedUserLibrariesAllowed(false);
  }
  void TearDown() override {
    SetUserLibraryAsker({});
    SetUntrustedUserLibrariesAllowed(false);
    SetCurrentDir(cwd_);
  }
  bool Marked() const { return fs::exists(work.file("library-mark")); }

  TempDir work, dir;
  AllMessages messages;
  std::string cwd_;
};

TEST_F(LibraryLoad, AFileSwappedInWhileTheUserIsAskedIsNotLoaded) {
  const std::string path = dir.file("userdd.so");
  CopyFile(VOSTREL_TESTLIB_FULL_DD, path);
  CopyFile(VOSTREL_TESTLIB_MARK, dir.file("swap.so"));
  std::string shown;
  SetUserLibraryAsker([&](const TUserLibraryFacts& facts) {
    shown = facts.Sha256;
    // While the user reads the dialog, the sender replaces the file.
    EXPECT_EQ(std::rename(dir.file("swap.so").c_str(), path.c_str()), 0);
    return TUserLibraryChoice::LoadOnce;
  });
  auto model = ThreePopulations();
  model->SetFilename(dir.file("model.mp"));
  UseLibrary(*model, "userdd.so");
  EXPECT_FALSE(Marked()) << messages.All();
  ASSERT_TRUE(model->DllLoaded()) << messages.All();
  EXPECT_EQ(model->UserParameterCount(), 3);  // the library the user was shown
  std::string hash;
  ASSERT_TRUE(Sha256OfFile(VOSTREL_TESTLIB_FULL_DD, hash));
  EXPECT_EQ(shown, hash);
  EXPECT_EQ(model->LoadedUserDllSha256(), hash);  // the hash of what was loaded
  EXPECT_EQ(model->LoadedUserDllPath(), fs::canonical(dir.path()).string() + "/userdd.so");
}

TEST_F(LibraryLoad, ATrustedFileReplacedAfterTheCheckIsNotLoadedUnderItsTrust) {
  const std::string path = dir.file("userdd.so");
  CopyFile(VOSTREL_TESTLIB_DD_ONLY, path);
  TUserLibraryFacts facts;
  ASSERT_TRUE(ReadUserLibraryFacts(path, facts));
  TrustUserLibrary(facts, Settings());
  // The trusted file is replaced by the marker library between the check and the load (the
  // gate is the moment after the check).
  CopyFile(VOSTREL_TESTLIB_MARK, dir.file("swap.so"));
  bool swapped = false;
  const TUserLibraryGate gate = [&](const TUserLibraryFacts& f) {
    const bool trusted = ConsentToLoadUserLibrary(f);
    if (!swapped) {
      EXPECT_EQ(std::rename(dir.file("swap.so").c_str(), path.c_str()), 0);
      swapped = true;
    }
    return trusted;
  };
  void* handle = LoadDll(path, DefaultRunReporter(), gate);
  ASSERT_NE(handle, nullptr) << messages.All();
  EXPECT_FALSE(Marked());
  EXPECT_NE(DllFunction(handle, "ComputeDensityDependence"), nullptr);
  FreeDll(handle);
  // Loading again now finds the new file untrusted, and nobody to ask.
  EXPECT_EQ(LoadDll(path, DefaultRunReporter(), gate), nullptr);
  EXPECT_FALSE(Marked());
}

// The loader maps the file it loads and goes on reading it. A trusted file rewritten in place
// after the check (the same inode: no new name, no new descriptor) would run bytes nobody
// hashed, recorded under the old hash. What runs must be the bytes that were hashed.
TEST_F(LibraryLoad, ATrustedFileRewrittenInPlaceAfterTheCheckRunsTheCheckedBytes) {
  const std::string path = dir.file("userdd.so");
  CopyFile(VOSTREL_TESTLIB_FULL_DD, path);
  TUserLibraryFacts trusted;
  ASSERT_TRUE(ReadUserLibraryFacts(path, trusted));
  TrustUserLibrary(trusted, Settings());
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const TUserLibraryGate gate = [&](const TUserLibraryFacts& f) {
    const bool consent = ConsentToLoadUserLibrary(f);
    WriteFileBytes(path, ReadFileBytes(VOSTREL_TESTLIB_MARK));  // in place, as dd conv=notrunc
    return consent;
  };
  TUserLibraryFacts loaded;
  void* handle = LoadDll(path, DefaultRunReporter(), gate, &loaded);
  ASSERT_NE(handle, nullptr) << messages.All();
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(Marked());
  EXPECT_NE(DllFunction(handle, "GetUserParametersInfo"), nullptr);  // the trusted library's
  EXPECT_EQ(loaded.Sha256, trusted.Sha256);
  EXPECT_EQ(loaded.Path, trusted.Path);
  FreeDll(handle);
}

// "$ORIGIN" names the program's folder to the loader: a name holding it would load a file the
// check never looked at. The literal path is a trusted harmless library; the loader's reading
// of the same name is the marker library.
TEST_F(LibraryLoad, ALoaderTokenInTheNameIsRefused) {
  const std::string literal = dir.path() + "$ORIGIN/";
  fs::create_directories(literal);
  CopyFile(VOSTREL_TESTLIB_DD_ONLY, literal + "issue34-origin.so");
  TUserLibraryFacts facts;
  ASSERT_TRUE(ReadUserLibraryFacts(literal + "issue34-origin.so", facts));
  TrustUserLibrary(facts, Settings());
  const std::string expanded = ProgramDir() + "issue34-origin.so";
  CopyFile(VOSTREL_TESTLIB_MARK, expanded);
  struct Remove {
    std::string path;
    ~Remove() { std::remove(path.c_str()); }
  } remove{expanded};

  auto model = ThreePopulations();
  model->SetFilename(dir.file("model.mp"));
  UseLibrary(*model, literal + "issue34-origin.so");
  EXPECT_FALSE(Marked()) << messages.All();
  EXPECT_FALSE(model->DllLoaded());
  EXPECT_TRUE(messages.Has("holds \"$\", which the dynamic loader would expand")) << messages.All();
}

// Descriptor numbers are reused: a library loaded and kept while another is loaded through the
// same descriptor number must not stand in for it.
TEST_F(LibraryLoad, EveryLoadIsTheFileItNames) {
  SetUntrustedUserLibrariesAllowed(true);
  void* first = LoadDll(VOSTREL_TESTLIB_FULL_DD);
  void* second = LoadDll(VOSTREL_TESTLIB_DD_ONLY);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(DllFunction(first, "GetUserParametersInfo"), nullptr);
  EXPECT_EQ(DllFunction(second, "GetUserParametersInfo"), nullptr);
  FreeDll(second);
  FreeDll(first);
}

}  // namespace
}  // namespace vostrel::test
