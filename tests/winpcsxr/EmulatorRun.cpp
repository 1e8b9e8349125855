#include "EmulatorRun.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Win32.h"

namespace winpcsxr {
namespace {

constexpr const char* kEmulatorKey = "Software\\Pcsxr";
constexpr const char* kVideoKey = "Software\\Vision Thing\\PSEmu Pro\\GPU\\DFXVideo";
constexpr int kQuitGraceMs = 10000;
constexpr int kPollMs = 20;

void SetText(HKEY key, const char* name, const std::string& text) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
}

void SetNumber(HKEY key, const char* name, DWORD number) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

// Every value the emulator's LoadConfig requires, or it opens its plugin dialog and waits.
void WriteEmulatorSettings(const EmulatorSettings& settings) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kEmulatorKey);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kEmulatorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return;
  const std::string folder = EmulatorFolder();
  SetText(key, "Bios", "HLE");
  SetText(key, "Gpu", settings.gpuPlugin);
  SetText(key, "Spu", "DFSound.dll");
  SetText(key, "Cdr", "none");  // never loaded: the emulator reads the CD image itself
  SetText(key, "Pad1", "PadSSSPSX.dll");
  SetText(key, "Pad2", "PadSSSPSX.dll");
  SetText(key, "Sio1", "bladesio1.dll");
  SetText(key, "Mcd1", folder + "memcards\\card1.mcd");
  SetText(key, "Mcd2", folder + "memcards\\card2.mcd");
  SetText(key, "PluginsDir", PluginsFolder());
  SetText(key, "BiosDir", folder + "bios\\");
  RegCloseKey(key);

  RegDeleteTreeA(HKEY_CURRENT_USER, kVideoKey);
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kVideoKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return;
  SetNumber(key, "WindowMode", 1);
  SetNumber(key, "UseFrameLimit", settings.framesPerSecond > 0);
  SetNumber(key, "FrameLimit", 1);  // the rate below, not the console's own
  SetNumber(key, "FrameRate", settings.framesPerSecond > 0 ? settings.framesPerSecond : 200);
  RegCloseKey(key);
}

std::string CommandLine() {
  std::string image = WindowsPath(BRISVANE_WINPCSXR_IMAGE);
  // The emulator splits its command line at blanks; -cdfile reads a quoted name to its end.
  if (image.find(' ') != std::string::npos) image = "\"" + image + "\"";
  return "\"" + EmulatorFolder() + "pcsxr.exe\" -nogui -psxout -cdfile " + image;
}

struct WindowsOf {
  DWORD processId;
  int pressed;
};

BOOL CALLBACK PressEscapeIn(HWND window, LPARAM context) {
  auto* windows = reinterpret_cast<WindowsOf*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows->processId && IsWindowVisible(window)) {
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1);
    ++windows->pressed;
  }
  return TRUE;
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", value);
  return text;
}

}  // namespace

std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string EmulatorFolder() { return WindowsPath(BRISVANE_WINPCSXR_FOLDER) + "\\"; }
std::string PluginsFolder() { return EmulatorFolder() + "plugins\\"; }

struct RunningEmulator::State {
  PROCESS_INFORMATION process{};
  mutable std::mutex lock;
  std::string output;
  bool outputEnded = false;
};

RunningEmulator::RunningEmulator(const EmulatorSettings& settings) : state_(std::make_shared<State>()) {
  WriteEmulatorSettings(settings);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  std::string command = CommandLine();
  const std::string folder = EmulatorFolder();
  const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                      &startup, &state_->process);
  CloseHandle(writeEnd);
  if (!started) {
    state_->process = {};
    CloseHandle(readEnd);
    return;
  }
  // The pipe is read to its end on a thread of its own, so the emulator never waits on a full pipe.
  std::thread([state = state_, readEnd] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      const std::lock_guard<std::mutex> hold(state->lock);
      state->output.append(buffer, got);
    }
    CloseHandle(readEnd);
    const std::lock_guard<std::mutex> hold(state->lock);
    state->outputEnded = true;
  }).detach();
}

RunningEmulator::~RunningEmulator() {
  if (!Started()) return;
  if (WaitForSingleObject(state_->process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(state_->process.hProcess, 1);
  WaitForSingleObject(state_->process.hProcess, kQuitGraceMs);
  CloseHandle(state_->process.hThread);
  CloseHandle(state_->process.hProcess);
}

bool RunningEmulator::Started() const { return state_ && state_->process.hProcess != nullptr; }
unsigned long RunningEmulator::ProcessId() const { return state_->process.dwProcessId; }

std::string RunningEmulator::Output() const {
  const std::lock_guard<std::mutex> hold(state_->lock);
  return state_->output;
}

std::string RunningEmulator::WholeOutput() const {
  // A program the emulator started (a crash report) may hold the pipe open longer.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuitGraceMs);
  for (;;) {
    {
      const std::lock_guard<std::mutex> hold(state_->lock);
      if (state_->outputEnded || std::chrono::steady_clock::now() > end) return state_->output;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

std::vector<pcsxr::FrameLine> RunningEmulator::Frames() const { return pcsxr::FrameLines(Output()); }

bool RunningEmulator::WaitForFrames(int count, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (int(Frames().size()) < count) {
    if (WaitForSingleObject(state_->process.hProcess, kPollMs) == WAIT_OBJECT_0) return int(Frames().size()) >= count;
    if (std::chrono::steady_clock::now() > end) return false;
  }
  return true;
}

std::string RunningEmulator::Quit() {
  HANDLE process = state_->process.hProcess;
  DWORD status = 0;
  if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process, &status);
    return "the emulator ended by itself (status " + Hex(status) + ") before it was asked to quit";
  }
  // Its main window takes the keys: Escape closes the plugins and, run without its menus, quits.
  WindowsOf windows{state_->process.dwProcessId, 0};
  EnumWindows(PressEscapeIn, reinterpret_cast<LPARAM>(&windows));
  if (windows.pressed == 0) {
    TerminateProcess(process, 1);
    return "the emulator showed no window to quit from, and was ended";
  }
  if (WaitForSingleObject(process, kQuitGraceMs) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    return "the emulator did not quit within " + std::to_string(kQuitGraceMs / 1000) + " s of Escape, and was ended";
  }
  GetExitCodeProcess(process, &status);
  if (status != 0) return "the emulator ended with status " + Hex(status) + " after Escape";
  return "";
}

RunResult PlayGame(const EmulatorSettings& settings, int frames, int boundMs) {
  RunResult result;
  RunningEmulator emulator(settings);
  if (!emulator.Started()) {
    result.failure = "the emulator did not start";
    return result;
  }
  const bool played = emulator.WaitForFrames(frames, boundMs);
  result.failure = emulator.Quit();
  if (!played && result.failure.empty()) result.failure = "the game printed too few frames within the bound";
  result.output = emulator.WholeOutput();
  result.frames = pcsxr::FrameLines(result.output);
  return result;
}

}  // namespace winpcsxr
