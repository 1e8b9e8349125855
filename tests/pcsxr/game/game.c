/* A scripted game for the emulator: lives and a timer in main RAM that run down frame by frame.
   Each frame it hands the GPU a display list by linked-list DMA (so the emulator passes its RAM
   base to the video plugin), draws a small rectangle, waits for the vertical blank (so the
   emulator ends the frame at the video plugin) and prints its values through the BIOS. */
#include <stdint.h>

#include "GameLayout.h"

#define IO32(address) (*(volatile uint32_t *)(address))
#define GP0 IO32(0x1F801810)
#define GP1 IO32(0x1F801814)
#define DMA_GPU_ADDRESS IO32(0x1F8010A0)
#define DMA_GPU_BLOCK IO32(0x1F8010A4)
#define DMA_GPU_CONTROL IO32(0x1F8010A8)
#define DMA_PRIMARY_CONTROL IO32(0x1F8010F0)
#define IRQ_STATUS IO32(0x1F801070)
#define IRQ_MASK IO32(0x1F801074)

#define IRQ_VBLANK 1u
#define DMA_GPU_ENABLE 0x00000800u
#define DMA_LINKED_LIST_TO_GPU 0x01000401u
#define LIST_END 0x00FFFFFFu

int BiosPrintf(const char *format, ...);

static volatile uint16_t *const lives = (volatile uint16_t *)(kRamSegment + kLivesOffset);
static volatile uint16_t *const timer = (volatile uint16_t *)(kRamSegment + kTimerOffset);

/* One node of a GPU linked list: a header word (word count, next node) and GP0 words. */
struct Node {
  uint32_t header;
  uint32_t words[7];
};
static struct Node frameList[2];

static void SetUpDisplay(void) {
  GP1 = 0x00000000;                 /* reset */
  GP1 = 0x08000001;                 /* 320x240, NTSC, 15-bit colour */
  GP1 = 0x06C60260;                 /* horizontal display range */
  GP1 = 0x07042018;                 /* vertical display range */
  GP1 = 0x05000000;                 /* display area starts at VRAM 0,0 */
  GP1 = 0x03000000;                 /* display on */
  GP1 = 0x04000002;                 /* DMA direction: CPU to GP0 */
  DMA_PRIMARY_CONTROL |= DMA_GPU_ENABLE;
}

static uint32_t NodeAddress(const struct Node *node) { return (uint32_t)node & 0x00FFFFFFu; }

/* The frame's display list: drawing environment, a dark screen and a rectangle whose colour
   shows the lives left. */
static void BuildFrameList(uint32_t lifeCount) {
  struct Node *environment = &frameList[0];
  struct Node *picture = &frameList[1];
  environment->header = (5u << 24) | NodeAddress(picture);
  environment->words[0] = 0xE1000400;  /* draw mode: drawing to the display area allowed */
  environment->words[1] = 0xE3000000;  /* drawing area from 0,0 */
  environment->words[2] = 0xE4000000 | (239u << 10) | 319u;  /* to 319,239 */
  environment->words[3] = 0xE5000000;  /* no drawing offset */
  environment->words[4] = 0xE6000000;  /* no mask bits */

  const uint32_t green = 0x20u + lifeCount * 0x18u;
  picture->header = (6u << 24) | LIST_END;
  picture->words[0] = 0x02202020;                  /* fill the screen dark grey */
  picture->words[1] = 0x00000000;
  picture->words[2] = (240u << 16) | 320u;
  picture->words[3] = 0x60000000 | (green << 8) | 0x30u;  /* a flat rectangle */
  picture->words[4] = (90u << 16) | 120u;                 /* at 120,90 */
  picture->words[5] = (60u << 16) | 80u;                  /* 80 by 60 */
}

static void SendFrameList(void) {
  DMA_GPU_ADDRESS = NodeAddress(&frameList[0]);
  DMA_GPU_BLOCK = 0;
  DMA_GPU_CONTROL = DMA_LINKED_LIST_TO_GPU;
  while (DMA_GPU_CONTROL & 0x01000000u) {
  }
}

static void WaitForVerticalBlank(void) {
  while (!(IRQ_STATUS & IRQ_VBLANK)) {
  }
  IRQ_STATUS = ~IRQ_VBLANK;
}

/* The player loses a life now and then and the clock runs down. */
static void PlayFrame(int frame) {
  if (frame % kFramesPerLife == kFramesPerLife - 1 && *lives > 0) *lives = *lives - 1;
  *timer = *timer >= kTimerStep ? *timer - kTimerStep : 0;
}

int main(void) {
  IRQ_MASK = 0;  /* the frame loop polls the vertical blank itself */
  SetUpDisplay();
  *lives = kStartLives;
  *timer = kStartTimer;
  for (int frame = 0;; ++frame) {
    PlayFrame(frame);
    BuildFrameList(*lives);
    SendFrameList();
    WaitForVerticalBlank();
    BiosPrintf(kFrameLineFormat, frame, (int)*lives, (int)*timer);
  }
}
