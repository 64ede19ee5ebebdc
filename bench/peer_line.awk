# The line tool's run without argument, written as a user of the host would
# write it in awk: stream the exchange file once, take the host's current
# layer group, layer, colour, line type and line width from the first record
# of each kind and indicated points 1 and 2 from their "hp" records, then
# print the attribute lines and the line from point 1 to point 2.
#
#   mawk -f peer_line.awk JWC_TEMP.TXT > out.txt
#
# A yardstick for the benchmark: it reads the records the way the exchange
# class does (first record of each kind, one hexadecimal digit for layer
# group and layer, the suffixes of indicated points) and prints what m284
# prints. The numbers of the line travel as the host wrote them.

BEGIN {
    RS = "\r?\n"
    ORS = "\r\n"
    hex = "0123456789ABCDEF"
    lg = 0; ly = 0; lc = 1; lt = 1; lw = 0
    x1 = "0"; y1 = "0"; x2 = "0"; y2 = "0"
}

NR == 1 && /^\357\273\277/ {
    bom = 1
    $0 = substr($0, 4)
}

# Everything the run needs starts with "l" or "hp"; the entity records that
# make up most of the file are passed over by these two tests.
/^l/ {
    k = substr($1, 1, 2)
    if (k == "lg" && $1 !~ /^lgn/) {
        if (!seen_lg) { seen_lg = 1; lg = digit($1) }
    } else if (k == "ly" && $1 !~ /^lyn/) {
        if (!seen_ly) { seen_ly = 1; ly = digit($1) }
    } else if (k == "lc") {
        if (!seen_lc) { seen_lc = 1; lc = substr($1, 3) + 0 }
    } else if (k == "lt") {
        if (!seen_lt) { seen_lt = 1; lt = substr($1, 3) + 0 }
    } else if (k == "lw") {
        if (!seen_lw) { seen_lw = 1; lw = substr($1, 3) + 0 }
    }
    next
}

/^hp/ && NF >= 3 {
    n = point_number($1)
    if (n == 1) { x1 = $2; y1 = $3 }
    else if (n == 2) { x2 = $2; y2 = $3 }
}

END {
    if (bom) printf "\357\273\277"
    printf "lg%X\r\n", lg
    printf "ly%X\r\n", ly
    print "lc" lc
    print "lt" lt
    if (seen_lw) print "lw" ((lw < 0 || lw > 30000) ? 0 : lw)
    if (!(abs(x2 - x1) < 1e-10 && abs(y2 - y1) < 1e-10))
        print (x1 + 0 == 0 ? "0" : x1) " " (y1 + 0 == 0 ? "0" : y1) " " \
              (x2 + 0 == 0 ? "0" : x2) " " (y2 + 0 == 0 ? "0" : y2)
}

# The layer-group or layer digit after the key: one hexadecimal digit, any
# other character gives 0.
function digit(t,    d) {
    d = index(hex, toupper(substr(t, 3, 1)))
    return d > 0 ? d - 1 : 0
}

# "hp" followed by the number and an optional suffix "-", "ln", "ci", "ch";
# a later suffix in this order wins.
function point_number(t,    s, p) {
    s = substr(t, 3)
    if ((p = index(t, "-")) > 0) s = substr(t, 3, p - 3)
    if ((p = index(t, "ln")) > 0) s = substr(t, 3, p - 3)
    if ((p = index(t, "ci")) > 0) s = substr(t, 3, p - 3)
    if ((p = index(t, "ch")) > 0) s = substr(t, 3, p - 3)
    return s ~ /^[0-9]+$/ ? s + 0 : 0
}

function abs(v) { return v < 0 ? -v : v }
