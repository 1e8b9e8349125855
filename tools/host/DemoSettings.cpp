// Writes the demonstration's settings as the configuration dialog's OK would: the wrapped
// plugin's file name and the codes of a code text file (none without one).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CodeText.h"
#include "SettingsStore.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoSettings <wrapped plugin file name> [code file]\n");
    return 2;
  }
  std::stringstream text;
  if (argc >= 3) {
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    text << file.rdbuf();
  }

  brisvane::PluginSettings settings;
  std::strncpy(settings.LibName, argv[1], sizeof settings.LibName - 1);
  const int codes = brisvane::TextToBlock(brisvane::SplitLines(text.str()), settings.Codes, brisvane::kMaxCodes);
  brisvane::SaveAllSettings(settings);
  std::printf("Stored %d codes and LibName %s\n", codes, settings.LibName);
  return 0;
}
