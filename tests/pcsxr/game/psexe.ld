/* A PS-X EXE: the 2048-byte header at 0x8000F800, then the code and its data at 0x80010000. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

__load_address = 0x80010000;
__stack_top = 0x801FFF00;

SECTIONS
{
  . = __load_address - 2048;
  .header : { KEEP(*(.header)) }
  . = __load_address;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.sdata .sdata.*)
    *(.sbss .sbss.*) *(.bss .bss.*) *(COMMON)
    . = ALIGN(2048);
  }
  __load_size = SIZEOF(.text);
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.note*) }
}
