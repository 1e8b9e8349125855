# The PS-X EXE header the emulator reads before it copies the program to its load address, and
# the entry point it jumps to with the stack pointer the header names.
        .set noreorder

        .section .header, "a"
        .ascii  "PS-X EXE"
        .word   0, 0                    # text and data offsets: unused
        .word   _start                  # initial pc
        .word   0                       # initial gp
        .word   __load_address          # where the code goes
        .word   __load_size             # how many bytes follow the header, a multiple of 2048
        .word   0, 0                    # data
        .word   0, 0                    # bss: none, the program keeps nothing in it
        .word   __stack_top, 0          # stack base; size 0 makes it the stack pointer itself
        .space  0x4c - 0x38
        .ascii  "Sony Computer Entertainment Inc. for North America area"
        .balign 2048

        .section .text.start, "ax"
        .globl  _start
_start:
        la      $gp, 0
        jal     main
        nop
1:      j       1b
        nop

# The BIOS calls go through its A-table: jump to 0xA0 with the call number in t1.
        .globl  BiosPrintf
BiosPrintf:
        li      $t2, 0xa0
        jr      $t2
        li      $t1, 0x3f
