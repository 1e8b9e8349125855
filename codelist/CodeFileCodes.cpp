#include "CodeFileCodes.h"

#include "CheatFormats.h"
#include "CodeText.h"
#include "Windows1252.h"

namespace brisvane {

std::int32_t CodeFileToBlock(std::string_view bytes, bool textIsCut, CodeBlock& block, std::int32_t limit) {
  if (DetectCheatFileKind(bytes) == CheatFileKind::kLines) {
    return WholeTextToBlock(PlainFileText(bytes), block, limit, textIsCut);
  }
  if (textIsCut) return TextToBlock({}, block, limit);
  return TextToBlock(EnabledCodeLines(ReadCheatFile(std::string_view(), bytes)), block, limit);
}

}  // namespace brisvane
