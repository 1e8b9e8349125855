/* Where the game keeps its values and how they change: shared by the program and the test that
   reads what it prints. */
#ifndef GAME_LAYOUT_H
#define GAME_LAYOUT_H

#define kRamSegment 0x80000000u
#define kLivesOffset 0x000F0000u  /* 16-bit */
#define kTimerOffset 0x000F0004u  /* 16-bit */

#define kStartLives 9
#define kStartTimer 999
#define kFramesPerLife 8
#define kTimerStep 7

#define kFrameLineFormat "game frame %d lives %d timer %d\n"

#endif
