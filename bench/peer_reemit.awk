# Re-emits every entity of an exchange file with attribute change
# suppression, written as a user of the host would write it in awk: one pass
# over the file, keeping the attributes that apply to the next entity, and
# for each entity the attribute lines that differ from those last printed,
# its marks and its command. Blocks are not written back; the file ends with
# the host's current layer group and layer.
#
#   mawk -f peer_reemit.awk JWC_TEMP.TXT > out.txt            numbers copied
#   mawk -v real=1 -f peer_reemit.awk JWC_TEMP.TXT > out.txt  numbers re-made
#
# A yardstick for the benchmark: it does what the exchange class's S_EntAll
# does after S_Init (the first attribute line of each kind always printed,
# dimensions and texts in their multi-line form, solids in the solid colour,
# degenerate shapes and blank texts dropped), so on the files the generator
# writes its output is the example tool's byte for byte. By default the
# numbers travel as the host wrote them; only where a record yields a number
# of its own (a key read as a coordinate, a measured length) is one
# formatted. With real=1 it does the re-emission's real work: every number it
# writes is read and formatted again in the class's 15-digit format.

BEGIN {
    RS = "\r?\n"
    ORS = "\r\n"
    hex = "0123456789ABCDEF"
    tol = 1e-10
    split("ch cv cs cr co cp ct ck cz c2", names, " ")
    for (i = 1; i <= 10; i++) text_key[names[i]] = 1
    split("z1 z2 z3 z4 z5", names, " ")
    for (i = 1; i <= 5; i++) mark_bit[names[i]] = 2 ^ (i - 1)

    # What the records set for the next entity (the reader's defaults).
    lg = 0; ly = 0; col = 1; ltp = 1; wid = 0; attr = 0
    mjs = 1; mw = 2; mh = 2; md = 0; mc = 1; mbs = 0; pcol = 1; scol = 0
    cur_mjs = 1; cur_mw = 2; cur_mh = 2; cur_md = 0; cur_mc = 1; cur_font = ""
    # The dimension line waiting for its text.
    sun_x1 = 0; sun_y1 = 0; sun_x2 = 1; sun_y2 = 0
    sun_col = 1; sun_ltp = 1; sun_wid = 0

    # What was printed last; every kind is forced at the start.
    p_lg = 0; p_ly = 0; p_col = 1; p_ltp = 1; p_wid = 0
    p_mjs = 1; p_mw = 2; p_mh = 2; p_md = 0; p_mc = 1; p_mbs = 0; p_pcol = 1; p_scol = 0
    f_lg = f_ly = f_col = f_ltp = f_wid = f_mjs = f_mbs = f_font = f_pcol = f_scol = 1
}

NR == 1 {
    if (/^\357\273\277/) {
        $0 = substr($0, 4)
        printf "\357\273\277"
        blanks = "^( |\343\200\200)*$"
        font = "<\357\274\255\357\274\263 \343\202\264\343\202\267\343\203\203\343\202\257>"
    } else {
        blanks = "^( |\201@)*$"
        font = "<\202l\202r \203S\203V\203b\203N>"
    }
    p_font = font
}

# Four numbers: a line, or the line of a dimension in progress.
NF == 4 && $1 ~ /^[-+.0-9]/ { line($1, $2, $3, $4); next }

{ k = $1 }

k in text_key && NF >= 6 { text(k); next }

k == "ci" {
    if (NF == 4) { circle(); next }
    if (NF >= 8) { arc(); next }
}
k == "pt" {
    if (NF == 3) { point(); next }
    if (NF >= 6) { mark(); next }
}
k == "sl" {
    if (NF == 5) { solid2($2, $3, $4, $5); next }
    if (NF == 7) { three_points(); next }
    if (NF >= 9) { four_points(); next }
}
(k == "sc" || k == "se" || k == "so" || k == "sg") && NF >= 9 { circular(k); next }
k == "BL" && NF >= 4 { consumed(); next }

k in mark_bit { if (int(attr / mark_bit[k]) % 2 == 0) attr += mark_bit[k]; next }
k == "pl" || k == "#" { dim = 0; next }
k == "msg" { dim = 1; next }
k == "bz" { print "bz"; next }

/^l[gy]n/ { next }
/^l/ {
    v = substr(k, 3)
    if (k ~ /^lg/) { lg = digit(k); if (!seen_lg++) cur_lg = lg }
    else if (k ~ /^ly/) { ly = digit(k); if (!seen_ly++) cur_ly = ly }
    else if (k ~ /^lc/) { col = v + 0; if (col == 10 && NF >= 2) scol = $2 + 0 }
    else if (k ~ /^lt/) ltp = v + 0
    else if (k ~ /^lw/) { wid = v + 0; widf = 1 }
    else if (NF == 4) line("0", num($2), num($3), num($4))
    next
}
/^cn/ {
    if (/^cn"\$/) { font = substr($0, 5); if (cur_font == "") cur_font = font }
    else if (k ~ /^cn\$/) { font = substr(k, 4); if (cur_font == "") cur_font = font }
    else {
        mjs = substr(k, 3) + 0
        if (mjs == 0 && NF >= 5) { mw = $2; mh = $3; md = $4; mc = $5 + 0 }
        if (!seen_cn++) { cur_mjs = mjs; cur_mw = mw; cur_mh = mh; cur_md = md; cur_mc = mc }
    }
    next
}
/^cc/ { mbs = substr(k, 3, 1); mbs = (mbs ~ /^[0-8]$/) ? mbs + 0 : 0; next }
/^pn/ { pcol = substr(k, 3) + 0; next }
/file=|^h/ { next }

# A record of four tokens that nothing above took reads as a line whose
# non-numeric tokens are 0.
NF == 4 { line(num($1), num($2), num($3), num($4)) }

END {
    lgrp(cur_lg)
    lay(cur_ly)
}

# ---- the records ----------------------------------------------------------

function line(x1, y1, x2, y2) {
    if (dim) {
        sun_x1 = x1; sun_y1 = y1; sun_x2 = x2; sun_y2 = y2
        sun_col = col; sun_ltp = ltp; sun_wid = wid
    } else {
        lgrp(lg); lay(ly); colour(col); linetype(ltp); width(wid); marks(attr)
        if (!same(x1, y1, x2, y2)) print n(x1) " " n(y1) " " n(x2) " " n(y2)
    }
    attr = 0
}

function text(key,    body, dimension) {
    body = substr($0, index($0, "\"") + 1)
    dimension = dim && key == "cs"
    lgrp(lg); lay(ly)
    # A dimension writes its line's colour, line type and width first.
    if (dimension) { colour(sun_col); linetype(sun_ltp); width(sun_wid) }
    style(mjs, mw, mh, md, mc); code(mbs); typeface(font); marks(attr)
    if (dimension) {
        if (!same(sun_x1, sun_y1, sun_x2, sun_y2) && !(zero($4) && zero($5))) {
            if (body ~ blanks) body = measured()
            print "msg"
            print n(sun_x1) " " n(sun_y1) " " n(sun_x2) " " n(sun_y2)
            print "cs " n($2) " " n($3) " " n($4) " " n($5) " \""
            print body
        }
    } else if (!(zero($4) && zero($5)) && body !~ blanks) {
        print key " " n($2) " " n($3) " " n($4) " " n($5) " \""
        print body
    }
    consumed()
}

function circle() {
    lgrp(lg); lay(ly); colour(col); linetype(ltp); width(wid); marks(attr)
    if ($4 > tol) print "ci " n($2) " " n($3) " " n($4)
    consumed()
}

function arc() {
    lgrp(lg); lay(ly); colour(col); linetype(ltp); width(wid); marks(attr)
    if ($4 > tol && !zero($7)) print "ci " n($2) " " n($3) " " n($4) " " n($5) " " n($6) " " n($7) " " n($8)
    consumed()
}

function point() {
    lgrp(lg); lay(ly); pointcolour(pcol); width(wid); marks(attr)
    print "pt " n($2) " " n($3)
    consumed()
}

function mark(    cod, bai) {
    lgrp(lg); lay(ly); pointcolour(pcol); width(wid); marks(attr)
    cod = int($6)
    if (cod < -7 || cod > 11) cod = -3
    bai = zero($4) ? 1 : $4
    print "pt " n($2) " " n($3) " " n(bai) " " n($5) " " cod
    consumed()
}

# The reader keeps a solid with coinciding corners as a solid of fewer
# points; the commands then drop what is still degenerate.
function three_points() {
    if (near($2, $3, $4, $5)) solid2($2, $3, $6, $7)
    else if (near($4, $5, $6, $7)) solid2($2, $3, $4, $5)
    else solid3($2, $3, $4, $5, $6, $7)
}

function four_points() {
    if (near($2, $3, $4, $5) && near($2, $3, $6, $7)) solid2($2, $3, $8, $9)
    else if (near($4, $5, $6, $7) && near($4, $5, $8, $9)) solid2($2, $3, $4, $5)
    else if (near($2, $3, $4, $5) && near($6, $7, $8, $9)) solid2($2, $3, $6, $7)
    else if (near($8, $9, $2, $3) || near($8, $9, $4, $5) || near($8, $9, $6, $7)) solid3($2, $3, $4, $5, $6, $7)
    else if (near($6, $7, $2, $3) || near($6, $7, $4, $5)) solid3($2, $3, $4, $5, $8, $9)
    else if (near($4, $5, $2, $3)) solid3($2, $3, $6, $7, $8, $9)
    else solid4()
}

function solid2(x1, y1, x2, y2) {
    lgrp(lg); lay(ly); solidcolour(); width(wid); marks(attr)
    if (!same(x1, y1, x2, y2)) print "sl " n(x1) " " n(y1) " " n(x2) " " n(y2)
    consumed()
}

function solid3(x1, y1, x2, y2, x3, y3) {
    lgrp(lg); lay(ly); solidcolour(); marks(attr)
    triangle(x1, y1, x2, y2, x3, y3)
    consumed()
}

function solid4() {
    lgrp(lg); lay(ly); solidcolour(); marks(attr)
    if (same($2, $3, $4, $5)) triangle($2, $3, $6, $7, $8, $9)
    else if (same($2, $3, $6, $7)) ;
    else if (same($2, $3, $8, $9)) triangle($2, $3, $4, $5, $6, $7)
    else if (same($4, $5, $6, $7)) triangle($2, $3, $4, $5, $8, $9)
    else if (same($4, $5, $8, $9)) ;
    else if (same($6, $7, $8, $9)) triangle($2, $3, $4, $5, $6, $7)
    else print "sl " n($2) " " n($3) " " n($4) " " n($5) " " n($6) " " n($7) " " n($8) " " n($9)
    consumed()
}

function triangle(x1, y1, x2, y2, x3, y3) {
    if (!same(x1, y1, x2, y2) && !same(x2, y2, x3, y3) && !same(x3, y3, x1, y1))
        print "sl " n(x1) " " n(y1) " " n(x2) " " n(y2) " " n(x3) " " n(y3)
}

# "sc" and "se" end in a code, "so" and "sg" in an inner radius.
function circular(key,    ok, cod) {
    lgrp(lg); lay(ly); solidcolour()
    if (key == "se") width(wid)
    marks(attr)
    ok = $4 > tol && !zero($5)
    if (key == "sc" || key == "se") {
        cod = int($9)
        ok = ok && (cod == 100 || cod == 0 || (key == "sc" && (cod == 5 || cod == -1)))
        if (ok) print key " " n($2) " " n($3) " " n($4) " " n($5) " " n($6) " " n($7) " " n($8) " " cod
    } else {
        ok = ok && $9 > tol && $9 < $4 - tol
        if (ok) print key " " n($2) " " n($3) " " n($4) " " n($5) " " n($6) " " n($7) " " n($8) " " n($9)
    }
    consumed()
}

# Every entity record other than a line ends the marks, a polyline and a
# dimension in progress.
function consumed() { attr = 0; dim = 0 }

# ---- attribute lines with change suppression ------------------------------

function lgrp(v) { if (f_lg || v != p_lg) { printf "lg%X\r\n", v; p_lg = v; f_lg = 0; f_ly = 1 } }
function lay(v) { if (f_ly || v != p_ly) { printf "ly%X\r\n", v; p_ly = v; f_ly = 0 } }
function colour(v) { if (f_col || v != p_col) { print "lc" v; p_col = v; f_col = 0; f_scol = 0 } }
function linetype(v) { if (f_ltp || v != p_ltp) { print "lt" v; p_ltp = v; f_ltp = 0 } }
function pointcolour(v) { if (f_pcol || v != p_pcol) { print "pn" v; p_pcol = v; f_pcol = 0 } }
function code(v) { if (f_mbs || v != p_mbs) { print "cc" v; p_mbs = v; f_mbs = 0 } }

function width(v) {
    if (!widf) return
    if (v < 0 || v > 30000) v = 0
    if (f_wid || v != p_wid) { print "lw" v; p_wid = v; f_wid = 0 }
}

function solidcolour() {
    if (col != 10) { colour(col); return }
    if (f_col || p_col != 10 || f_scol || scol != p_scol) {
        print "lc10 " scol
        p_scol = scol; f_scol = 0; p_col = 10; f_col = 0
    }
}

function style(m, w, h, d, c) {
    if (m < 0 || m > 10) {
        m = cur_mjs
        if (m == 0) { w = cur_mw; h = cur_mh; d = cur_md; c = cur_mc }
    }
    if (f_mjs || m != p_mjs || (m == 0 && (w != p_mw || h != p_mh || d != p_md || c != p_mc))) {
        if (m != 0) print "cn" m
        else { print "cn0 " n(w) " " n(h) " " n(d) " " c; p_mw = w; p_mh = h; p_md = d; p_mc = c }
        p_mjs = m; f_mjs = 0
    }
}

function typeface(f) {
    if (f == "" || f == "<>") f = cur_font
    if (f_font || f != p_font) { print "cn\"$" f; p_font = f; f_font = 0 }
}

function marks(a) {
    if (a == 0) return
    if (a % 2 >= 1) print "z1"
    if (a % 4 >= 2) print "z2"
    if (a % 8 >= 4) print "z3"
    if (a % 32 >= 16) print "z5"
    else if (a % 16 >= 8) print "z4"
}

# ---- helpers ----------------------------------------------------------------

function digit(t,    d) {
    d = index(hex, toupper(substr(t, 3, 1)))
    return d > 0 ? d - 1 : 0
}

function same(x1, y1, x2, y2) { return abs(x2 - x1) < tol && abs(y2 - y1) < tol }
function near(x1, y1, x2, y2) { return abs(x2 - x1) <= 1e-12 && abs(y2 - y1) <= 1e-12 }
function zero(v) { return abs(v) <= tol }
function abs(v) { return v < 0 ? -v : v }

# The dimension line's length, rounded to a multiple of 1e-10.
function measured(    d) {
    d = sqrt((sun_x2 - sun_x1) ^ 2 + (sun_y2 - sun_y1) ^ 2)
    return fmt(int(d / tol + 0.5) * tol)
}

# A number the way it is written: with real=1 read and formatted again, as
# the exchange class writes what it read; else the token as it stands.
function n(t) { return real ? fmt(t + 0) : t }

# A token as the exchange class reads it: a number, anything else 0.
function num(t) { return t ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ ? fmt(t + 0) : "0" }

# A number in the exchange class's format: 15 significant digits, "E" and no
# "+" or leading zeros in the exponent.
function fmt(v,    s, e) {
    if (v == 0) return "0"
    s = sprintf("%.15g", v)
    if ((e = index(s, "e")) > 0) s = substr(s, 1, e - 1) "E" (substr(s, e + 1, 1) == "-" ? "-" : "") (substr(s, e + 2) + 0)
    return s
}
