/* The C interface of the exchange library, for every language that can call
 * C: the exchange object behind an opaque handle, its commands, the geometry,
 * the check of a command file and the host-side writer, in jwwgaibu.dll
 * (Windows) and libjwwgaibu.so (elsewhere).
 *
 * The rules every function keeps:
 *   - Each function that can fail returns a result code (JWW_OK, 0, when it
 *     succeeded); jww_errmsg tells the last failure on a handle in words,
 *     jww_result_text the text of a code.
 *   - A null handle, a null pointer where a value is needed, an index out
 *     of range or a kind not known give their code and change nothing; no
 *     C++ exception leaves the library, and nothing it can be given makes it
 *     crash.
 *   - Texts in and out are UTF-8 and end at a NUL. An ill-formed sequence
 *     given becomes one U+FFFD, as the C++ UTF-8 operations take it. File
 *     names are UTF-8 on Windows; elsewhere their bytes are kept as given, and
 *     the names the library returns are the system's bytes.
 *   - A text the library returns goes into the caller's buffer buf of size
 *     bytes: the text and its NUL when they fit, else JWW_TOOSMALL and an
 *     empty text (when size > 0). needed, when not null, receives the size
 *     the text needs with its NUL either way, so that a caller may ask with
 *     size 0 first. A check's result, the one object the library makes for
 *     the caller besides the handle, is released by jww_check_free.
 *   - Coordinates, sizes and angles are in the units the host wrote; the
 *     library converts none of them. Booleans are int32_t, 0 or 1.
 *
 * The C++ interface (JwwGaibu.h and its neighbours) is the reference of
 * what each operation does; the functions here carry its name in lower case
 * with a jww_ prefix (S_Circle: jww_s_circle, A_Text: jww_a_text) and keep
 * its parameters in order. A handle is used by one thread at a time.
 *
 * A tool's run:
 *   jww_data* d = NULL;
 *   char file[4096];
 *   jww_exchange_path(file, sizeof file, NULL);
 *   if (jww_open(file, JWW_READ_ALL, &d) != JWW_OK) { ... jww_errmsg(d) ... }
 *   jww_s_init(d); jww_s_cur_attr(d); jww_s_circle(d, 0, 0, 10);
 *   if (jww_save(d, file) != JWW_OK) { ... }
 *   jww_free(d);
 */
#ifndef JWWGAIBU_C_H
#define JWWGAIBU_C_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(JWWGAIBU_C_BUILD)
#    define JWW_API __declspec(dllexport)
#  else
#    define JWW_API __declspec(dllimport)
#  endif
#elif defined(JWWGAIBU_C_BUILD)
#  define JWW_API __attribute__((visibility("default")))
#else
#  define JWW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes ---------------------------------------------------------- */

enum {
    JWW_OK = 0,        /* it worked */
    JWW_MISUSE = 1,    /* a null handle, or a null pointer where a value is needed */
    JWW_RANGE = 2,     /* a position or index outside the list, or no record there */
    JWW_KIND = 3,      /* a kind, field or code not known, or the entity is of another kind */
    JWW_TOOSMALL = 4,  /* the buffer is too small: needed tells the size */
    JWW_FILE = 5,      /* a file could not be read or written: jww_file_error tells why */
    JWW_NOMEM = 6,     /* memory ran out, or a list is at the most it can hold; nothing changed */
    JWW_NOTNUMBER = 7, /* the text is not a number */
    JWW_INTERNAL = 8   /* anything else the library did not expect */
};

/* A short English text of a result code, such as "the buffer is too small";
 * never null. */
JWW_API const char* jww_result_text(int code);

/* The library's version, "MAJOR.MINOR.PATCH"; never null. */
JWW_API const char* jww_version(void);

/* The version of this interface: it grows when functions are added. */
#define JWW_C_INTERFACE_VERSION 1
JWW_API int32_t jww_interface_version(void);

/* ---- The exchange object ------------------------------------------------------ */

/* An exchange object (TJGdata). */
typedef struct jww_data jww_data;

/* What jww_open reads (TJwwReadParts): every record; everything but the
 * entities, for a tool that only draws; every record of a command file,
 * what a tool wrote back. */
enum { JWW_READ_ALL = 0, JWW_READ_NO_ENTITIES = 1, JWW_READ_COMMANDS = 2 };

/* Makes an empty object, with every default (DataInit), into *out. JWW_NOMEM
 * with *out null when there is no memory for it. */
JWW_API int jww_new(jww_data** out);

/* Makes an object and reads the exchange file path into it with the parts
 * asked for (OpenTempFile). *out receives the object also when the read
 * failed (JWW_FILE: jww_errmsg and jww_file_error tell why), so that the
 * caller can read the reason; it is then empty. Release it with jww_free
 * either way. JWW_KIND for parts not known (*out null). */
JWW_API int jww_open(const char* path, int32_t parts, jww_data** out);

/* Reads the exchange file path into d, adding to what it holds, as
 * OpenTempFile does; JWW_FILE when it failed, d then as it was. */
JWW_API int jww_read(jww_data* d, const char* path, int32_t parts);

/* Releases d; null is allowed. */
JWW_API void jww_free(jww_data* d);

/* The text of the last failure on d, such as "the file does not exist"; "" after a
 * call that succeeded. Valid until the next call with d; never null. */
JWW_API const char* jww_errmsg(const jww_data* d);

/* Why the last read or save of d failed, a TJwwFileError (0 none, 1 not found,
 * 2 not a file, 3 no access, 4 disk full, 5 out of memory, 6 read failed, 7 write
 * failed, 8 bad name, 9 other); 0 for a null d. */
JWW_API int32_t jww_file_error(const jww_data* d);
/* A short English text of a TJwwFileError (FileErrorText); never null. */
JWW_API const char* jww_file_error_text(int32_t error);

/* Restores every default and empties every list and buffer (DataInit). */
JWW_API int jww_data_init(jww_data* d);

/* How many threads a large read and a large re-emission may use
 * (SetThreadCount): 0 the hardware's count, at most JWW_MAX_THREADS; 1 the
 * caller's thread alone. The result is the same to the byte for every count. */
#define JWW_MAX_THREADS 16
JWW_API int jww_set_thread_count(jww_data* d, int32_t n);
/* The setting as stored (0 .. JWW_MAX_THREADS); 0 for a null d. */
JWW_API int32_t jww_thread_count(const jww_data* d);

/* ---- Where the tool is ----------------------------------------------------------- */

/* The folder of the running executable (ExeFolder), where the host puts the
 * exchange file; JWW_FILE when the system cannot tell. */
JWW_API int jww_exe_folder(char* buf, size_t size, size_t* needed);
/* That folder's JWC_TEMP.TXT, the exchange file of a tool the host started. */
JWW_API int jww_exchange_path(char* buf, size_t size, size_t* needed);
/* How many arguments the program was given after its name (ToolArguments:
 * on Windows from the wide command line, so beyond the ANSI code page). */
JWW_API size_t jww_tool_argument_count(int argc, char** argv);
/* Argument i (0 the first after the program's name), JWW_RANGE beyond them. */
JWW_API int jww_tool_argument(int argc, char** argv, size_t i, char* buf, size_t size, size_t* needed);

/* ---- What the reader takes from the exchange file ---------------------------------- */

/* The header settings. */
typedef struct jww_header {
    int32_t MojiCode;       /* read as UTF-8; written back as UTF-8 */
    double Jikukaku;        /* axis angle ("hk") */
    double LGrpScale[16];   /* layer-group scales ("hs") */
    double ZumenXsize;      /* sheet size ("hzs") */
    double ZumenYsize;
    int32_t Zusun;          /* "bz" seen */
    double AreaX1, AreaY1, AreaX2, AreaY2; /* "hn" */
} jww_header;

/* The host's current settings (the first record of each kind), and WidF,
 * whether the host's file carried a line width. */
typedef struct jww_current {
    int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs;
    double CurMjsW, CurMjsH, CurMjsD;
    int32_t CurMjsC;
    int32_t WidF;
} jww_current;

/* One text kind of the Mojisyu table: width, height, spacing, colour number. */
typedef struct jww_mojisyu {
    double mw, mh, md;
    int32_t mc;
} jww_mojisyu;

/* One indicated point: given (flg), where, and how (sta: 0 none, 1 "-",
 * 2 "ln", 3 "ci", 4 "ch"). */
typedef struct jww_ind_point {
    int32_t flg;
    double x, y;
    int32_t sta;
} jww_ind_point;

/* Reads and sets the header settings. */
JWW_API int jww_get_header(const jww_data* d, jww_header* out);
JWW_API int jww_set_header(jww_data* d, const jww_header* in);
/* Reads and sets the current settings (the font is a text, JWW_CUR_FONT). */
JWW_API int jww_get_current(const jww_data* d, jww_current* out);
JWW_API int jww_set_current(jww_data* d, const jww_current* in);
/* Reads and sets text kind k, 1..10, of the Mojisyu table. */
JWW_API int jww_get_mojisyu(const jww_data* d, int32_t k, jww_mojisyu* out);
JWW_API int jww_set_mojisyu(jww_data* d, int32_t k, const jww_mojisyu* in);

/* The indicated points 1, 2, 3 ... up to the first the host did not give
 * (IndicatedPoints): how many, 0 for a null d. */
JWW_API size_t jww_indicated_point_count(const jww_data* d);
/* Indicated point n, 1..99, given or not (IPoints[n]). */
JWW_API int jww_get_indicated_point(const jww_data* d, int32_t n, jww_ind_point* out);
/* Sets point n, 1..99; IPointN, the records the host wrote, becomes at least
 * n when the point is given. */
JWW_API int jww_set_indicated_point(jww_data* d, int32_t n, const jww_ind_point* in);

/* The numbers of the object's tables, by field and index. */
enum {
    JWW_LAYER_GROUP_STATE = 1, /* LGrpStat, index the layer group 0..15 */
    JWW_LAYER_STATE = 2,       /* LayStat, index layer group * 16 + layer, 0..255 */
    JWW_RGB_VALUE = 3          /* RGB, index 1..356 ("hrgb") */
};
JWW_API int jww_get_value(const jww_data* d, int32_t field, size_t index, int32_t* out);
JWW_API int jww_set_value(jww_data* d, int32_t field, size_t index, int32_t value);

/* The texts of the object, by field and index. */
enum {
    JWW_ZUMEN_FILE = 1,       /* ZumenFile, the drawing's file name; index 0 */
    JWW_CUR_FONT = 2,         /* CurFont; index 0 */
    JWW_LAYER_GROUP_NAME = 3, /* LGrpName, index 0..15 */
    JWW_LAYER_NAME = 4,       /* LayName, index layer group * 16 + layer */
    JWW_COMMAND = 5,          /* line index of the command buffer; read only */
    JWW_ENTITY_TEXT = 6,      /* the text of the text or dimension at position index; read only */
    JWW_ENTITY_FONT = 7,      /* its font; read only */
    JWW_BLOCK_NAME = 8        /* the name of the block at position index; read only */
};
/* Text field of index into buf (see the top of this file). JWW_KIND for a
 * field not known, or an entity of a kind without that text. */
JWW_API int jww_get_text(const jww_data* d, int32_t field, size_t index, char* buf, size_t size, size_t* needed);
/* Sets a text field that is not read only; JWW_KIND for the others. */
JWW_API int jww_set_text(jww_data* d, int32_t field, size_t index, const char* text);

/* ---- The entities, by position in the order list ------------------------------------ */

/* The kind codes (TJwwKind). */
enum {
    JWW_LINE = 1, JWW_CIRCLE, JWW_ARC, JWW_TEXT, JWW_POINT, JWW_MARK, JWW_DIM, JWW_BLOCK,
    JWW_SOLID2, JWW_SOLID3, JWW_SOLID4, JWW_SOLIDC, JWW_SOLIDE, JWW_SOLIDO, JWW_SOLIDG
};

/* The attributes every entity carries (TJwwEntAttr). */
typedef struct jww_attr {
    int32_t IPNo, LGrp, Lay, Col, Ltp, Wid, Attr;
} jww_attr;

/* The records, field for field those of JwwGaibu.h; a text's font and text
 * and a block's name are read with jww_get_text. */
typedef struct jww_line {
    jww_attr att;
    int32_t CrvNo;
    double x1, y1, x2, y2;
} jww_line;
typedef struct jww_circle {
    jww_attr att;
    double cx, cy, cr;
} jww_circle;
typedef struct jww_arc {
    jww_attr att;
    double cx, cy, cr, sa, ea, he, ka;
} jww_arc;
typedef struct jww_text {
    jww_attr att;
    int32_t no, cc, cn;
    double mw, mh, md, x1, y1, x2, y2;
} jww_text;
typedef struct jww_pnt {
    jww_attr att;
    double px, py;
} jww_pnt;
typedef struct jww_mark {
    jww_attr att;
    double px, py, bai, ang;
    int32_t cod;
} jww_mark;
typedef struct jww_dim {
    jww_attr att;
    jww_line lin;
    jww_text txt;
} jww_dim;
typedef struct jww_blk {
    jww_attr att;
    double px, py;
} jww_blk;
typedef struct jww_sld2 {
    jww_attr att;
    int32_t Color;
    double x1, y1, x2, y2;
} jww_sld2;
typedef struct jww_sld3 {
    jww_attr att;
    int32_t Color;
    double x1, y1, x2, y2, x3, y3;
} jww_sld3;
typedef struct jww_sld4 {
    jww_attr att;
    int32_t Color;
    double x1, y1, x2, y2, x3, y3, x4, y4;
} jww_sld4;
/* The "sc" and "se" solids (TJwwEntSldC). */
typedef struct jww_sldc {
    jww_attr att;
    int32_t Color;
    double cx, cy, cr, he, ka, sa, da;
    int32_t fl;
} jww_sldc;
/* The "so" and "sg" solids (TJwwEntSldD). */
typedef struct jww_sldd {
    jww_attr att;
    int32_t Color;
    double cx, cy, cr, he, ka, sa, da, ri;
} jww_sldd;

/* How many entities the order list holds (Entities()); 0 for a null d. */
JWW_API size_t jww_entity_count(const jww_data* d);
/* The kind code of the entity at position pos. */
JWW_API int jww_entity_kind(const jww_data* d, size_t pos, int32_t* kind);
/* The record of the entity at pos: JWW_KIND when it is of another kind,
 * JWW_RANGE when pos is beyond the list or names no record. */
JWW_API int jww_get_line(const jww_data* d, size_t pos, jww_line* out);
JWW_API int jww_get_circle(const jww_data* d, size_t pos, jww_circle* out);
JWW_API int jww_get_arc(const jww_data* d, size_t pos, jww_arc* out);
JWW_API int jww_get_text_entity(const jww_data* d, size_t pos, jww_text* out);
JWW_API int jww_get_pnt(const jww_data* d, size_t pos, jww_pnt* out);
JWW_API int jww_get_mark(const jww_data* d, size_t pos, jww_mark* out);
JWW_API int jww_get_dim(const jww_data* d, size_t pos, jww_dim* out);
JWW_API int jww_get_blk(const jww_data* d, size_t pos, jww_blk* out);
JWW_API int jww_get_sld2(const jww_data* d, size_t pos, jww_sld2* out);
JWW_API int jww_get_sld3(const jww_data* d, size_t pos, jww_sld3* out);
JWW_API int jww_get_sld4(const jww_data* d, size_t pos, jww_sld4* out);
/* Of kind JWW_SOLIDC or JWW_SOLIDE. */
JWW_API int jww_get_sldc(const jww_data* d, size_t pos, jww_sldc* out);
/* Of kind JWW_SOLIDO or JWW_SOLIDG. */
JWW_API int jww_get_sldd(const jww_data* d, size_t pos, jww_sldd* out);

/* ---- The command buffer and the write-back -------------------------------------- */

/* How many commands the buffer holds (t_MemN, within the buffer); 0 for a
 * null d. Command i is the text JWW_COMMAND of index i. */
JWW_API size_t jww_command_count(const jww_data* d);
/* Appends text to the buffer as the next line, as it stands (SendMem). */
JWW_API int jww_send_mem(jww_data* d, const char* text);
/* Starts the output (S_Init): call it once after reading. */
JWW_API int jww_s_init(jww_data* d);
/* "h#" and text, a comment the host ignores. */
JWW_API int jww_s_comment(jww_data* d, const char* text);
/* The host's area as "hn x1 y1 x2 y2" (S_Area). */
JWW_API int jww_s_area(jww_data* d);
/* Discards every buffered command (StopJwwGaibu). */
JWW_API int jww_stop(jww_data* d);

/* Writes the buffer into path (SaveTempFile), replacing the file at once:
 * the single line "hq" when the buffer is empty, else every command, CR LF
 * after each, UTF-8 with byte-order mark when MojiCode, else the ANSI code
 * page. JWW_FILE when it failed: the file at path is deleted then, whatever
 * it held, so that no partly written file remains (what is not a regular
 * file is refused and left as it is). The buffer stays either way.
 *
 * What the host finds when the tool has ended is the tool's whole answer,
 * one of three outcomes besides the commands of a run that did its work:
 *   - not accepted: the file as the host wrote it. The tool ends without
 *     jww_save (the user cancelled, or what it needs is not there).
 *   - accepted, nothing to draw: "hq". It saves an empty buffer.
 *   - failed: no file at all. jww_save failed; end with a non-zero status. */
JWW_API int jww_save(jww_data* d, const char* path);

/* ---- Attribute commands (written when the value changes, or after jww_s_init) ---- */
/* mode 1: col and ltp in the caller's numbering (JwwGaibu.h tells it). */

JWW_API int jww_s_lgrp(jww_data* d, int32_t lgrp);
JWW_API int jww_s_lay(jww_data* d, int32_t lay);
JWW_API int jww_s_col(jww_data* d, int32_t col, int32_t mode);
JWW_API int jww_s_ltp(jww_data* d, int32_t ltp, int32_t mode);
/* -1 the host's current width; nothing when the host's file carried none. */
JWW_API int jww_s_wid(jww_data* d, int32_t wid);
/* The host's current layer group, layer, colour, line type and width. */
JWW_API int jww_s_cur_attr(jww_data* d);
/* Text kind mjs 1..10, or 0 with its own sizes and colour. */
JWW_API int jww_s_mjs(jww_data* d, int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
/* Text code 0..8. */
JWW_API int jww_s_mbs(jww_data* d, int32_t mbs);
/* Font; "" the host's current font. */
JWW_API int jww_s_font(jww_data* d, const char* font);
/* Point colour of points and marks. */
JWW_API int jww_s_pcol(jww_data* d, int32_t col, int32_t mode);
/* Solid colour as r + g * 256 + b * 65536, and from its components. */
JWW_API int jww_s_scol(jww_data* d, int32_t col);
JWW_API int jww_s_scol_rgb(jww_data* d, int32_t r, int32_t g, int32_t b);
/* Entity marks "z1" .. "z5" for the bits 1, 2, 4, 8, 16 of att, and with
 * one value per mark (0 for none). */
JWW_API int jww_s_attr(jww_data* d, int32_t att);
JWW_API int jww_s_attr5(jww_data* d, int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

/* ---- Shapes (a degenerate shape, or a number not finite, writes nothing) ------- */

JWW_API int jww_s_line(jww_data* d, double x1, double y1, double x2, double y2);
/* "pl" and "#" around lines that form one polyline. */
JWW_API int jww_s_pline_start(jww_data* d);
JWW_API int jww_s_pline_end(jww_data* d);
/* The polyline buffer: empty it, add a segment, write it as one polyline. */
JWW_API int jww_s_pline_reset(jww_data* d);
JWW_API int jww_s_pline_set(jww_data* d, double x1, double y1, double x2, double y2);
JWW_API int jww_s_pline(jww_data* d);
/* A point. */
JWW_API int jww_s_ten(jww_data* d, double x, double y);
JWW_API int jww_s_mark(jww_data* d, double x, double y, double bai, double ang, int32_t cod);
JWW_API int jww_s_circle(jww_data* d, double x, double y, double r);
JWW_API int jww_s_arc(jww_data* d, double x, double y, double r, double sa, double ea, double h, double ka);
/* A text from (x1, y1) along the direction (x2, y2); no chooses the key
 * (0 "ch" ... 9 "c2"). */
JWW_API int jww_s_text(jww_data* d, int32_t no, double x1, double y1, double x2, double y2, const char* text);
/* A dimension: its line, its text's start and direction, its text ("" the length). */
JWW_API int jww_s_dim(jww_data* d, double lx1, double ly1, double lx2, double ly2,
                      double tx1, double ty1, double tx2, double ty2, const char* text);
JWW_API int jww_s_solid2(jww_data* d, double x1, double y1, double x2, double y2);
JWW_API int jww_s_solid3(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3);
JWW_API int jww_s_solid4(jww_data* d, double x1, double y1, double x2, double y2,
                         double x3, double y3, double x4, double y4);
/* Round solids "sc" and "se" (cod 100, 5, 0, -1; 100, 0), "so" and "sg" with
 * an inner radius ri. */
JWW_API int jww_s_solid_c(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
JWW_API int jww_s_solid_d(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
JWW_API int jww_s_solid_o(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri);
JWW_API int jww_s_solid_g(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri);

/* ---- Re-emission of the stored entities ----------------------------------------- */

/* Keeps an entity's own attribute in the re-emitters. */
#define JWW_KEEP (-1)
/* Every stored entity with the attributes it needs (S_EntAll); each argument
 * replaces one attribute of every entity or is JWW_KEEP: a1 layer group, a2
 * layer, a3 colour, a4 line type, a5 width, a6 text colour, a7 text code,
 * a8 the solid colour value, read while a3 is 10. */
JWW_API int jww_s_ent_all(jww_data* d, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                          int32_t a5, int32_t a6, int32_t a7, int32_t a8);
/* The same, with each polyline read written as one block again (S_EntAllp). */
JWW_API int jww_s_ent_allp(jww_data* d, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                           int32_t a5, int32_t a6, int32_t a7, int32_t a8);

/* ---- Building in memory: attributes of the entities built next, then the entities */

JWW_API int jww_a_lgrp(jww_data* d, int32_t lgrp);
JWW_API int jww_a_lay(jww_data* d, int32_t lay);
JWW_API int jww_a_col(jww_data* d, int32_t col, int32_t mode);
JWW_API int jww_a_ltp(jww_data* d, int32_t ltp, int32_t mode);
JWW_API int jww_a_wid(jww_data* d, int32_t wid);
JWW_API int jww_a_mjs(jww_data* d, int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
JWW_API int jww_a_mbs(jww_data* d, int32_t mbs);
JWW_API int jww_a_font(jww_data* d, const char* font);
JWW_API int jww_a_pcol(jww_data* d, int32_t col, int32_t mode);
JWW_API int jww_a_scol(jww_data* d, int32_t col);
JWW_API int jww_a_scol_rgb(jww_data* d, int32_t r, int32_t g, int32_t b);
JWW_API int jww_a_attr(jww_data* d, int32_t att);
/* Each appends one entity to its list and to the order list, as if read. */
JWW_API int jww_a_line(jww_data* d, double x1, double y1, double x2, double y2);
JWW_API int jww_a_ten(jww_data* d, double x, double y);
JWW_API int jww_a_mark(jww_data* d, double x, double y, double bai, double ang, int32_t cod);
JWW_API int jww_a_circle(jww_data* d, double x, double y, double r);
JWW_API int jww_a_arc(jww_data* d, double x, double y, double r, double sa, double ea, double h, double ka);
JWW_API int jww_a_text(jww_data* d, int32_t no, double x1, double y1, double x2, double y2, const char* text);
JWW_API int jww_a_dim(jww_data* d, double lx1, double ly1, double lx2, double ly2,
                      double tx1, double ty1, double tx2, double ty2, const char* text);
JWW_API int jww_a_solid2(jww_data* d, double x1, double y1, double x2, double y2);
JWW_API int jww_a_solid3(jww_data* d, double x1, double y1, double x2, double y2, double x3, double y3);
JWW_API int jww_a_solid4(jww_data* d, double x1, double y1, double x2, double y2,
                         double x3, double y3, double x4, double y4);
JWW_API int jww_a_solid_c(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
JWW_API int jww_a_solid_d(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, int32_t cod);
JWW_API int jww_a_solid_o(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri);
JWW_API int jww_a_solid_g(jww_data* d, double x, double y, double r, double h, double ka, double sa, double da, double ri);

/* ---- Geometry --------------------------------------------------------------------- */

typedef struct jww_xy {
    double x, y;
} jww_xy;

/* An axis-parallel box; empty (x0 > x1) when there is nothing in it. */
typedef struct jww_box {
    double x0, y0, x1, y1;
    int32_t empty;
} jww_box;

/* The box of the entity at pos (JwwEntityExtent), and around every entity
 * (JwwSelectionExtent; empty without entities). */
JWW_API int jww_entity_extent(const jww_data* d, size_t pos, jww_box* out);
JWW_API int jww_selection_extent(const jww_data* d, jww_box* out);
/* The four corners of the box of the text, or of a dimension's text, at pos,
 * as the host draws it (JwwTextBox): start, end of the baseline, end of the
 * top, start of the top. */
JWW_API int jww_text_box(const jww_data* d, size_t pos, jww_xy corners[4]);

/* A transform: which one, and its numbers in the order of its maker in
 * JwwGeometry.h. */
enum {
    JWW_MOVE = 1,     /* a = dx, b = dy */
    JWW_ROTATE = 2,   /* about (a, b) by c degrees counter-clockwise */
    JWW_SCALE = 3,    /* about (a, b) by c */
    JWW_MIRROR = 4,   /* in the line through (a, b) and (c, d) */
    JWW_SCALE_XY = 5  /* about (a, b) by c along x and d along y */
};
typedef struct jww_transform {
    int32_t kind;
    double a, b, c, d;
} jww_transform;

/* How an entity came through a transform (TJwwFit). */
enum { JWW_FIT_EXACT = 0, JWW_FIT_MOVED_ONLY = 1, JWW_FIT_NONE = 2, JWW_FIT_NOT_FINITE = 3 };

/* Whether t is a transform that changes something (not valid: numbers not
 * finite, a scale of 0, a mirror line of one point); JWW_KIND for a kind not known. */
JWW_API int jww_transform_valid(const jww_transform* t, int32_t* valid);
/* Transforms the entity at pos in place (JwwTransformEntity); *fit tells how. */
JWW_API int jww_transform_entity(jww_data* d, size_t pos, const jww_transform* t, int32_t* fit);
/* Transforms every entity (JwwTransformAll). *applied tells that t was valid.
 * The positions of the entities only moved and of those left as they were,
 * their image not being finite, go into moved_only and not_finite, each,
 * when not null, of room for jww_entity_count entries (taken before the
 * call), with their counts; any of the pointers but d and t may be null. */
JWW_API int jww_transform_all(jww_data* d, const jww_transform* t, int32_t* applied,
                              size_t* moved_only, size_t* moved_only_count,
                              size_t* not_finite, size_t* not_finite_count);

/* ---- Numbers as the host writes and reads them ------------------------------------ */

/* The shortest text that reads back as v, with a full stop (FloatStr). */
JWW_API int jww_float_str(double v, char* buf, size_t size, size_t* needed);
/* v with decimals decimals (FixedStr). */
JWW_API int jww_fixed_str(double v, int32_t decimals, char* buf, size_t size, size_t* needed);
/* The number the whole text is (TryToFloat); JWW_NOTNUMBER, *out 0, when it is none. */
JWW_API int jww_to_float(const char* text, double* out);
/* The same for an integer (TryToInt). */
JWW_API int jww_to_int(const char* text, int32_t* out);

/* ---- The check of a command file ---------------------------------------------------- */

/* What a check found: made by jww_check_file or jww_check_bytes, released by
 * jww_check_free. */
typedef struct jww_check jww_check;

/* The encodings a check tells apart (TJwwCheckEncoding). */
enum { JWW_CP932 = 0, JWW_UTF8_BOM = 1, JWW_UTF16 = 2, JWW_UTF32 = 3 };
/* The kinds of command the check counts (TJwwCommandKind). */
enum {
    JWW_CMD_LINE = 0, JWW_CMD_POLYLINE, JWW_CMD_CIRCLE, JWW_CMD_ARC, JWW_CMD_TEXT, JWW_CMD_DIMENSION,
    JWW_CMD_POINT, JWW_CMD_MARK, JWW_CMD_SOLID, JWW_CMD_ROUND_SOLID, JWW_CMD_ATTRIBUTE,
    JWW_CMD_COMMENT, JWW_CMD_FRAME, JWW_CMD_KINDS
};

/* The counts of a check (TJwwCheckSummary). */
typedef struct jww_check_info {
    int32_t read;            /* the file could be read at all */
    int32_t encoding;        /* JWW_CP932 ... */
    size_t lines;            /* lines of the file, text lines included */
    int32_t hq;              /* the single line "hq": accepted, nothing to draw */
    size_t kinds[JWW_CMD_KINDS]; /* commands by kind */
    size_t shapes;           /* everything but attributes, comments and frame lines */
    size_t faults;           /* faults found */
    int32_t well_formed;     /* read, and no fault */
} jww_check_info;

/* Checks the command file at path as the host reads it, a piece at a time
 * (CheckCommandStream). A file that cannot be read is a result too (read 0,
 * one fault at line 0): JWW_OK with *out set unless memory ran out. */
JWW_API int jww_check_file(const char* path, jww_check** out);
/* Checks the n bytes of a command file at bytes (null only for n 0). */
JWW_API int jww_check_bytes(const char* bytes, size_t n, jww_check** out);
/* The languages a check words its faults and summary in (TJwwLanguage). */
enum { JWW_ENGLISH = 0, JWW_JAPANESE = 1 };
/* The user's language (JwwUserLanguage): JWW_JAPANESE under a Japanese
 * locale (on Windows the user's interface language; elsewhere LC_ALL, else
 * LC_MESSAGES, else LANG), JWW_ENGLISH otherwise. */
JWW_API int32_t jww_user_language(void);
/* jww_check_file and jww_check_bytes with the faults and the summary worded
 * in language (JWW_ENGLISH, JWW_JAPANESE; JWW_KIND for any other); the two
 * above are these in English. */
JWW_API int jww_check_file_in(const char* path, int32_t language, jww_check** out);
JWW_API int jww_check_bytes_in(const char* bytes, size_t n, int32_t language, jww_check** out);
/* Releases a check's result; null is allowed. */
JWW_API void jww_check_free(jww_check* c);
JWW_API int jww_check_get_info(const jww_check* c, jww_check_info* out);
/* Fault i, in line order: the line it is on (1 the first, 0 the file as a
 * whole) and what is wrong, in the check's language. */
JWW_API int jww_check_fault(const jww_check* c, size_t i, size_t* line, char* buf, size_t size, size_t* needed);
/* The summary in one line, as jww-check prints it (CheckSummary), in the
 * check's language. */
JWW_API int jww_check_summary(const jww_check* c, char* buf, size_t size, size_t* needed);

/* ---- The host's side ------------------------------------------------------------------ */

/* The encodings the host writes (TJwwHostEncoding). */
enum { JWW_HOST_CP932 = 0, JWW_HOST_UTF8_BOM = 1 };
/* Writes the exchange file for d's drawing into path as the host writes it
 * (WriteHostFile): a tool's input, made without the host. JWW_FILE when it
 * failed, with why in jww_errmsg and jww_file_error. */
JWW_API int jww_write_host_file(jww_data* d, const char* path, int32_t encoding);

#ifdef __cplusplus
}
#endif

#endif
