#pragma once
// A scripted "game" for the demonstration: values in emulated RAM that change every frame.
#include <cstdint>
#include <cstring>

namespace host {

constexpr std::uint32_t kLivesOffset = 0x0001F000;  // 16-bit
constexpr std::uint32_t kTimerOffset = 0x0001F004;  // 16-bit
constexpr std::uint32_t kScoreOffset = 0x0001F008;  // 32-bit

struct GameValues {
  std::uint16_t lives;
  std::uint16_t timer;
  std::uint32_t score;
};

inline GameValues ReadGame(const std::uint8_t* ram) {
  GameValues v{};
  std::memcpy(&v.lives, ram + kLivesOffset, 2);
  std::memcpy(&v.timer, ram + kTimerOffset, 2);
  std::memcpy(&v.score, ram + kScoreOffset, 4);
  return v;
}

inline void WriteGame(std::uint8_t* ram, const GameValues& v) {
  std::memcpy(ram + kLivesOffset, &v.lives, 2);
  std::memcpy(ram + kTimerOffset, &v.timer, 2);
  std::memcpy(ram + kScoreOffset, &v.score, 4);
}

// One frame of play: the player loses a life now and then, the clock runs down, points come in.
inline void PlayFrame(std::uint8_t* ram, int frame) {
  GameValues v = ReadGame(ram);
  if (frame % 4 == 3 && v.lives > 0) --v.lives;
  if (v.timer > 0) v.timer = std::uint16_t(v.timer - 7);
  v.score += 150;
  WriteGame(ram, v);
}

}  // namespace host
