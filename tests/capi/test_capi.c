/* The C interface seen from C, against the shared library (the DLL under
 * Wine): every group of functions on the fixtures, the faults a caller can
 * make at the boundary, and the command files of the scenarios that
 * capi_oracle writes with the C++ library (run_capi.cmake compares them).
 *
 *   test_capi DATA-FOLDER OUT-FOLDER VERSION */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "jwwgaibu_c.h"

/* Raised only in expect. A failed check stops nothing, so one run reports them all, and main makes
   the exit code from failed. */
static int passed, failed;

/* The line is handed in by the macros, because __LINE__ written in here would name this function
   and not the check that failed. */
static void expect(int ok, const char* what, int line)
{
    if (ok) {
        ++passed;
    } else {
        ++failed;
        fprintf(stderr, "test_capi.c:%d: %s\n", line, what);
    }
}
/* The comparison with 0 gives a plain int whatever the type of the condition, and the condition's
   own text becomes the message. */
#define EXPECT(cond) expect((cond) != 0, #cond, __LINE__)
/* The call is evaluated once, so calls that change the handle can stand in it. A failure reads
   like "jww_new(NULL) gives JWW_MISUSE". */
#define EXPECT_CODE(call, code) expect((call) == (code), #call " gives " #code, __LINE__)

static char data[1024], out[1024];

/* The path lives in a static buffer and holds until the next in_data call, so two results cannot
   be used in one expression. */
static const char* in_data(const char* name)
{
    static char path[2048];
    snprintf(path, sizeof path, "%s/%s", data, name);
    return path;
}

/* Has a buffer of its own, so a path from here and one from in_data can be alive together. */
static const char* in_out(const char* name)
{
    static char path[2048];
    snprintf(path, sizeof path, "%s/%s", out, name);
    return path;
}

/* A failed open is only counted, and the handle is returned as it came. The caller owns it and
   ends with jww_free. */
static jww_data* open_fixture(const char* name)
{
    jww_data* d = NULL;
    EXPECT_CODE(jww_open(in_data(name), JWW_READ_ALL, &d), JWW_OK);
    return d;
}

/* A text field as a string of the test's own (empty when it fails). */
static const char* text_of(const jww_data* d, int32_t field, size_t index)
{
    static char buf[512];
    /* The one buffer is written over by each call, so a result has to be compared before the next
       field is read. */
    if (jww_get_text(d, field, index, buf, sizeof buf, NULL) != JWW_OK)
        buf[0] = '\0';
    return buf;
}

static void test_version(const char* version)
{
    /* The expected version comes from the command line, so the library is held against the number
       the build gives and not one written here. */
    EXPECT(strcmp(jww_version(), version) == 0);
    EXPECT(jww_interface_version() == JWW_C_INTERFACE_VERSION);
    EXPECT(strcmp(jww_result_text(JWW_TOOSMALL), "the buffer is too small") == 0);
    /* A code that has no meaning must still give some text, so a caller can print the result
       without testing it first; the same goes for file error -1 below. */
    EXPECT(strlen(jww_result_text(12345)) > 0);
    EXPECT(strcmp(jww_file_error_text(1), "the file or a folder on its path does not exist") == 0);
    EXPECT(strlen(jww_file_error_text(-1)) > 0);
}

/* A null handle or pointer, a position out of range, a kind not known: each
 * a code, nothing crashes, and the handle tells the last failure. */
static void test_boundary(void)
{
    jww_data* d = open_fixture("every-kind.txt");
    jww_line line;
    jww_circle circle;
    jww_box box;
    jww_xy corners[4];
    jww_transform bad = {99, 0, 0, 0, 0}, move = {JWW_MOVE, 1, 0, 0, 0};
    jww_check* c = NULL;
    char buf[8];
    size_t needed = 0;
    int32_t v = 0;
    double x = 0;
    /* As indices start at 0, the count itself is the first index out of range; it also serves
       below to show that the refused calls changed nothing. */
    size_t n = jww_entity_count(d);

    EXPECT_CODE(jww_new(NULL), JWW_MISUSE);
    EXPECT_CODE(jww_open("x", JWW_READ_ALL, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_read(NULL, "x", JWW_READ_ALL), JWW_MISUSE);
    EXPECT_CODE(jww_s_circle(NULL, 0, 0, 1), JWW_MISUSE);
    EXPECT_CODE(jww_s_ent_all(NULL, -1, -1, -1, -1, -1, -1, -1, 0), JWW_MISUSE);
    EXPECT_CODE(jww_save(NULL, "x"), JWW_MISUSE);
    EXPECT_CODE(jww_get_line(NULL, 0, &line), JWW_MISUSE);
    EXPECT_CODE(jww_get_text(NULL, JWW_CUR_FONT, 0, buf, sizeof buf, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_selection_extent(NULL, &box), JWW_MISUSE);
    EXPECT_CODE(jww_check_get_info(NULL, NULL), JWW_MISUSE);
    /* These return a count and have no room for a code, so a null handle counts as empty. */
    EXPECT(jww_entity_count(NULL) == 0 && jww_command_count(NULL) == 0 && jww_thread_count(NULL) == 0);
    EXPECT(strlen(jww_errmsg(NULL)) > 0);
    /* There is no result to test: getting past these two calls is the check. */
    jww_free(NULL);
    jww_check_free(NULL);

    /* A null text: nothing is written. */
    EXPECT_CODE(jww_s_text(d, 0, 0, 0, 1, 0, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_s_comment(d, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_send_mem(d, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_a_font(d, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_save(d, NULL), JWW_MISUSE);
    EXPECT_CODE(jww_to_float(NULL, &x), JWW_MISUSE);
    EXPECT_CODE(jww_check_bytes(NULL, 3, &c), JWW_MISUSE);
    /* No s_init has run yet and the refused calls above must leave no line behind, so the command
       buffer is still empty. */
    EXPECT(jww_command_count(d) == 0);
    EXPECT(strcmp(jww_errmsg(d), jww_result_text(JWW_MISUSE)) == 0);

    /* Positions and indices out of range. */
    EXPECT_CODE(jww_get_line(d, n, &line), JWW_RANGE);
    /* The largest size_t. A range test that first added 1 to the index would wrap round to 0 and
       let it through. */
    EXPECT_CODE(jww_get_line(d, (size_t)-1, &line), JWW_RANGE);
    EXPECT_CODE(jww_entity_kind(d, n, &v), JWW_RANGE);
    EXPECT_CODE(jww_entity_extent(d, n, &box), JWW_RANGE);
    EXPECT_CODE(jww_transform_entity(d, n, &move, NULL), JWW_RANGE);
    /* 16 groups of 16 layers make 256 names, so 255 is the last index and 256 the first one
       outside. */
    EXPECT_CODE(jww_get_text(d, JWW_LAYER_NAME, 256, buf, sizeof buf, NULL), JWW_RANGE);
    /* The field can be read, but the buffer is still empty, so this is a matter of range; setting
       the same field is refused below as a kind. */
    EXPECT_CODE(jww_get_text(d, JWW_COMMAND, 0, buf, sizeof buf, NULL), JWW_RANGE);
    /* This table is refused at index 0 as well as beyond its upper end, unlike the layer tables,
       which start at 0. */
    EXPECT_CODE(jww_get_value(d, JWW_RGB_VALUE, 0, &v), JWW_RANGE);
    EXPECT_CODE(jww_get_value(d, JWW_RGB_VALUE, 357, &v), JWW_RANGE);
    EXPECT_CODE(jww_get_mojisyu(d, 11, NULL), JWW_MISUSE);
    {
        jww_mojisyu m;
        jww_ind_point p;
        /* Index 0 is refused here and for the indicated points, as both are numbered from 1. */
        EXPECT_CODE(jww_get_mojisyu(d, 0, &m), JWW_RANGE);
        EXPECT_CODE(jww_get_indicated_point(d, 100, &p), JWW_RANGE);
        EXPECT_CODE(jww_set_indicated_point(d, 0, &p), JWW_RANGE);
    }
    /* The handle keeps the last failure, so the text has moved on from the misuse seen above. */
    EXPECT(strcmp(jww_errmsg(d), jww_result_text(JWW_RANGE)) == 0);

    /* Kinds not known, and records of another kind. */
    EXPECT_CODE(jww_get_circle(d, 0, &circle), JWW_KIND); /* a line */
    EXPECT_CODE(jww_get_text(d, JWW_ENTITY_TEXT, 0, buf, sizeof buf, NULL), JWW_KIND);
    EXPECT_CODE(jww_get_text(d, 99, 0, buf, sizeof buf, NULL), JWW_KIND);
    /* Commands can be read as text but not set through this function; the buffer is filled by the
       s_ calls and jww_send_mem. */
    EXPECT_CODE(jww_set_text(d, JWW_COMMAND, 0, "x"), JWW_KIND);
    EXPECT_CODE(jww_get_value(d, 0, 0, &v), JWW_KIND);
    /* The unknown mode has to be refused before the old contents are dropped: the entity count is
       compared with n further down. */
    EXPECT_CODE(jww_read(d, in_data("every-kind.txt"), 7), JWW_KIND);
    EXPECT_CODE(jww_transform_all(d, &bad, NULL, NULL, NULL, NULL, NULL), JWW_KIND);
    EXPECT_CODE(jww_text_box(d, 0, corners), JWW_KIND);
    EXPECT_CODE(jww_write_host_file(d, in_out("never.txt"), 5), JWW_KIND);
    {
        jww_data* none = NULL;
        /* With an unknown mode no object is made, whereas a missing file in test_reading does give
           one, to be asked for the reason. */
        EXPECT_CODE(jww_open(in_data("every-kind.txt"), -1, &none), JWW_KIND);
        EXPECT(none == NULL);
    }
    EXPECT(jww_entity_count(d) == n); /* nothing changed */

    /* Buffers: the size needed, told also when it is too small. */
    EXPECT_CODE(jww_float_str(12.5, buf, 4, &needed), JWW_TOOSMALL);
    EXPECT(needed == 5 && buf[0] == '\0');
    /* A null buffer of size 0 is the way to ask for the size alone; a null buffer with a size
       above 0 is misuse, as checked below. */
    EXPECT_CODE(jww_float_str(12.5, NULL, 0, &needed), JWW_TOOSMALL);
    /* A buffer of exactly the size told must do, which catches a count that is off by one. */
    EXPECT_CODE(jww_float_str(12.5, buf, needed, NULL), JWW_OK);
    EXPECT(strcmp(buf, "12.5") == 0);
    EXPECT_CODE(jww_float_str(1, NULL, 5, NULL), JWW_MISUSE);
    /* "block" has five letters, so with the ending null it needs 6. */
    EXPECT_CODE(jww_get_text(d, JWW_BLOCK_NAME, 11, buf, 3, &needed), JWW_TOOSMALL);
    EXPECT(needed == 6);
    EXPECT(strcmp(jww_errmsg(d), jww_result_text(JWW_TOOSMALL)) == 0);
    /* A call that succeeds clears the message, so an old failure cannot be taken for a new one. */
    EXPECT_CODE(jww_s_init(d), JWW_OK);
    EXPECT(strcmp(jww_errmsg(d), "") == 0);
    jww_free(d);
}

static void test_reading(void)
{
    jww_data* d = open_fixture("JWC_TEMP.TXT");
    jww_header h;
    jww_current cur;
    jww_mojisyu m;
    jww_ind_point p;
    int32_t v = 0;
    EXPECT_CODE(jww_get_header(d, &h), JWW_OK);
    EXPECT(h.ZumenXsize == 420 && h.ZumenYsize == 297 && h.MojiCode == 0 && h.LGrpScale[0] == 1);
    EXPECT_CODE(jww_get_current(d, &cur), JWW_OK);
    EXPECT(cur.CurLGrp == 2 && cur.CurLay == 3 && cur.CurCol == 5 && cur.CurLtp == 1 && cur.CurWid == 3);
    EXPECT(cur.CurMjs == 3 && cur.WidF == 1);
    EXPECT_CODE(jww_get_mojisyu(d, 3, &m), JWW_OK);
    EXPECT(m.mw == 3 && m.mh == 3 && m.md == 0.5 && m.mc == 2);
    /* Points 1..3 in a row; 5 after the gap is only by its number. */
    EXPECT(jww_indicated_point_count(d) == 3);
    EXPECT_CODE(jww_get_indicated_point(d, 3, &p), JWW_OK);
    EXPECT(p.flg == 1 && p.x == 350.5 && p.y == -60.25);
    EXPECT_CODE(jww_get_indicated_point(d, 5, &p), JWW_OK);
    EXPECT(p.flg == 1 && p.x == 0);
    EXPECT_CODE(jww_get_indicated_point(d, 4, &p), JWW_OK);
    /* The gap is a valid number: the call succeeds and flg tells that no point is there. */
    EXPECT(p.flg == 0);
    /* Code page 932 comes out as UTF-8. */
    EXPECT(strcmp(text_of(d, JWW_ZUMEN_FILE, 0), "C:\\\xE5\x9B\xB3\xE9\x9D\xA2\\\xE9\x85\x8D\xE7\xBD\xAE\xE5\x9B\xB3.zumen") == 0);
    EXPECT(strcmp(text_of(d, JWW_CUR_FONT, 0), "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF") == 0);
    /* Settable texts and tables, read back; ill-formed UTF-8 as one U+FFFD. */
    EXPECT_CODE(jww_set_text(d, JWW_LAYER_GROUP_NAME, 15, "a\xFF" "b"), JWW_OK);
    EXPECT(strcmp(text_of(d, JWW_LAYER_GROUP_NAME, 15), "a\xEF\xBF\xBD" "b") == 0);
    /* Group 15, layer 15 is 15 * 16 + 15 = 255, the last entry of the table. */
    EXPECT_CODE(jww_set_value(d, JWW_LAYER_STATE, 255, 2), JWW_OK);
    EXPECT_CODE(jww_get_value(d, JWW_LAYER_STATE, 255, &v), JWW_OK);
    EXPECT(v == 2);
    jww_free(d);

    /* A file that is not there: the reason, and an empty object. */
    d = NULL;
    /* The object is given although the open failed, as the file error is asked from it; it has to
       be freed like any other. */
    EXPECT_CODE(jww_open(in_data("no-such-file.txt"), JWW_READ_ALL, &d), JWW_FILE);
    EXPECT(d != NULL && jww_file_error(d) == 1 && jww_entity_count(d) == 0);
    EXPECT(strcmp(jww_errmsg(d), jww_file_error_text(1)) == 0);
    /* Without the entities: the header, not the shapes. */
    EXPECT_CODE(jww_read(d, in_data("every-kind.txt"), JWW_READ_NO_ENTITIES), JWW_OK);
    EXPECT(jww_file_error(d) == 0 && jww_entity_count(d) == 0 && jww_indicated_point_count(d) == 2);
    jww_free(d);
}

static void test_entities(void)
{
    /* The kinds in the order of the fixture. The indices used below and in test_geometry rest on
       it: 3 is the circle, 6 and 7 are texts, 10 the dimension, 11 the block. */
    static const int32_t kinds[] = {JWW_LINE, JWW_LINE, JWW_LINE, JWW_CIRCLE, JWW_ARC, JWW_ARC, JWW_TEXT, JWW_TEXT,
                                    JWW_POINT, JWW_MARK, JWW_DIM, JWW_BLOCK, JWW_SOLID2, JWW_SOLID3, JWW_SOLID4,
                                    JWW_SOLIDC, JWW_SOLIDC, JWW_SOLIDE, JWW_SOLIDO, JWW_SOLIDG};
    jww_data* d = open_fixture("every-kind.txt");
    size_t i, n = jww_entity_count(d);
    int32_t kind = 0;
    jww_line l;
    jww_arc a;
    jww_text t;
    jww_mark mk;
    jww_dim dm;
    jww_blk b;
    jww_sld4 s4;
    jww_sldc sc;
    jww_sldd sd;
    EXPECT(n == sizeof kinds / sizeof kinds[0]);
    /* Bounded by both counts, so a wrong entity count fails the check above without reading past
       the table. */
    for (i = 0; i < n && i < sizeof kinds / sizeof kinds[0]; ++i) {
        EXPECT_CODE(jww_entity_kind(d, i, &kind), JWW_OK);
        EXPECT(kind == kinds[i]);
    }
    EXPECT_CODE(jww_get_line(d, 1, &l), JWW_OK);
    EXPECT(l.x1 == 10 && l.y2 == 10 && l.CrvNo != 0 && l.att.LGrp == 0 && l.att.Lay == 1 && l.att.Col == 2);
    EXPECT_CODE(jww_get_line(d, 2, &l), JWW_OK);
    EXPECT(l.CrvNo == 0);
    EXPECT_CODE(jww_get_arc(d, 5, &a), JWW_OK);
    EXPECT(a.cx == 50 && a.sa == 30 && a.ea == 200 && a.he == 0.5 && a.ka == 45);
    EXPECT_CODE(jww_get_text_entity(d, 7, &t), JWW_OK);
    EXPECT(t.no == 1 && t.x2 == 0 && t.y2 == 1 && t.cn == 1 && t.mw == 2 && t.mh == 3);
    EXPECT(strcmp(text_of(d, JWW_ENTITY_TEXT, 6), "AB") == 0);
    EXPECT(strlen(text_of(d, JWW_ENTITY_FONT, 6)) > 0);
    EXPECT_CODE(jww_get_mark(d, 9, &mk), JWW_OK);
    EXPECT(mk.px == 6 && mk.bai == 1 && mk.ang == 45 && mk.cod == 3);
    EXPECT_CODE(jww_get_dim(d, 10, &dm), JWW_OK);
    /* A dimension holds a whole line record and a whole text record. Its wording is read through
       the same field as that of a plain text. */
    EXPECT(dm.lin.x2 == 30 && dm.lin.y1 == -10 && dm.txt.x1 == 10 && dm.txt.no == 2);
    EXPECT(strcmp(text_of(d, JWW_ENTITY_TEXT, 10), "30") == 0);
    EXPECT_CODE(jww_get_blk(d, 11, &b), JWW_OK);
    EXPECT(b.px == 70 && strcmp(text_of(d, JWW_BLOCK_NAME, 11), "block") == 0);
    EXPECT_CODE(jww_get_sld4(d, 14, &s4), JWW_OK);
    EXPECT(s4.x3 == 64 && s4.y4 == 13 && s4.Color == 255 && s4.att.Col == 10);
    EXPECT_CODE(jww_get_sldc(d, 16, &sc), JWW_OK);
    EXPECT(sc.fl == -1 && sc.sa == 45 && sc.da == 90);
    EXPECT_CODE(jww_get_sldc(d, 17, &sc), JWW_OK); /* "se" shares the record */
    EXPECT(sc.he == 0.5 && sc.ka == 30);
    EXPECT_CODE(jww_get_sldd(d, 19, &sd), JWW_OK);
    EXPECT(sd.ri == 5 && sd.da == 360);
    /* The ring record is refused for the kind at 17, which the call above read through
       jww_get_sldc: each getter accepts its own kinds only. */
    EXPECT_CODE(jww_get_sldd(d, 17, &sd), JWW_KIND);
    jww_free(d);
}

static void test_geometry(void)
{
    jww_data* d = open_fixture("every-kind.txt");
    jww_box box;
    jww_xy corners[4];
    jww_circle c;
    /* Start values that no expected result equals, so an output the library forgets to write shows
       up as a failure. */
    int32_t applied = -1, fit = -1, valid = -1;
    size_t n = jww_entity_count(d), moved = 99, stuck = 99;
    /* The calls are not told how long these lists are, so each has room for all n entities. */
    size_t* moved_only = calloc(n, sizeof *moved_only);
    size_t* not_finite = calloc(n, sizeof *not_finite);
    jww_transform rotate = {JWW_ROTATE, 0, 0, 90, 0}, zero = {JWW_SCALE, 0, 0, 0, 0};
    jww_transform stretch = {JWW_SCALE_XY, 0, 0, 2, 1}, move = {JWW_MOVE, 5, -5, 0, 0};

    EXPECT_CODE(jww_entity_extent(d, 3, &box), JWW_OK);
    /* The circle has its centre at (30, 30) and radius 5, which gives 25 to 35 both ways. The
       checks on entity 3 below build on this place. */
    EXPECT(box.x0 == 25 && box.x1 == 35 && box.y0 == 25 && box.y1 == 35 && box.empty == 0);
    EXPECT_CODE(jww_selection_extent(d, &box), JWW_OK);
    /* Only bounds are tested, so the extent must take in at least this area and may be larger. */
    EXPECT(box.x0 <= 0 && box.x1 >= 120 && box.y0 <= -15 && box.y1 >= 70);
    /* "AB", half-width in kind 1 (width 2, spacing 0.5, height 3), in group 0
     * drawn at scale 2: (1 + 0.5 + 1) * 2 long, 3 * 2 high. */
    EXPECT_CODE(jww_text_box(d, 6, corners), JWW_OK);
    /* From the start at (10, 40) the text runs 5 along to x = 15 and 6 up to y = 46. The computed
       corners get a small tolerance. */
    EXPECT(corners[0].x == 10 && corners[0].y == 40 && fabs(corners[1].x - 15) < 1e-9 && fabs(corners[2].y - 46) < 1e-9);
    EXPECT_CODE(jww_text_box(d, 10, corners), JWW_OK); /* a dimension's text */

    EXPECT_CODE(jww_transform_valid(&zero, &valid), JWW_OK);
    EXPECT(valid == 0);
    /* A scale of 0 is a known kind with a useless value: the call succeeds and applied tells that
       nothing was done. An unknown kind gives a code instead. */
    EXPECT_CODE(jww_transform_all(d, &zero, &applied, NULL, NULL, NULL, NULL), JWW_OK);
    EXPECT(applied == 0);
    /* The steps from here on change the same drawing one after another, so their order matters:
       (30, 30) moved by (5, -5) gives the centre (35, 25). */
    EXPECT_CODE(jww_transform_entity(d, 3, &move, &fit), JWW_OK);
    EXPECT_CODE(jww_get_circle(d, 3, &c), JWW_OK);
    EXPECT(fit == JWW_FIT_EXACT && c.cx == 35 && c.cy == 25);
    /* A circle stretched becomes an arc; a text stretched only moves. */
    EXPECT_CODE(jww_transform_entity(d, 3, &stretch, &fit), JWW_OK);
    /* The entity changes its kind in place and keeps index 3. The variable applied only lends its
       room for the kind here. */
    EXPECT_CODE(jww_entity_kind(d, 3, &applied), JWW_OK);
    EXPECT(applied == JWW_ARC);
    EXPECT_CODE(jww_transform_all(d, &rotate, &applied, moved_only, &moved, not_finite, &stuck), JWW_OK);
    /* A block cannot turn: only its point goes round. */
    EXPECT(applied == 1 && moved == 1 && moved_only[0] == 11 && stuck == 0);
    /* After the stretch the number of entities that only moved is left open; it must be above 0
       and the first index listed must be a real one. */
    EXPECT_CODE(jww_transform_all(d, &stretch, &applied, moved_only, &moved, not_finite, &stuck), JWW_OK);
    EXPECT(applied == 1 && moved > 0 && stuck == 0);
    EXPECT(moved > 0 && moved_only[0] < n);
    free(moved_only);
    free(not_finite);
    jww_free(d);
}

static void test_check(void)
{
    /* Three lines but two shapes, as the attribute line lc5 draws nothing. The lengths passed
       below are one less than sizeof, to leave out the ending null. */
    static const char good[] = "lc5\r\nci 0 0 10\r\n0 0 1 1\r\n";
    /* Two faults on two lines: the circle has two numbers where the good text has three, and the
       second line ends in a bare line feed instead of CR LF. */
    static const char bad[] = "ci 0 0\r\nlc5\n";
    jww_check* c = NULL;
    jww_check_info info;
    size_t line = 99;
    char what[256];
    EXPECT_CODE(jww_check_bytes(good, sizeof good - 1, &c), JWW_OK);
    EXPECT_CODE(jww_check_get_info(c, &info), JWW_OK);
    EXPECT(info.read && info.well_formed && info.lines == 3 && info.shapes == 2 && info.faults == 0);
    EXPECT(info.kinds[JWW_CMD_CIRCLE] == 1 && info.kinds[JWW_CMD_LINE] == 1 && info.encoding == JWW_CP932);
    EXPECT_CODE(jww_check_summary(c, what, sizeof what, NULL), JWW_OK);
    EXPECT(strstr(what, "1 circle") != NULL);
    /* There are no faults, so even index 0 is out of range. */
    EXPECT_CODE(jww_check_fault(c, 0, &line, what, sizeof what, NULL), JWW_RANGE);
    jww_check_free(c);

    EXPECT_CODE(jww_check_bytes(bad, sizeof bad - 1, &c), JWW_OK);
    EXPECT_CODE(jww_check_get_info(c, &info), JWW_OK);
    EXPECT(!info.well_formed && info.faults == 2);
    EXPECT_CODE(jww_check_fault(c, 0, &line, what, sizeof what, NULL), JWW_OK);
    EXPECT(line == 1 && strlen(what) > 0);
    EXPECT_CODE(jww_check_fault(c, 1, &line, what, sizeof what, NULL), JWW_OK);
    EXPECT(line == 2);
    jww_check_free(c);

    /* The same check worded in Japanese; a language that is none is refused. */
    EXPECT_CODE(jww_check_bytes_in(bad, sizeof bad - 1, JWW_JAPANESE, &c), JWW_OK);
    EXPECT_CODE(jww_check_fault(c, 1, &line, what, sizeof what, NULL), JWW_OK);
    /* The second fault is the line ending, and its Japanese wording must name the end of the line.
       The summary below must hold no English shape name. */
    EXPECT(line == 2 && strstr(what, "\xE8\xA1\x8C\xE6\x9C\xAB") != NULL); /* "行末" */
    EXPECT_CODE(jww_check_summary(c, what, sizeof what, NULL), JWW_OK);
    EXPECT(strstr(what, "circle") == NULL);
    jww_check_free(c);
    /* Cleared because the check was just freed; it must still be null after the refused language. */
    c = NULL;
    EXPECT_CODE(jww_check_bytes_in(bad, sizeof bad - 1, 2, &c), JWW_KIND);
    EXPECT(c == NULL);
    EXPECT_CODE(jww_check_file_in(NULL, JWW_ENGLISH, &c), JWW_MISUSE);
    /* The answer depends on the machine the test runs on, so either language will do. */
    EXPECT(jww_user_language() == JWW_ENGLISH || jww_user_language() == JWW_JAPANESE);

    EXPECT_CODE(jww_check_bytes("hq\r\n", 4, &c), JWW_OK);
    EXPECT_CODE(jww_check_get_info(c, &info), JWW_OK);
    EXPECT(info.hq && info.well_formed);
    jww_check_free(c);

    EXPECT_CODE(jww_check_file(in_data("no-such-file.txt"), &c), JWW_OK);
    EXPECT_CODE(jww_check_get_info(c, &info), JWW_OK);
    EXPECT(!info.read && info.faults == 1);
    EXPECT_CODE(jww_check_fault(c, 0, &line, what, sizeof what, NULL), JWW_OK);
    EXPECT(line == 0);
    jww_check_free(c);
}

static void test_numbers_and_threads(void)
{
    jww_data* d = NULL;
    char buf[64];
    double x = -1;
    int32_t i = -1;
    EXPECT_CODE(jww_float_str(0.1, buf, sizeof buf, NULL), JWW_OK);
    /* 0.1 has no exact binary form, so this asks for the short decimal text and not for a string
       of trailing digits. */
    EXPECT(strcmp(buf, "0.1") == 0);
    EXPECT_CODE(jww_fixed_str(2.5, 2, buf, sizeof buf, NULL), JWW_OK);
    EXPECT(strcmp(buf, "2.50") == 0);
    EXPECT_CODE(jww_to_float("-1.5e2", &x), JWW_OK);
    EXPECT(x == -150);
    EXPECT_CODE(jww_to_float("1,5", &x), JWW_NOTNUMBER);
    /* The output is written on failure too: x held -150 from the call before and must now be 0. */
    EXPECT(x == 0);
    EXPECT_CODE(jww_to_int("42", &i), JWW_OK);
    EXPECT(i == 42);
    EXPECT_CODE(jww_to_int("4x", &i), JWW_NOTNUMBER);

    EXPECT_CODE(jww_new(&d), JWW_OK);
    EXPECT(jww_thread_count(d) == 0);
    EXPECT_CODE(jww_set_thread_count(d, 3), JWW_OK);
    EXPECT(jww_thread_count(d) == 3);
    /* Values outside the range are accepted and clamped: 1000 becomes the maximum and -2 becomes
       0. */
    EXPECT_CODE(jww_set_thread_count(d, 1000), JWW_OK);
    EXPECT(jww_thread_count(d) == JWW_MAX_THREADS);
    EXPECT_CODE(jww_set_thread_count(d, -2), JWW_OK);
    EXPECT(jww_thread_count(d) == 0);
    EXPECT_CODE(jww_data_init(d), JWW_OK);
    /* The folder depends on where the test runs and may be longer than 64 bytes, so any answer but
       misuse passes. */
    EXPECT(jww_exe_folder(buf, sizeof buf, NULL) != JWW_MISUSE);
    jww_free(d);
}

/* ---- The scenarios capi_oracle writes with the C++ library ------------------------- */

static void save_to(jww_data* d, const char* name)
{
    /* The names must be those the oracle uses, as the two output folders are compared file by
       file. */
    EXPECT_CODE(jww_save(d, in_out(name)), JWW_OK);
    EXPECT(jww_file_error(d) == 0);
}

/* Most return codes are left unchecked here: a call that went wrong shows as a difference from the
   oracle's commands.txt. */
static void scenario_commands(void)
{
    jww_data* d = NULL;
    jww_header h;
    EXPECT_CODE(jww_new(&d), JWW_OK);
    /* The header is read, changed and set back as a whole, so the fields not named here keep the
       values of a new object. */
    EXPECT_CODE(jww_get_header(d, &h), JWW_OK);
    h.MojiCode = 1;
    h.AreaX1 = -5; h.AreaY1 = -5; h.AreaX2 = 100; h.AreaY2 = 50;
    EXPECT_CODE(jww_set_header(d, &h), JWW_OK);
    jww_s_init(d);
    jww_s_comment(d, "every command");
    jww_s_area(d);
    jww_s_lgrp(d, 2); jww_s_lay(d, 11); jww_s_col(d, 12, 1); jww_s_ltp(d, 19, 1); jww_s_wid(d, 5);
    jww_s_mjs(d, 0, 2.5, 3, 0.25, 3, 0); jww_s_mbs(d, 4); jww_s_font(d, "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D");
    /* C has no overloading, so the form of S_Attr with five arguments has a name of its own here. */
    jww_s_pcol(d, 4, 0); jww_s_attr(d, 5); jww_s_attr5(d, 0, 1, 0, 0, 1);
    jww_s_line(d, 0, 0, 10, 0.1);
    jww_s_line(d, 1, 1, 1, 1);
    jww_s_pline_start(d); jww_s_line(d, 0, 0, 5, 5); jww_s_line(d, 5, 5, 9, 0); jww_s_pline_end(d);
    jww_s_pline_reset(d); jww_s_pline_set(d, 0, 0, 1, 0); jww_s_pline_set(d, 1, 0, 1, 1); jww_s_pline(d);
    jww_s_ten(d, 3, 4); jww_s_mark(d, 1, 2, 0, 30, 40);
    jww_s_circle(d, 1e6, -1e-6, 0.5); jww_s_circle(d, 0, 0, NAN);
    jww_s_arc(d, 0, 0, 5, 10, 350, 0.5, 15);
    jww_s_text(d, 3, 10, 20, 1, 1, "\xE5\xAF\xB8\xE6\xB3\x95 \xFF\xC0 end\r\nnext");
    jww_s_text(d, 0, 0, 0, 1, 0, "   ");
    jww_s_dim(d, 0, 0, 30, 40, 5, 5, 1, 0, "");
    jww_s_dim(d, 0, 0, 30, 0, 5, 5, 1, 0, "thirty");
    jww_s_scol_rgb(d, 10, 20, 30); jww_s_solid2(d, 0, 0, 3, 4);
    jww_s_scol(d, 0x123456); jww_s_solid3(d, 0, 0, 3, 0, 0, 3);
    jww_s_solid4(d, 0, 0, 2, 0, 2, 2, 0, 2); jww_s_solid4(d, 0, 0, 0, 0, 2, 2, 0, 2);
    jww_s_solid_c(d, 0, 0, 10, 1, 0, 45, 90, 5); jww_s_solid_d(d, 0, 0, 10, 0.5, 30, 0, 90, 0);
    jww_s_solid_o(d, 0, 0, 10, 1, 0, 45, 90, 5); jww_s_solid_g(d, 0, 0, 10, 1, 0, 0, 360, 11);
    jww_s_cur_attr(d);
    jww_send_mem(d, "h# sent as it stands");
    /* A rough guard that the calls wrote at all; the exact lines are left to the comparison. */
    EXPECT(jww_command_count(d) > 30);
    /* The comment call puts "h#" before its text. Being entry 0, it also shows that jww_s_init
       leaves no line in the buffer. */
    EXPECT(strcmp(text_of(d, JWW_COMMAND, 0), "h#every command") == 0);
    save_to(d, "commands.txt");
    jww_free(d);
}

static void scenario_reemit(void)
{
    jww_data* d = open_fixture("every-kind.txt");
    jww_s_init(d);
    /* The oracle passes -1 in the seven places that have JWW_KEEP here, so the files also test
       that the constant means the same. */
    jww_s_ent_all(d, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, 0);
    save_to(d, "reemit.txt");
    jww_stop(d);
    /* Only the commands are gone after the stop; the entities remain and are written again with
       the overrides. */
    EXPECT(jww_command_count(d) == 0);
    jww_s_init(d);
    jww_s_ent_allp(d, 3, 16, 10, 2, 1, 7, 2, 0xFF00FF);
    save_to(d, "reemit-overrides.txt");
    jww_free(d);
}

/* Makes the drawing of Build in capi_oracle.cpp. Each call gives a new handle, which the caller
   frees. */
static jww_data* built(void)
{
    jww_data* d = NULL;
    jww_current cur;
    jww_ind_point p = {1, 12.5, -3, 0};
    EXPECT_CODE(jww_new(&d), JWW_OK);
    /* Read first, so that setting the record back changes just the four fields named below. */
    EXPECT_CODE(jww_get_current(d, &cur), JWW_OK);
    cur.CurLGrp = 1; cur.CurLay = 2; cur.WidF = 1; cur.CurWid = 4;
    EXPECT_CODE(jww_set_current(d, &cur), JWW_OK);
    EXPECT_CODE(jww_set_indicated_point(d, 1, &p), JWW_OK);
    EXPECT_CODE(jww_set_text(d, JWW_LAYER_NAME, 1 * 16 + 2, "\xE5\xA3\x81"), JWW_OK);
    /* The attribute calls add no entity; they come before the shapes they are to apply to, so
       moving one changes the output. */
    jww_a_lgrp(d, 1); jww_a_lay(d, 2); jww_a_col(d, 3, 0); jww_a_ltp(d, 2, 0); jww_a_wid(d, 2);
    jww_a_line(d, 0, 0, 10, 0); jww_a_circle(d, 5, 5, 2); jww_a_arc(d, 0, 0, 3, 0, 90, 1, 0);
    jww_a_pcol(d, 5, 0); jww_a_ten(d, 1, 1); jww_a_mark(d, 2, 2, 1, 0, 3);
    jww_a_mjs(d, 0, 4, 5, 0.5, 6, 0); jww_a_mbs(d, 1); jww_a_font(d, "font");
    jww_a_text(d, 1, 0, 10, 1, 0, "\xE6\x96\x87\xE5\xAD\x97");
    jww_a_dim(d, 0, -5, 20, -5, 8, -8, 1, 0, "");
    jww_a_attr(d, 3);
    jww_a_col(d, 10, 0); jww_a_scol_rgb(d, 1, 2, 3);
    jww_a_solid2(d, 0, 0, 1, 1); jww_a_solid3(d, 0, 0, 1, 0, 0, 1);
    jww_a_scol(d, 0xABCDEF);
    jww_a_solid4(d, 0, 0, 1, 0, 1, 1, 0, 1);
    jww_a_solid_c(d, 0, 0, 4, 1, 0, 0, 90, 100); jww_a_solid_d(d, 0, 0, 4, 0.5, 0, 0, 90, 0);
    jww_a_solid_o(d, 0, 0, 4, 1, 0, 0, 180, 1); jww_a_solid_g(d, 0, 0, 4, 1, 0, 0, 180, 2);
    return d;
}

static void scenario_build(void)
{
    jww_data* d = built();
    /* Line, circle, arc, point, mark, text, dimension and seven solids make 14; counted from 0,
       the text is entity 5, as used below. */
    EXPECT(jww_entity_count(d) == 14);
    jww_s_init(d);
    jww_s_ent_all(d, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, 0);
    save_to(d, "build.txt");
    /* The host's side of the same drawing, read back. */
    EXPECT_CODE(jww_write_host_file(d, in_out("host.txt"), JWW_HOST_UTF8_BOM), JWW_OK);
    jww_free(d);
    d = NULL;
    /* The host file goes through the same reader as the fixtures, so count, layer name and text
       must survive the round trip. */
    EXPECT_CODE(jww_open(in_out("host.txt"), JWW_READ_ALL, &d), JWW_OK);
    EXPECT(jww_entity_count(d) == 14 && jww_indicated_point_count(d) == 1);
    /* 18 is group 1, layer 2 of the row, 1 * 16 + 2, where built put the name. */
    EXPECT(strcmp(text_of(d, JWW_LAYER_NAME, 18), "\xE5\xA3\x81") == 0);
    EXPECT(strcmp(text_of(d, JWW_ENTITY_TEXT, 5), "\xE6\x96\x87\xE5\xAD\x97") == 0);
    jww_free(d);
    /* A folder is no file: refused, the reason told. */
    d = built();
    /* Passes the output folder itself as the file name. Both writers must report file error 2,
       unlike the 1 of a missing file. */
    EXPECT_CODE(jww_write_host_file(d, out, JWW_HOST_CP932), JWW_FILE);
    EXPECT(jww_file_error(d) == 2);
    EXPECT_CODE(jww_save(d, out), JWW_FILE);
    EXPECT(strcmp(jww_errmsg(d), jww_file_error_text(2)) == 0);
    jww_free(d);
}

static void scenario_transform(void)
{
    jww_data* d = open_fixture("every-kind.txt");
    jww_transform rotate = {JWW_ROTATE, 10, 10, 90, 0}, mirror = {JWW_MIRROR, 0, 0, 1, 1, };
    int32_t applied = 0;
    /* Turned first and then mirrored, in the order of Transform in capi_oracle.cpp; swapped, the
       points would in general land elsewhere. */
    EXPECT_CODE(jww_transform_all(d, &rotate, &applied, NULL, NULL, NULL, NULL), JWW_OK);
    EXPECT_CODE(jww_transform_all(d, &mirror, &applied, NULL, NULL, NULL, NULL), JWW_OK);
    jww_s_init(d);
    jww_s_ent_allp(d, 16, 16, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, JWW_KEEP, 0);
    save_to(d, "transform.txt");
    jww_free(d);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: test_capi DATA-FOLDER OUT-FOLDER VERSION\n");
        return 2;
    }
    /* The folders are copied before any test runs, since in_data and in_out read them. A longer
       argument is cut to fit and still ends in a null. */
    snprintf(data, sizeof data, "%s", argv[1]);
    snprintf(out, sizeof out, "%s", argv[2]);
    test_version(argv[3]);
    test_boundary();
    test_reading();
    test_entities();
    test_geometry();
    test_check();
    test_numbers_and_threads();
    /* Each scenario opens its own handle, so none depends on what an earlier one left behind. */
    scenario_commands();
    scenario_reemit();
    scenario_build();
    scenario_transform();
    printf("%d passed, %d failed\n", passed, failed);
    /* A single failed check fails the run with 1, while wrong usage gives 2. */
    return failed == 0 ? 0 : 1;
}
