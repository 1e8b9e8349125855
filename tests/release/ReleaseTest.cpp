// The release as a player unpacks it (check-release.sh hands over the folder): what the file
// properties of each program show, Vantrel started from that folder against the sample database
// beside it, and codelist-build run from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CodeDatabase.h"
#include "SelectionModel.h"
#include "VantrelRemote.h"
#include "Win32.h"

#include <shellapi.h>
#include <winver.h>

namespace {

namespace remote = vantrel_remote;
using Lines = std::vector<std::string>;

std::string FolderFromEnvironment(const char* name) {
  const char* folder = std::getenv(name);
  if (!folder || !*folder) return std::string();
  std::string path = folder;
  if (path.back() != '\\') path += '\\';
  return path;
}

const std::string& ReleaseFolder() {
  static const std::string folder = FolderFromEnvironment("BRISVANE_RELEASE_FOLDER");
  return folder;
}

struct FileProperties {
  bool present = false;
  std::string productName, productVersion, fileVersion, description, originalName;
  DWORD versionHigh = 0, versionLow = 0;
};

std::string StringValue(std::vector<char>& data, const char* name) {
  char* text = nullptr;
  UINT length = 0;
  const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return "";
  return std::string(text, length > 0 ? length - 1 : 0);
}

FileProperties PropertiesOf(const std::string& path) {
  FileProperties properties;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return properties;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return properties;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) || !fixed) return properties;
  properties.present = true;
  properties.versionHigh = fixed->dwFileVersionMS;
  properties.versionLow = fixed->dwFileVersionLS;
  properties.productName = StringValue(data, "ProductName");
  properties.productVersion = StringValue(data, "ProductVersion");
  properties.fileVersion = StringValue(data, "FileVersion");
  properties.description = StringValue(data, "FileDescription");
  properties.originalName = StringValue(data, "OriginalFilename");
  return properties;
}

class Release : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(ReleaseFolder().empty()) << "run through check-release.sh"; }
  void TearDown() override { remote::Release(vantrel); }

  std::string File(const std::string& name) const { return ReleaseFolder() + name; }

  remote::Remote vantrel;
};

TEST_F(Release, EveryProgramShowsTheProductAndItsVersion) {
  const char* files[] = {"plugins\\brisvane.dll", "Vantrel.exe", "codelist-build.exe"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const FileProperties properties = PropertiesOf(File(file));
    ASSERT_TRUE(properties.present);
    EXPECT_EQ(properties.productName, "Brisvane");
    EXPECT_EQ(properties.productVersion, BRISVANE_VERSION_TEXT);
    EXPECT_EQ(properties.fileVersion, BRISVANE_VERSION_TEXT);
    EXPECT_EQ(properties.versionHigh, DWORD(BRISVANE_VERSION_MAJOR << 16 | BRISVANE_VERSION_MINOR));
    EXPECT_EQ(properties.versionLow, DWORD(BRISVANE_VERSION_PATCH << 16));
    EXPECT_EQ(properties.originalName, std::string(file).substr(std::string(file).rfind('\\') + 1));
    EXPECT_FALSE(properties.description.empty());
  }
}

TEST_F(Release, VantrelRunsFromTheUnpackedFolderWithItsIconAndTheSampleDatabase) {
  EXPECT_GE(ExtractIconExA(File("Vantrel.exe").c_str(), -1, nullptr, nullptr, 0), 1u);

  const brisvane::GameIndex games = brisvane::BuildGameIndexFromFile(File("CODELIST.TXT"));
  const brisvane::SectionIndex sections = brisvane::BuildSectionIndexFromFile(File("CODELIST.INF"));
  ASSERT_FALSE(games.games.empty());
  ASSERT_TRUE(remote::Start(File("Vantrel.exe"), {}, vantrel));
  EXPECT_NE(HICON(GetClassLongPtrA(vantrel.window, GCLP_HICON)), LoadIcon(nullptr, IDI_APPLICATION))
      << "the window shows Vantrel's own icon";
  EXPECT_EQ(remote::ItemsOf(remote::Control(vantrel, "ListBoxCep")), brisvane::Titles(games));
  EXPECT_EQ(remote::ItemsOf(remote::Control(vantrel, "ListBoxPec")), brisvane::Names(sections));

  brisvane::TextLines first;
  ASSERT_TRUE(brisvane::LoadGameFromFile(games, 0, File("CODELIST.TXT"), first));
  ASSERT_TRUE(remote::Pick(remote::Control(vantrel, "ListBoxCep"), games.games[0].title));
  EXPECT_TRUE(remote::WaitUntil([&] {
    return remote::CheckBoxes(vantrel).size() == brisvane::ComputeSelectionView(first).entries.size();
  }));
  EXPECT_TRUE(remote::WaitUntil([&] {
    const Lines memo = remote::LinesOf(remote::TextOf(remote::Control(vantrel, "Memo")));
    return !memo.empty() && memo.front() == first.front();
  })) << "the memo begins with the game's title line";

  remote::Press(remote::Control(vantrel, "ButtonQuit"));
  ASSERT_TRUE(remote::WaitForExit(vantrel));
  DWORD code = 1;
  GetExitCodeProcess(vantrel.process.hProcess, &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(Release, CodelistBuildRunsFromTheUnpackedFolder) {
  const std::string fixtures = FolderFromEnvironment("BRISVANE_BUILDER_FIXTURES");
  ASSERT_FALSE(fixtures.empty());
  const std::string output = File("BUILT.TXT");
  std::string commandLine = "\"" + File("codelist-build.exe") + "\" \"" + fixtures + "libretro\" -o \"" + output + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             ReleaseFolder().c_str(), &startup, &process));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, remote::kWaitMs), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(brisvane::Titles(brisvane::BuildGameIndexFromFile(output)), (Lines{"Moss Knight (USA)", "Starfall Racer"}));
}

}  // namespace
