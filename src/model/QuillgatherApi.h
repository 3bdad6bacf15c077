/* QuillgatherApi.h: the records and entry point of the file-name grouping library.
 *
 * The program loads the library at run time and hands it one item per file name; the
 * library writes each item's group record in place. Plain C layout of this platform
 * (on 64-bit Linux the name pointers are 8 bytes wide). The model owns this interface;
 * tools/quillgather implements it. */
#ifndef QUILLGATHER_API_H
#define QUILLGATHER_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct St_StringGroupItem {
  int32_t group;     /* in: current group or -1; out: assigned group, negative = none */
  int32_t second;    /* out: position of the name within its group */
  int32_t third;     /* out: kind of group: 0 samples, 1 allelic ladders, 2 controls */
  const char* name;  /* NUL-terminated file name, or null for an empty name */
  int32_t reserved;  /* 0, not read */
} St_StringGroupItem;

typedef struct St_CallGroupOption {
  int32_t Value;  /* not used */
  uint8_t Flag1;  /* 1 when the caller applies the groups */
  uint8_t Flag2;  /* not used */
  uint8_t Flag3;  /* not used */
  uint8_t padding;
  const char* Mode;   /* "IMPSAMPLE", "PRJCOMP" or null */
  const char* Extra;  /* not used */
} St_CallGroupOption;

/* Returns the number of groups (> 0) after writing every item's group record, with group
 * numbers 0 .. r-1; 0 or less when nothing is to be grouped. Items keep order and names. */
typedef int32_t (*QuillgatherEntry)(St_StringGroupItem* items, int32_t count, St_CallGroupOption* options);

int32_t Quillgather(St_StringGroupItem* items, int32_t count, St_CallGroupOption* options);

#ifdef __cplusplus
}
#endif

#endif
